// The command that shows the picture: it switches to the EGA graphics screen, redraws the rows
// already computed, computes the remaining rows by the escape-time iteration, plotting every point
// as it is computed and storing it in its row, and then hands over to the zoom window. Esc after
// any row stops the redraw or the computation; the next showPicture resumes at linesDone.
#pragma once

#include "picture/pixel_steps.h"

// Menu command: the whole road from the text screen to the graphics screen and back.
void showPicture();

// Draws rows 0 .. linesDone - 1 from the row buffers. Returns 1 when Esc stopped it, else 0.
int redrawRows();

// Computes and shows rows linesDone .. 349 with the given steps, stopping after a row when Esc is
// read. The rows are computed ahead by the row engine on the machine's configured number of
// threads and shown and stored strictly in order (renderRows); rows computed beyond the one Esc
// stopped at are dropped. Adds the ticks spent to timeUsed, sets linesDone to the rows complete
// and unsaved to 1. Returns 1 when Esc stopped it, else 0.
int renderPass(const PixelSteps& steps);

// Whether a rendering pass is under way and has committed rows (which `unsaved` counts only once
// the pass ends).
bool renderPassHoldsNewRows();

// The count of rows committed by a pass under way (left behind when a run ends inside a pass): back
// to its start-up value (resetProgram does it for every record); whether it holds that value.
void renderPassReset();
bool renderPassAtStart();
