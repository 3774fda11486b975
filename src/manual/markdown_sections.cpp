// The sections of the README in Markdown, and the README with them made anew.
#include <map>

#include "manual/manual.h"
#include "manual/marked_text.h"
#include "manual/sections.h"

namespace manual {
namespace {

// These markers are matched byte for byte. The closing blank, arrow and newline belong to the
// opening marker, so it must end its line, and a section's text starts on the next one.
constexpr std::string_view kOpen = "<!-- manual: ";
constexpr std::string_view kOpenEnd = " -->\n";
constexpr std::string_view kClose = "<!-- /manual -->";

// A literal in a table cell: code, its bars escaped.
std::string cellCode(std::string_view plain) {
  // The name "--display auto|sdl" turns into "`--display auto\|sdl`": the bar must be escaped even
  // inside code, or it would end the table cell.
  return markdownText("`" + std::string(plain) + "`", true);
}

// Both cells must arrive with their bars already escaped, since nothing is escaped here.
std::string row(const std::string& a, const std::string& b) {
  return "| " + a + " | " + b + " |\n";
}

std::string optionTable() {
  std::string out = "| option | meaning | default |\n|---|---|---|\n";
  for (const Option& o : options()) {
    // Name and value share one code span, unlike the manual page, which sets them in two fonts.
    std::string name = o.value ? std::string(o.name) + " " + o.value : std::string(o.name);
    std::string cell = cellCode(name);
    if (o.shortName) cell = cellCode(o.shortName) + ", " + cell;
    // The row is built by hand because it has three cells. An option without a default leaves the
    // last cell empty but keeps its bars, so the column count stays right.
    out += "| " + cell + " | " + markdownText(o.help, true) + " | " +
           (o.defaultValue ? markdownText(o.defaultValue, true) : "") + " |\n";
  }
  return out;
}

std::string ownKeyTable(std::span<const OwnKey> keys) {
  std::string out = "| key | does |\n|---|---|\n";
  for (const OwnKey& k : keys) out += row(markdownText(k.keys, true), markdownText(k.does, true));
  return out;
}

// Splits each group at its blanks as the manual page does, but marks the tokens as code and sets
// both ends of a run apart.
std::string scriptKeys() {
  std::string out;
  for (const std::string& group : scriptKeyNames()) {
    if (!out.empty()) out += ", ";
    std::string_view rest = group;
    bool first = true;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      std::string token(rest.substr(0, blank));
      rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
      // A run "{F1}…{F10}": each end as code.
      const std::size_t dots = token.find("…");
      // "{F1}…{F10}" becomes "`{F1}`…`{F10}`", with the ellipsis outside the code. It takes
      // several bytes in UTF-8, so its length is taken from the string and not assumed to be 1.
      if (dots != std::string::npos)
        token = "`" + token.substr(0, dots) + "`…`" + token.substr(dots + std::string("…").size()) +
                "`";
      else token = "`" + token + "`";
      out += (first ? "" : " ") + token;
      first = false;
    }
  }
  return out + ".\n";
}

std::string scriptTokenList() {
  std::string out;
  for (const ScriptToken& t : scriptTokens())
    out += "- `" + std::string(t.token) + "`: " + markdownText(t.does) + ".\n";
  return out;
}

std::string keptList() {
  std::string out;
  // The item stays on one line, as a line break within it could end the list entry.
  for (const char* item : keptBehaviour()) out += "- " + markdownText(item) + "\n";
  return out;
}

std::string environmentTable() {
  std::string out = "| variable | meaning |\n|---|---|\n";
  for (const Variable& v : environment()) {
    std::string cell;
    std::string_view rest = v.names;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      std::string name(rest.substr(0, comma));
      // The name must be cut off before the next test, which recognises a sole name by nothing
      // remaining after it and nothing in the cell before it.
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 2);
      // The value goes with the name when there is one name.
      if (v.value && rest.empty() && cell.empty()) name += "=" + std::string(v.value);
      // With a sole name the value sits in the same code span, "NAME=value"; with several names
      // the value is left out of the cell.
      cell += (cell.empty() ? "" : ", ") + cellCode(name);
    }
    out += row(cell, markdownText(v.meaning, true));
  }
  return out;
}

