// The program's read-only view for the frontends (platform/program_view.h): whether the picture
// holds unsaved rows, the zoom window and the list of choices that wait for a key, and the rules
// of the zoom window's and the lists' keys, filled from the program's own constants. programMain
// registers it for the run.
#pragma once

#include "platform/program_view.h"

const pc::ProgramView& programView();
