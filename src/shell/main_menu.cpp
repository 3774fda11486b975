#include <cstdint>

#include "forms/colour_scheme.h"
#include "forms/form.h"
#include "platform/cp865.h"
#include "platform/program_view.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/commands/new_values.h"
#include "shell/commands/reset_command.h"
#include "shell/commands/save_load.h"
#include "shell/commands/show_picture.h"
#include "shell/startup.h"
#include "shell/status_screen.h"

namespace {

constexpr int kItemCount = 6;
constexpr int kQuitItem = 5;
constexpr int kBarWidth = 27;

const char* const kMenuItems[kItemCount] = {
    "Hent bilde fra disk"_cp,       "Vis nåværende bilde"_cp,         "Lagre bilde på disk"_cp,
    "Resett til utgangspunktet"_cp, "Nye verdier (maxiter/koord)"_cp, "Avslutt programmet"_cp,
};

// The highlighted item, kept from one command to the next; while the menu waits for a key, where
// its items stand (the inside of its window) and how deep its window lies, for the program's
// read-only view.
struct MenuState {
  std::int16_t selected = 0;
  TextInfo inside{};
  int windowDepth = -1;

  bool operator==(const MenuState&) const = default;
};
MenuState menu;

// Keeps where the waiting menu stands for the key loop's lifetime, also when the run ends inside
// it.
class LiveMenuScope {
 public:
  LiveMenuScope() {
    conGetInfo(&menu.inside);
    menu.windowDepth = windows.winDepth;
  }
  ~LiveMenuScope() { menu.windowDepth = -1; }
  LiveMenuScope(const LiveMenuScope&) = delete;
  LiveMenuScope& operator=(const LiveMenuScope&) = delete;
};

void runItem(int item) {
  switch (item) {
    case 0: loadPicture(); break;
    case 1: showPicture(); break;
    case 2: savePicture(); break;
    case 3: resetCommand(); break;
    case 4: newValuesDialog(); break;
    default: break;
  }
}

void drawItem(int item) {
  conGoto(2, item + 2);
  conPrintf("%-*s", kBarWidth, kMenuItems[item]);
}

}  // namespace

// The items stand from the inside's second column and second row, one a row, as wide as the bar.
bool describeMainMenu(pc::ChoiceView& view) {
  if (menu.windowDepth < 0 || menu.windowDepth != windows.winDepth) return false;
  view.left = menu.inside.winLeft + 1;
  view.top = menu.inside.winTop + 1;
  view.cellWidth = kBarWidth;
  view.columns = 1;
  view.rows = kItemCount;
  view.first = 0;
  view.count = kItemCount;
  view.selected = menu.selected;
  view.acrossKeys = false;
  for (int i = 0; i < kItemCount; ++i)
    view.letters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kMenuItems[i][0]);
  return true;
}

void menuReset() { menu = MenuState{}; }
bool menuAtStart() { return menu == MenuState{}; }

void runMainMenu() {
  menu.selected = 0;
  int quit = 0;
  setFormRedisplay(0);
  showStatus();
  showAbout();
  while (quit == 0) {
    winOpen(5, 5, 35, 14, colourScheme.menuTextAttr, colourScheme.menuFrameAttr, " MENY "_cp, 2);
    scrCursorOff();
    conPrintf("\r\n");
    for (const char* text : kMenuItems) conPrintf(" %s\r\n", text);

    {
      const LiveMenuScope live;
      int key = 0;
      while (key != kKeyEnter) {
        conSetAttr(colourScheme.menuBarAttr);
        drawItem(menu.selected);
        conSetAttr(colourScheme.menuTextAttr);
        key = kbdGetKey();
        if (key >= 'a' && key <= 'z') key -= 32;
        drawItem(menu.selected);
        for (int i = 0; i < kItemCount; ++i) {
          if (static_cast<unsigned char>(kMenuItems[i][0]) == key) {
            menu.selected = static_cast<std::int16_t>(i);
            key = kKeyEnter;
          }
        }
        if (key == kKeyUp && menu.selected > 0) {
          --menu.selected;
        } else if (key == kKeyDown && menu.selected < kItemCount - 1) {
          ++menu.selected;
        } else if (key == kKeyHome || key == kKeyPgUp) {
          menu.selected = 0;
        } else if (key == kKeyEnd || key == kKeyPgDn) {
          menu.selected = kItemCount - 1;
        }
      }
    }
    winClose();
    // Quitting asks about an unsaved picture first; a J whose save did not complete stays here.
    if (menu.selected == kQuitItem) quit = offerSave();
    else runItem(menu.selected);
  }
}
