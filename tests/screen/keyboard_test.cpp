// The key read: key codes, function-key handlers (also nested), the idle rounds of the wait and
// the Ctrl-Break flag.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "screen/keyboard.h"
#include "screen_fixture.h"

namespace {

// What the handlers did, in order.
std::string trace;

void helpHandler() { trace += "help;"; }
void otherHandler() { trace += "other;"; }
void aboutHandler() { trace += "about;"; }
void idleRoutine() { trace += "idle;"; }

// F1's handler waits for a key itself, as the help box does.
void nestedHandler() {
  trace += "open;";
  // The argument, with the key read inside it, is evaluated before anything is appended. What
  // nested handlers add to the trace therefore stands before this handler's "read", as in
  // "open;about;read -68;close;".
  trace += "read " + std::to_string(kbdGetKey()) + ";";
  trace += "close;";
}

class KeyboardTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The trace is a variable at file level and outlives each test, so a test that did not start
    // with it empty would see the handlers of the one before.
    trace.clear();
  }
  // A keystroke has the scan code in the high byte and the character in the low byte, as the BIOS
  // buffer stores it.
  static void press(std::uint16_t keystroke) { ASSERT_TRUE(bios::storeKeystroke(keystroke)); }
};

TEST_F(KeyboardTest, KeystrokesBecomeKeyCodes) {
  struct Case {
    const char* name;
    std::uint16_t keystroke;
    int key;
  };
  // A low byte other than 0 is returned as the character. When it is 0, the result is minus the
  // scan code: 0x4800 gives -0x48 = -72. Ctrl+Up, 0x8D00, gives -141, so the scan code counts as
  // unsigned. The grey arrow has 0xE0 as its low byte and therefore reads as 224, unlike the plain
  // arrow.
  const Case cases[] = {
      {"Enter", 0x1C0D, 13},
      {"Esc", 0x011B, 27},
      {"a", 0x1E61, 97},
      {"Up", 0x4800, -72},
      {"Alt+X", 0x2D00, -45},
      {"Shift+F1", 0x5400, -84},
      {"F10", 0x4400, -68},
      {"Ctrl+Up", 0x8D00, -141},
      {"o with stroke", 0x279B, 155},
      {"grey arrow with E0h", 0x48E0, 224},
      {"nothing at all", 0x0000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press(c.keystroke);
    EXPECT_EQ(kbdGetKey(), c.key);
  }
  EXPECT_TRUE(trace.empty());
}

// All four keys are in the buffer before the first read, yet the trace holds only "help;" after
// it: a handler runs when its key is read, not when it is stored. F1 to F10 have scan codes 3Bh to
// 44h, and Shift+F1 at 54h lies outside that range.
TEST_F(KeyboardTest, EnabledFunctionKeyRunsItsHandlerBeforeItsCodeIsReturned) {
  kbdSetHotkey(1, helpHandler);
  kbdSetHotkey(10, aboutHandler);
  press(0x3B00);  // F1
  press(0x4400);  // F10
  press(0x5400);  // Shift+F1: no handler
  press(0x3C00);  // F2: none registered
  EXPECT_EQ(kbdGetKey(), kKeyF1);
  EXPECT_EQ(trace, "help;");
  EXPECT_EQ(kbdGetKey(), kKeyF10);
  EXPECT_EQ(kbdGetKey(), -84);
  EXPECT_EQ(kbdGetKey(), -60);
  EXPECT_EQ(trace, "help;about;");
}

TEST_F(KeyboardTest, ClearedHotkeyKeepsItsCodeAndReRegistrationTakesTheNewHandler) {
  kbdSetHotkey(1, helpHandler);
  kbdClearHotkey(1);
  press(0x3B00);
  EXPECT_EQ(kbdGetKey(), kKeyF1);
  EXPECT_TRUE(trace.empty());

  // Registering is enough to switch the key on again after kbdClearHotkey.
  kbdSetHotkey(1, otherHandler);
  press(0x3B00);
  EXPECT_EQ(kbdGetKey(), kKeyF1);
  EXPECT_EQ(trace, "other;");
}

TEST_F(KeyboardTest, NumbersOutsideTheTableAreIgnored) {
  kbdSetHotkey(1, helpHandler);
  const HotkeyTable before = hotkeys;
  // Valid numbers are 1 to 10, so 0 and 11 are the nearest ones outside. Both calls index the
  // table by number and must leave it untouched.
  for (int n : {0, 11, -1, 1000}) {
    kbdSetHotkey(n, otherHandler);
    kbdClearHotkey(n);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(hotkeys.enabled[i], before.enabled[i]) << i;
    EXPECT_EQ(hotkeys.handlers[i], before.handlers[i]) << i;
  }
  EXPECT_EQ(hotkeys.idleHook, before.idleHook);
  EXPECT_EQ(hotkeys.idleHookEnabled, before.idleHookEnabled);
}

TEST_F(KeyboardTest, NullRoutinesAreNeverCalled) {
  testsupport::ScriptedHost host;
  // The key arrives only at the second wait, so at least one round passes without a key and the
  // null idle hook gets its chance to be called.
  typeAtWait(host, 2, 0x3B00);
  pc::attachHost(&host);
  kbdSetIdleHook(nullptr);
  kbdSetHotkey(1, nullptr);
  EXPECT_EQ(kbdGetKey(), kKeyF1);
}

TEST_F(KeyboardTest, HandlersRunNestedInsideAHandlersKeyWait) {
  kbdSetHotkey(1, nestedHandler);
  kbdSetHotkey(10, aboutHandler);
  press(0x3B00);  // F1 opens the nested wait
  press(0x4400);  // F10 inside it
  press(0x1E61);  // a, after the handler returned
  EXPECT_EQ(kbdGetKey(), kKeyF1);
  // The F10 read inside the handler returns its code to the handler, while the outer call still
  // returns F1.
  EXPECT_EQ(trace, "open;about;read -68;close;");
  EXPECT_EQ(kbdGetKey(), 'a');
}

// The first F1 opens the handler, whose own read takes the second F1 and runs the handler again.
// That inner run reads Esc, 27, and closes; only then does the outer run receive -59, the code of
// the second F1.
TEST_F(KeyboardTest, HandlerReenteringItselfSeesItsOwnKeyAgain) {
  kbdSetHotkey(1, nestedHandler);
  press(0x3B00);
  press(0x3B00);
  press(0x011B);
  EXPECT_EQ(kbdGetKey(), kKeyF1);
  EXPECT_EQ(trace, "open;open;read 27;close;read -59;close;");
}

TEST_F(KeyboardTest, EveryRoundOfTheWaitCallsDosIdleAndTheIdleHook) {
  testsupport::ScriptedHost host;
  typeAtWait(host, 4, 0x1C0D);
  pc::attachHost(&host);
  kbdSetIdleHook(idleRoutine);
  const auto idleBefore = pc::machine().counters.idle;
  const auto checksBefore = pc::machine().counters.keyboard[0x01];

  EXPECT_EQ(kbdGetKey(), 13);
  // The key is typed in the fourth round. DOS idle and the buffer check run in that round too,
  // four times each, but the hook runs only after a check that found nothing, three times.
  EXPECT_EQ(pc::machine().counters.idle - idleBefore, 4u);
  EXPECT_EQ(pc::machine().counters.keyboard[0x01] - checksBefore, 4u);
  EXPECT_EQ(trace, "idle;idle;idle;") << "not in the round that found the key";

  trace.clear();
  kbdClearIdleHook();
  // The host counts waits from the start, so the count is reset to make the next key arrive at the
  // third wait of this read.
  host.waits = 0;
  typeAtWait(host, 3, 0x1C0D);
  EXPECT_EQ(kbdGetKey(), 13);
  EXPECT_TRUE(trace.empty());
}

// The idle call comes before the buffer check in each round, so even a key that is already waiting
// costs one.
TEST_F(KeyboardTest, WaitingKeyIsReadAfterOneIdleCall) {
  press(0x1E61);
  const auto idleBefore = pc::machine().counters.idle;
  EXPECT_EQ(kbdGetKey(), 'a');
  EXPECT_EQ(pc::machine().counters.idle - idleBefore, 1u);
}

// With no host attached and nothing in the buffer, no key can arrive. The wait then leaves by
// throwing pc::ExitRequest with code 3 instead of looping for ever.
TEST_F(KeyboardTest, EmptyBufferWithoutAFrontendEndsTheRun) {
  try {
    kbdGetKey();
    FAIL() << "the wait returned without a key";
  } catch (const pc::ExitRequest& exit) {
    EXPECT_EQ(exit.code, 3);
  }
}

TEST_F(KeyboardTest, CtrlBreakFlagIsClearedAfterEveryKey) {
  kbdSetHotkey(1, helpHandler);
  for (std::uint16_t keystroke : {std::uint16_t(0x1E61), std::uint16_t(0x3B00)}) {
    // Only bit 7 is cleared, so 0x81 becomes 0x01. One keystroke is an ordinary character and the
    // other runs a handler, which covers both ways out of the read.
    bda::writeByte(bda::kCtrlBreak, 0x81);
    press(keystroke);
    kbdGetKey();
    EXPECT_EQ(bda::readByte(bda::kCtrlBreak), 0x01);
  }
}

}  // namespace
