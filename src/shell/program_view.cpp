#include "shell/program_view.h"

#include "forms/selection_grid.h"
#include "picture/picture.h"
#include "picture/zoom_geometry.h"
#include "screen/keyboard.h"
#include "shell/commands/show_picture.h"
#include "shell/commands/zoom_window.h"
#include "shell/startup.h"

namespace {

// What the window asks before it closes: rows computed since the last save or save question,
// counting those of a rendering pass under way.
bool pictureHoldsUnsavedRows() { return picture.unsaved != 0 || renderPassHoldsNewRows(); }

// The load command's file list, or the main menu (one of them at most waits at a time).
bool describeChoice(pc::ChoiceView& view) {
  return describeSelectionGrid(view) || describeMainMenu(view);
}

constexpr pc::ProgramView kProgramView = {
    .pictureUnsaved = pictureHoldsUnsavedRows,
    .zoom = describeZoomWindow,
    .choice = describeChoice,
    .zoomRules =
        {
            .columns = kPictureColumns,
            .rows = kPictureRows,
            .largeSteps = kLargeSteps,
            .leastHalfWidth = kLeastHalfWidth,
            .mostHalfWidth = kMostHalfWidth,
            .keys =
                {
                    .left = kKeyLeft,
                    .right = kKeyRight,
                    .up = kKeyUp,
                    .down = kKeyDown,
                    .home = kKeyHome,
                    .end = kKeyEnd,
                    .pgUp = kKeyPgUp,
                    .pgDn = kKeyPgDn,
                    .largeUp = kLargeUp,
                    .largeLeft = kLargeLeft,
                    .largeRight = kLargeRight,
                    .largeDown = kLargeDown,
                    .larger = kKeyLarger,
                    .smaller = kKeySmaller,
                    .commit = kKeyEnter,
                    .leave = kKeyEsc,
                },
        },
    .choiceKeys =
        {.left = kKeyLeft, .right = kKeyRight, .up = kKeyUp, .down = kKeyDown, .choose = kKeyEnter},
};

}  // namespace

const pc::ProgramView& programView() { return kProgramView; }
