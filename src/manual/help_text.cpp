/*
 * Builds the text of the help page and of the tools' help footer from the manual's tables, so that
 * a changed row changes the help with it. Small converters turn each kind of row into a tag and a
 * marked text; list() then strips the marks and wraps the two together under a title. Options take
 * a path of their own, with the text on the lines below the name. Nothing is stored between calls,
 * and the page is put together afresh each time.
 */
#include "manual/help_text.h"

#include <vector>

#include "manual/manual.h"
#include "manual/marked_text.h"
#include "manual/sections.h"

namespace manual {
namespace {

constexpr int kWidth = 100;
// Shared by list() and optionLines(), so that the texts of both kinds of section line up.
constexpr int kTextIndent = 8;

// A list under its title: each item's tag, then its text, wrapped under the tag.
struct Item {
  // Printed as it stands, so marks have to be removed before it is stored, as ownKeys() does.
  std::string tag;
  // May still hold the manual's marks; list() removes them.
  std::string marked;
};

// Ends with one newline after the last item; the blank line between sections is the caller's to
// add.
std::string list(const std::string& title, const std::vector<Item>& items) {
  std::string out = title + "\n";
  for (const Item& item : items)
    out += wrapText(item.tag + ": " + plainText(item.marked), kWidth, kTextIndent, 2) + "\n";
  return out;
}

std::vector<Item> ownKeys(std::span<const OwnKey> keys) {
  std::vector<Item> items;
  // The tables leave out the final full stop, so it is added here, as for script tokens and exit
  // codes.
  for (const OwnKey& k : keys) items.push_back({plainText(k.keys), std::string(k.does) + "."});
  return items;
}

// The short name, value and default may each be null, and are tested first because a std::string
// cannot be made from a null pointer.
std::string optionLines() {
  std::string out = "Options:\n";
  for (const Option& o : options()) {
    std::string head = "  ";
    if (o.shortName) head += std::string(o.shortName) + ", ";
    head += o.name;
    if (o.value) head += std::string(" ") + o.value;
    std::string text = plainText(o.help);
    if (o.defaultValue) text += " Default: " + plainText(o.defaultValue) + ".";
    out += head + "\n" + wrapText(text, kWidth, kTextIndent, kTextIndent) + "\n";
  }
  return out;
}

std::vector<Item> scriptItems() {
  std::string names;
  // Each group is already a run or a blank-separated set of tokens; commas part the groups.
  for (const std::string& group : scriptKeyNames()) names += (names.empty() ? "" : ", ") + group;
  std::vector<Item> items = {
      {"characters", "type themselves (UTF-8, as code page 865)."},
      {"named keys", names + "."},
  };
  for (const ScriptToken& t : scriptTokens()) items.push_back({t.token, std::string(t.does) + "."});
  return items;
}

std::vector<Item> environmentItems() {
  std::vector<Item> items;
  for (const Variable& v : environment())
    items.push_back(
        {std::string(v.names) + (v.value ? std::string("=") + v.value : ""), v.meaning});
  // Added after all the variables, as a last item with the bare names of the parts.
  std::string parts;
  for (const LogPart& p : logParts()) parts += (parts.empty() ? "" : ", ") + std::string(p.name);
  items.push_back({"TROLLDYP_LOG's parts", parts + " (see trolldyp(1))."});
  return items;
}

std::vector<Item> exitItems(std::span<const ExitStatus> statuses) {
  std::vector<Item> items;
  for (const ExitStatus& s : statuses) items.push_back({codeText(s), std::string(s.when) + "."});
  return items;
}

}  // namespace

// Each section ends its own last line, so the extra newline makes the blank line before the next
// one. The exit codes come last and get none, and the page ends with a single newline.
std::string helpPage() {
  std::string out = std::string(kSummary) + "\n\n";
  out += synopsisText("Usage: trolldyp", kWidth) + "\n";
  out +=
      "       trolldyp render | convert | info | printout | movie ...   (the tools, each with "
      "--help)\n\n";
  out += optionLines() + "\n";
  out += list("Keys of the window (they never reach the program):", ownKeys(windowKeys())) + "\n";
  out += list("Keys of the terminal:", ownKeys(terminalKeys())) + "\n";
  out += list("The mouse, in the window and in terminals that report it:",
              {{"zoom window",
                "a click or drag moves the rectangle's centre, the wheel makes it smaller (away) "
                "or larger (towards you), a double click zooms in, a right click leaves."},
               {"menu, file list",
                "a click chooses, a double click loads, the wheel moves the highlight."}}) +
         "\n";
  out += list("Key scripts:", scriptItems()) + "\n";
  out += list("Environment:", environmentItems()) + "\n";
  out += list("Exit codes:", exitItems(programExitStatus()));
  return out;
}

std::string toolHelpFooter() { return wrapText(plainText(toolExitSentence()), kWidth, 0, 0); }

}  // namespace manual
