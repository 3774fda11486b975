/*
 * Ties each section to its name in the documents and builds the texts that more than one output
 * shares. Names are looked up in both directions in one table, while a second list tells the
 * document fillers which sections must be present. The synopsis is made in two steps: the options
 * are first paired with those they exclude, then laid out as text, and the manual page uses the
 * pairs directly.
 */
#include "manual/sections.h"

#include "manual/manual.h"

namespace manual {
namespace {

struct NamedSection {
  Section section;
  const char* name;
};

constexpr NamedSection kSections[] = {
    {Section::Synopsis, "synopsis"},
    {Section::Options, "options"},
    {Section::WindowKeys, "window-keys"},
    {Section::TerminalKeys, "terminal-keys"},
    {Section::ScriptKeys, "script-keys"},
    {Section::ScriptTokens, "script-tokens"},
    {Section::ToolExitStatus, "tool-exit-status"},
    {Section::KeptBehaviour, "kept-behaviour"},
    {Section::Environment, "environment"},
    {Section::LogParts, "log-parts"},
    {Section::ExitStatus, "exit-status"},
};

// A new section belongs in both tables: without a row above its marker is unknown, and without an
// entry here its absence goes unreported.
constexpr Section kAll[] = {
    Section::Synopsis,    Section::Options,      Section::WindowKeys,     Section::TerminalKeys,
    Section::ScriptKeys,  Section::ScriptTokens, Section::ToolExitStatus, Section::KeptBehaviour,
    Section::Environment, Section::LogParts,     Section::ExitStatus,
};

std::string optionWithValue(const Option& o) {
  return o.value ? std::string(o.name) + " " + o.value : std::string(o.name);
}

}  // namespace

std::span<const Section> allSections() { return kAll; }

const char* sectionName(Section section) {
  for (const NamedSection& s : kSections)
    if (s.section == section) return s.name;
  return "?";
}

std::optional<Section> sectionNamed(std::string_view name) {
  for (const NamedSection& s : kSections)
    if (name == s.name) return s.section;
  return std::nullopt;
}

std::string toolExitSentence() {
  std::string sentence = "The tools' exit codes: ";
  bool first = true;
  for (const ExitStatus& s : toolExitStatus()) {
    // The separator already carries the opening mark, so the pieces read "`0` ...; `1` ...".
    sentence += (first ? "`" : "; `") + codeText(s) + "` " + s.when;
    first = false;
  }
  return sentence + ".";
}

std::vector<SynopsisItem> synopsisItems() {
  std::vector<SynopsisItem> items;
  for (const Option& o : options()) {
    // An option that excludes one shown before it stands beside that one.
    bool shown = false;
    for (const Option& before : options()) {
      // Rows are compared by address, so the search stops at the option itself and sees just the
      // earlier ones.
      if (&before == &o) break;
      if (before.excludes && std::string_view(before.excludes) == o.name) shown = true;
    }
    if (shown) continue;
    items.push_back({&o, o.excludes ? &option(o.excludes) : nullptr});
  }
  return items;
}

std::string synopsisText(std::string_view head, int width) {
  std::string out(head);
  const std::size_t indent = head.size() + 1;
  std::size_t column = head.size();
  for (const SynopsisItem& item : synopsisItems()) {
    std::string text = "[" + optionWithValue(*item.option);
    if (item.alternative) text += " | " + optionWithValue(*item.alternative);
    text += "]";
    // With "trolldyp" the column starts at 8 and the indent is 9, so the first item never breaks.
    // After a break 8 blanks are written, and the blank before the item brings it to column 9.
    if (column > indent && column + 1 + text.size() > static_cast<std::size_t>(width)) {
      out += "\n" + std::string(indent - 1, ' ');
      column = indent - 1;
    }
    out += " " + text;
    column += 1 + text.size();
  }
  return out;
}

}  // namespace manual
