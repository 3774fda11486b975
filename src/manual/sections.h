// The parts of the manual page and of the README that are made from the manual's rows, and the
// two documents with them filled in.
//
// The manual page's template (packaging/trolldyp.1.in) holds a line `.\" manual: NAME` where each
// section goes; the README holds each section between `<!-- manual: NAME -->` and
// `<!-- /manual -->`. Each section appears exactly once in each.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "manual/manual.h"

namespace manual {

enum class Section {
  Synopsis,        // the command line in one
  Options,         // every option with its value, meaning and default
  WindowKeys,      // the window's own keys
  TerminalKeys,    // the terminal's own keys
  ScriptKeys,      // the named keys of key scripts
  ScriptTokens,    // the other tokens of key scripts
  ToolExitStatus,  // the tools' exit codes, in a sentence
  KeptBehaviour,   // the original program's behaviour that surprises
  Environment,     // the environment variables
  LogParts,        // the parts of TROLLDYP_LOG
  ExitStatus,      // the program's exit codes
};

std::span<const Section> allSections();
// The section's name in the documents: "options", "window-keys", ...
const char* sectionName(Section section);
std::optional<Section> sectionNamed(std::string_view name);

// A section as roff lines of the manual page, each line ending with a newline.
std::string manSection(Section section);
// A section as Markdown, ending with a newline.
std::string markdownSection(Section section);

// The manual page: the template with every section's line replaced by the section. Nothing, with
// `error` set, when a section's line is missing, doubled or names no section.
std::optional<std::string> fillManPage(std::string_view manTemplate, std::string& error);
// The README with every section between its markers made anew. Nothing, with `error` set, when a
// section's markers are missing, doubled, unclosed or name no section.
std::optional<std::string> fillReadme(std::string_view readme, std::string& error);

// The marked sentence of the tools' exit codes, which the README, the manual page and the tools'
// help all give.
std::string toolExitSentence();

// The command line as the synopsis gives it: each option in brackets, an option that excludes
// another with that one beside it ("[--keys SCRIPT | --keys-file FILE]").
struct SynopsisItem {
  const Option* option;
  const Option* alternative;  // or nullptr
};
std::vector<SynopsisItem> synopsisItems();
// The synopsis as plain text, `head` ("trolldyp") and the items laid out in lines of at most
// `width` columns, each line after the first indented under the first item.
std::string synopsisText(std::string_view head, int width);

}  // namespace manual
