// The printer dump: the graphics screen as IBM Graphics printer bands of 8 rows, every black pixel
// a dot, through the BIOS printer service on the first printer.
#pragma once

void printerDump();
