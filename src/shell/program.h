// The program's entry: what runs on the virtual PC once it has booted. It reads no arguments and
// ends through rt::exit or by returning its exit code.
#pragma once

int programMain();
