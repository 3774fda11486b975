// The program's state as a whole: every module record back to its start-up value at once.
//
// The program keeps its state in one plain record per module (console, windows, form table,
// dictionary, picture, …), each with a reset of its own. resetProgram() runs all of them, so that
// a freshly booted machine runs the program as if it had just been loaded; the tests start each
// case this way. Records that own memory from the run-time library give it back; nothing is
// drawn or closed on the machine (the windows still open are forgotten, not restored). Boot the
// machine first: the records are the program's, the files and the screen are the machine's.
//
// A record added to a module gets a reset and a start-up check of its own, and both are added
// here and to the test that proves the whole list (tests/shell/program_state_test.cpp).
#pragma once

// Every module record of the program back to its start-up value.
void resetProgram();

// Whether every module record holds its start-up value.
bool programAtStart();
