// `trolldyp --help`, made from the manual's rows, and the footer of the tools' help.
#pragma once

#include <string>

namespace manual {

// The help page: what trolldyp is, the synopsis, every option with its meaning and default, the
// keys of the window and the terminal, the key script's tokens, the environment and the exit
// codes, in lines of at most 100 columns.
std::string helpPage();

// The tools' exit codes, for the foot of each tool's help.
std::string toolHelpFooter();

}  // namespace manual