std::string logPartTable() {
  std::string out = "| part | logs |\n|---|---|\n";
  for (const LogPart& p : logParts()) out += row(cellCode(p.name), markdownText(p.logs, true));
  return out;
}

std::string exitTable() {
  std::string out = "| code | when |\n|---|---|\n";
  for (const ExitStatus& s : programExitStatus())
    out += row(cellCode(codeText(s)), markdownText(s.when, true));
  return out;
}

}  // namespace

std::string markdownSection(Section section) {
  switch (section) {
    // The synopsis is preformatted in a code fence, so its line breaks and indents survive. It is
    // laid out for 100 columns, and the newline before the closing fence is added because
    // synopsisText ends without one.
    case Section::Synopsis: return "```\n" + synopsisText("trolldyp", 100) + "\n```\n";
    case Section::Options: return optionTable();
    case Section::WindowKeys: return ownKeyTable(windowKeys());
    case Section::TerminalKeys: return ownKeyTable(terminalKeys());
    case Section::ScriptKeys: return scriptKeys();
    case Section::ScriptTokens: return scriptTokenList();
    case Section::ToolExitStatus: return markdownText(toolExitSentence()) + "\n";
    case Section::KeptBehaviour: return keptList();
    case Section::Environment: return environmentTable();
    case Section::LogParts: return logPartTable();
    case Section::ExitStatus: return exitTable();
  }
  return {};
}

// Goes from marker to marker, consuming the README from the front. Both markers of a section are
// kept and the text between them is replaced, so the result can be filled again and gives the same
// text while the rows are unchanged.
std::optional<std::string> fillReadme(std::string_view readme, std::string& error) {
  std::string out;
  std::map<Section, int> seen;
  for (;;) {
    const std::size_t open = readme.find(kOpen);
    if (open == std::string_view::npos) break;
    const std::size_t nameStart = open + kOpen.size();
    const std::size_t nameEnd = readme.find(kOpenEnd, nameStart);
    const std::size_t close = readme.find(kClose, nameStart);
    // A closing marker found before the name's end means that the opening marker is malformed. If
    // a section merely lacks its close, the search finds the next section's, and the section
    // swallowed between them is reported as lacking by the last check, unless it appears again
    // later.
    if (nameEnd == std::string_view::npos || close == std::string_view::npos || close < nameEnd) {
      error = "the README has a section marker without its end (<!-- /manual -->)";
      return std::nullopt;
    }
    const std::string name(readme.substr(nameStart, nameEnd - nameStart));
    const std::optional<Section> section = sectionNamed(name);
    if (!section) {
      error = "the README names no section \"" + name + "\"";
      return std::nullopt;
    }
    if (++seen[*section] > 1) {
      error = "the README has the section \"" + name + "\" twice";
      return std::nullopt;
    }
    // Copies the text before the section together with its opening marker, up to and including
    // that marker's newline.
    out.append(readme.substr(0, nameEnd + kOpenEnd.size()));
    out += markdownSection(*section);
    // Drops the old section but leaves the closing marker at the front, so that it is copied with
    // the next stretch or with the tail. The search always moves on, because the close lies after
    // the opening marker.
    readme.remove_prefix(close);
  }
  // The tail starts with the last closing marker, or is the whole README when it holds no markers;
  // the check below then refuses it.
  out.append(readme);
  for (const Section section : allSections())
    if (seen[section] == 0) {
      error = std::string("the README lacks the section \"") + sectionName(section) + "\"";
      return std::nullopt;
    }
  return out;
}

}  // namespace manual
