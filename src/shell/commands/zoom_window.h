// The zoom window on the graphics screen: a rectangle with the picture's own height-to-width
// ratio (picture/zoom_geometry.h) that the keys move and size; Return makes it the new coordinate
// window, Esc keeps the picture. A rectangle whose window would have edges that are not finite
// numbers (the zoom of a window without width) is not made the window: Return then keeps the
// picture as Esc does. It always ends on the text screen (leaveGraphics).
#pragma once

#include <cstdint>

#include "picture/pixel_steps.h"
#include "platform/program_view.h"

// steps: the pixel steps and aspect ratio of the current window, as showPicture computed them;
// palette: showPicture's copy of defaultPalette, for switching black-and-white off again.
void runZoomWindow(const PixelSteps& steps, const std::uint8_t (&palette)[16]);

// The running zoom window, for the program's read-only view: fills `view` and returns true while
// its key loop runs.
bool describeZoomWindow(pc::ZoomView& view);

// The running zoom window's record: set only while its key loop runs (cleared also when the run
// ends inside it). Puts it back to its start-up value (resetProgram does it for every record);
// whether it holds that value.
void liveZoomReset();
bool liveZoomAtStart();
