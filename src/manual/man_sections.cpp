// The sections of the manual page in roff (the man macros), and the page filled from its template.
#include <map>

#include "manual/manual.h"
#include "manual/marked_text.h"
#include "manual/sections.h"

namespace manual {
namespace {

// A definition: the tag on the line after .TP, the text below it.
std::string definition(const std::string& tag, const std::string& text) {
  // The tag and the text each begin a roff line here, so a caller passes them already escaped: an
  // unescaped leading dot would be read as a request. The tag must also stay on one line, because
  // .TP takes just the next line as its tag.
  return ".TP\n" + tag + "\n" + text + "\n";
}

// An option with its value: the name bold, the value in italics, tied by an unbreakable blank.
std::string roffOption(const Option& o) {
  std::string out = roffLiteral(o.name);
  if (o.value) out += "\\ " + roffValue(o.value);
  return out;
}

std::string synopsis() {
  // The brackets go on source lines of their own, which roff fills into one running paragraph, so
  // no width is computed here as synopsisText does for plain text.
  std::string out = ".B trolldyp\n";
  for (const SynopsisItem& item : synopsisItems()) {
    out += "[" + roffOption(*item.option);
    if (item.alternative) out += " | " + roffOption(*item.alternative);
    out += "]\n";
  }
  return out;
}

std::string optionList() {
  std::string out;
  for (const Option& o : options()) {
    std::string tag = roffOption(o);
    if (o.shortName) tag = roffLiteral(o.shortName) + ", " + tag;
    std::string text = roffText(o.help);
    // The help text brings its own full stop, while the default is a bare phrase such as "one per
    // core" and gets its stop here.
    if (o.defaultValue) text += " Default: " + roffText(o.defaultValue) + ".";
    out += definition(tag, text);
  }
  return out;
}

std::string ownKeys(std::span<const OwnKey> keys) {
  std::string out;
  // The stop is added here, so a row's text must come without one.
  for (const OwnKey& k : keys) out += definition(roffText(k.keys), roffText(k.does) + ".");
  return out;
}

std::string scriptKeys() {
  std::string out;
  for (const std::string& group : scriptKeyNames()) {
    // The comma and line break go in before each group but the first, so the list can end in a
    // full stop instead of a trailing comma.
    if (!out.empty()) out += ",\n";
    std::string_view rest = group;
    bool first = true;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      out += (first ? "" : " ") + roffLiteral(rest.substr(0, blank));
      first = false;
      // Without a further blank, substr has already taken the whole remainder, so dropping all of
      // it ends the loop. Otherwise the token goes together with the one blank after it.
      rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    }
  }
  return out + ".\n";
}

std::string scriptTokenList() {
  std::string out;
  for (const ScriptToken& t : scriptTokens())
    out += definition(roffLiteral(t.token), roffText(t.does) + ".");
  return out;
}

std::string keptList() {
  std::string out;
  // The indent of 2 leaves room for the bullet and a blank, and the item's further lines align
  // under its text.
  for (const char* item : keptBehaviour()) out += ".IP \\(bu 2\n" + roffText(item) + "\n";
  return out;
}

std::string environmentList() {
  std::string out;
  for (const Variable& v : environment()) {
    std::string tag;
    std::string_view rest = v.names;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      tag += (tag.empty() ? "" : ", ") + roffLiteral(rest.substr(0, comma));
      // The separator is two characters long: in "DISPLAY, WAYLAND_DISPLAY" the comma is at 7 and
      // the next name starts at 9.
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 2);
    }
    // The value follows the complete list of names, outside their bold.
    if (v.value) tag += "=" + roffValue(v.value);
    out += definition(tag, roffText(v.meaning));
  }
  return out;
}

std::string logPartList() {
  std::string out;
  for (const LogPart& p : logParts())
    out += definition(roffLiteral(p.name), roffText(p.logs) + ".");
  return out;
}

std::string exitList() {
  std::string out;
  for (const ExitStatus& s : programExitStatus())
    out += definition(roffLiteral(codeText(s)), roffText(s.when) + ".");
  return out;
}

}  // namespace

// The switch has no default label, so a compiler that warns of unhandled enumerators can point
// here when a Section is added. The empty string after it is for a value outside the enumeration.
std::string manSection(Section section) {
  switch (section) {
    case Section::Synopsis: return synopsis();
    case Section::Options: return optionList();
    case Section::WindowKeys: return ownKeys(windowKeys());
    case Section::TerminalKeys: return ownKeys(terminalKeys());
    case Section::ScriptKeys: return scriptKeys();
    case Section::ScriptTokens: return scriptTokenList();
    case Section::ToolExitStatus: return roffText(toolExitSentence()) + "\n";
    case Section::KeptBehaviour: return keptList();
    case Section::Environment: return environmentList();
    case Section::LogParts: return logPartList();
    case Section::ExitStatus: return exitList();
  }
  return {};
}

// Walks the template line by line, copying ordinary lines and putting manSection's text in place
// of marker lines. The marker does not reach the result. On failure the partly built page is
// dropped and the caller gets the message alone.
std::optional<std::string> fillManPage(std::string_view manTemplate, std::string& error) {
  // The marker begins with roff's comment request, so an unfilled template still formats, with the
  // sections simply absent.
  constexpr std::string_view kMarker = ".\\\" manual: ";
  std::string out;
  std::map<Section, int> seen;
  while (!manTemplate.empty()) {
    const std::size_t end = manTemplate.find('\n');
    const std::string_view line = manTemplate.substr(0, end);
    // A last line without a newline empties the template here, and gains a newline when it is
    // copied.
    manTemplate.remove_prefix(end == std::string_view::npos ? manTemplate.size() : end + 1);
    if (line.substr(0, kMarker.size()) != kMarker) {
      out.append(line);
      out += '\n';
      continue;
    }
    // The name is everything up to the end of the line and is compared exactly, so a trailing
    // blank makes it unknown.
    const std::string_view name = line.substr(kMarker.size());
    const std::optional<Section> section = sectionNamed(name);
    if (!section) {
      error = "the manual page names no section \"" + std::string(name) + "\"";
      return std::nullopt;
    }
    if (++seen[*section] > 1) {
      error = "the manual page has the section \"" + std::string(name) + "\" twice";
      return std::nullopt;
    }
    out += manSection(*section);
  }
  // Looking up a section that was not met inserts a count of zero, which is what the test looks
  // for.
  for (const Section section : allSections())
    if (seen[section] == 0) {
      error = std::string("the manual page lacks the section \"") + sectionName(section) + "\"";
      return std::nullopt;
    }
  return out;
}

}  // namespace manual
