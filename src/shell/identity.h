// The program's name, version and credits, as the title lines and the about box show them.
#pragma once

#include "platform/cp865.h"

inline constexpr const char* kProgramName = "TROLLDYP";
inline constexpr const char* kProgramVersion = "v2.01";

// The start-up title's credit line (written after "TROLLDYP v2.01" and CR LF).
inline const char* const kStartupCredit = "Skrevet 10/8-1992 av TROLLDYP-teamet, Norge"_cp;

// The status screen's title row continues " TROLLDYP v2.01" with this credit.
inline const char* const kTitleRowCredit = "  -  10/8-1992  TROLLDYP-teamet, Norge"_cp;

// The about box's four centred lines: the date and a lead-in, the author, and the author's
// (project) address.
inline const char* const kAboutCredit[4] = {
    "Programmet ble skrevet 10/8-1992 av"_cp,
    "TROLLDYP-teamet"_cp,
    "TROLLDYP-prosjektet"_cp,
    "Norge"_cp,
};
