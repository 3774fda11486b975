// One narrow question a frontend may ask about the program: does the picture hold rows that would
// be lost if the run ended now? The program's shell registers the answer at start-up; frontends
// ask it (the window before it closes) without knowing anything of the program.
//
// This is no BIOS or DOS service: it stands in for nothing on the real PC, where closing a program
// meant switching the machine off.
#pragma once

namespace pc {

// Answers true while the picture holds rows that are not saved.
using UnsavedQuery = bool (*)();

// Registers the program's answer (nullptr: none). Called by the program at start-up.
void registerUnsavedQuery(UnsavedQuery query);

// Whether the program says its picture holds unsaved rows; false while nothing is registered.
bool pictureUnsaved();

}  // namespace pc
