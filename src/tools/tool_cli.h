// The command line of one tool through CLI11: help with every option, and a bad option or value
// reported as one line in the project's words (usage_message.h) with exit code 2.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace tools {

// The help flag and the footer of exit codes, for an App named "trolldyp <tool>".
void setUpToolApp(CLI::App& app);

// Parses the tool's arguments. Returns the exit code when the run ends here (help printed: 0),
// nothing when the tool is to run; a fault throws ToolFailure (exit code 2).
std::optional<int> parseToolLine(CLI::App& app, int argc, char** argv);

}  // namespace tools
