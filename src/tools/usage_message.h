// CLI11's parse failures in the project's words: one line that names the option and says what it
// takes, for the main command line and every tool, instead of CLI11's own wording ("--size: At
// Most 1 required but received 2"). What an option takes comes from the option itself: its
// validator (a range, a set of choices), else its kind of value, else its description.
//
//   --scale takes a whole number 1..16, not "0"
//   --size takes one value (width x height in pixels ...), given 2 times
//   --output is required: OUT.png or OUT.TDP (with --resume: OUT.TDP)
//   unknown option --bogus (see trolldyp render --help)
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tools {

// The line (without "trolldyp: ") for a failure of `app.parse`.
std::string usageMessage(const CLI::App& app, const CLI::ParseError& error);

// What an option takes, as a phrase: "a whole number 1..16", "4:3 or square", or its description.
std::string optionTakes(const CLI::Option& option);

}  // namespace tools
