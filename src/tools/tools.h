// The subcommands `trolldyp render | convert | info | printout | movie`: work on pictures and
// printer files without the interactive program, on the program's own code, with host paths.
#pragma once

#include <optional>

namespace tools {

// When argv[1] names a tool, runs it with the rest of the command line and gives its exit code;
// nothing when the command line is the interactive program's.
std::optional<int> runTool(int argc, char** argv);

// Each tool with its own command line: argv[0] is the tool's name.
int runRender(int argc, char** argv);
int runConvert(int argc, char** argv);
int runInfo(int argc, char** argv);
int runPrintout(int argc, char** argv);
int runMovie(int argc, char** argv);

}  // namespace tools
