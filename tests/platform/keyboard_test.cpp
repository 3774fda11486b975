/*
 * Checks that keystrokes pass through a ring of words in the BIOS data area, in order and without
 * loss until the ring is full. The tests store, peek and read through the BIOS functions, then
 * compare the outcome with the head and tail words in memory and with the machine's call counters.
 * A scripted host takes the part of a frontend and types keys from its callbacks while a check or
 * a blocking read is under way. Without a host, a blocking read on an empty ring ends the run with
 * an exception.
 */
#include "platform/bios_keyboard.h"

#include <gtest/gtest.h>

#include "platform/bios_data_area.h"
#include "platform/machine.h"
#include "support/scripted_host.h"

namespace {

class KeyboardBuffer : public ::testing::Test {
 protected:
  // A fresh boot empties the ring and sets the counters to zero, which the exact counts in the
  // tests rely on.
  void SetUp() override { pc::boot({}); }
};

TEST_F(KeyboardBuffer, KeystrokesComeOutInOrderFromTheDataAreaRing) {
  EXPECT_TRUE(bios::storeKeystroke(0x1E61));  // a
  EXPECT_TRUE(bios::storeKeystroke(0x4800));  // Up
  EXPECT_EQ(bda::readWord(0x1E), 0x1E61);
  EXPECT_EQ(bda::readWord(0x20), 0x4800);
  // Storing moves only the tail: two words of two bytes take it from 1Eh to 22h. Reading then
  // moves the head until it meets the tail, which means empty.
  EXPECT_EQ(bda::readWord(bda::kKeyboardHead), 0x1E);
  EXPECT_EQ(bda::readWord(bda::kKeyboardTail), 0x22);
  EXPECT_EQ(bios::keystrokesWaiting(), 2);
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  EXPECT_EQ(bios::readKeystroke(), 0x4800);
  EXPECT_EQ(bda::readWord(bda::kKeyboardHead), 0x22);
  EXPECT_EQ(bios::keystrokesWaiting(), 0);
  EXPECT_EQ(pc::machine().counters.keyboard[0x00], 2u);
}

TEST_F(KeyboardBuffer, HoldsFifteenKeystrokesAndDropsTheSixteenth) {
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(bios::storeKeystroke(static_cast<std::uint16_t>(0x0200 + i))) << i;
  // The ring has room for sixteen words, but one slot must stay free, since equal head and tail
  // pointers mean an empty ring. The refused keystroke must not overwrite any of the fifteen.
  EXPECT_FALSE(bios::storeKeystroke(0x0299));
  EXPECT_EQ(bios::keystrokesWaiting(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(bios::readKeystroke(), 0x0200 + i);
  EXPECT_EQ(bios::keystrokesWaiting(), 0);
}

TEST_F(KeyboardBuffer, WrapsAroundTheEndOfTheRing) {
  // Forty rounds of two keystrokes push 80 words through the 16 slots, so the pointers go round
  // five times. Two are stored before two are read, so the ring never holds more than two.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(bios::storeKeystroke(static_cast<std::uint16_t>(round)));
    ASSERT_TRUE(bios::storeKeystroke(static_cast<std::uint16_t>(round + 1000)));
    EXPECT_EQ(bios::keystrokesWaiting(), 2);
    EXPECT_EQ(bios::readKeystroke(), round);
    EXPECT_EQ(bios::readKeystroke(), round + 1000);
    const std::uint16_t head = bda::readWord(bda::kKeyboardHead);
    EXPECT_TRUE(head >= 0x1E && head < 0x3E) << head;
  }
}

TEST_F(KeyboardBuffer, PeekLeavesTheKeystrokeAndCountsTheCheck) {
  // The peek at an empty ring counts as a check as well, which makes three with the two below.
  EXPECT_FALSE(bios::peekKeystroke());
  bios::storeKeystroke(0x011B);  // Esc
  EXPECT_EQ(bios::peekKeystroke(), 0x011B);
  EXPECT_EQ(bios::peekKeystroke(), 0x011B);
  EXPECT_EQ(bios::keystrokesWaiting(), 1);
  EXPECT_EQ(pc::machine().counters.keyboard[0x01], 3u);
  EXPECT_EQ(pc::machine().counters.keyChecks, 3u);
  EXPECT_EQ(bios::readKeystroke(), 0x011B);
}

TEST_F(KeyboardBuffer, BlockingReadWithoutFrontendEndsTheRunWithCode3) {
  try {
    // With no host attached nothing could ever type a key, so the read throws an exit request
    // where it would otherwise wait for ever.
    bios::readKeystroke();
    FAIL() << "no exit";
  } catch (const pc::ExitRequest& request) {
    EXPECT_EQ(request.code, 3);
  }
}

TEST_F(KeyboardBuffer, CorruptedPointersCountAsAnEmptyBufferAndAreRepaired) {
  bda::writeWord(bda::kKeyboardHead, 0x1F);  // between two words
  EXPECT_EQ(bios::keystrokesWaiting(), 0);
  // Storing has to put the odd head pointer right first; otherwise the word would be read back
  // from a shifted address.
  EXPECT_TRUE(bios::storeKeystroke(0x1C0D));
  EXPECT_EQ(bios::readKeystroke(), 0x1C0D);
}

// A frontend that types a key when the program checks for one, or at its second wait.
TEST_F(KeyboardBuffer, FrontendMayStoreAKeystrokeAtTheCheckOrTheWait) {
  testsupport::ScriptedHost host;
  host.endWhenDone = false;
  std::optional<std::uint16_t> keyAtCheck = 0x3920;  // blank, typed at this very check
  host.atKeyCheck = [&] {
    if (keyAtCheck) bios::storeKeystroke(*keyAtCheck);
    // The key is typed only once. Were it left in place, a later check could store another blank
    // ahead of the Enter that the wait delivers.
    keyAtCheck.reset();
  };
  host.atWait = [](int wait) {
    if (wait == 2) bios::storeKeystroke(0x1C0D);
  };
  pc::attachHost(&host);
  EXPECT_EQ(bios::peekKeystroke(), 0x3920);
  EXPECT_EQ(host.keyChecks, 1);
  EXPECT_EQ(bios::readKeystroke(), 0x3920);
  EXPECT_EQ(host.keyWaits, 0);  // a waiting keystroke needs no wait
  EXPECT_EQ(bios::readKeystroke(), 0x1C0D);
  EXPECT_EQ(host.keyWaits, 2);  // asked again after a wait that delivered nothing
  // The host is a local variable and the machine holds a pointer to it, so it is detached before
  // it goes out of scope.
  pc::attachHost(nullptr);
}

TEST_F(KeyboardBuffer, ScrollLockTogglesOnlyItsFlag) {
  // The two flags already set must survive: 03h with the scroll lock bit 10h becomes 13h, and the
  // second toggle brings back 03h.
  bda::writeByte(bda::kKeyboardFlags, 0x03);
  bios::toggleScrollLock();
  EXPECT_EQ(bda::readByte(bda::kKeyboardFlags), 0x13);
  EXPECT_TRUE(bda::scrollLock());
  bios::toggleScrollLock();
  EXPECT_EQ(bda::readByte(bda::kKeyboardFlags), 0x03);
}

}  // namespace
