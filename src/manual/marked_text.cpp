/*
 * Converts lightly marked UTF-8 text into plain text, roff or Markdown, and lays plain text out in
 * lines. The roff functions decode their input one code point at a time and pass each to a shared
 * escaper, which is told whether the character belongs to a literal. They add the font changes
 * themselves, around what the escaper appends. The other conversions work on bytes, which is sound
 * because the ASCII characters they look for never occur inside a multibyte UTF-8 sequence.
 */
#include "manual/marked_text.h"

#include <cstdint>
#include <cstdio>

namespace manual {
namespace {

// The next code point of UTF-8 text at `i`, which moves past it. The manual's texts are the
// project's own, so a broken sequence is taken byte by byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  // The lead byte tells how many bytes follow. The ellipsis E2 80 A6 has two: 2, then 0x80, then
  // 0x2026. A sequence cut off by the end of the text stops there, so the index never passes the
  // size.
  const auto byte = static_cast<unsigned char>(text[i++]);
  int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? byte & 0x07 : more == 2 ? byte & 0x0F : more == 1 ? byte & 0x1F : byte;
  for (; more > 0 && i < text.size(); --more)
    c = c << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return c;
}

// Roff's names for the characters outside ASCII that the manual uses; others go as \[uXXXX].
struct RoffName {
  char32_t c;
  const char* name;
};
constexpr RoffName kRoffNames[] = {
    {U'×', "\\(mu"}, {U'−', "\\(mi"}, {U'–', "\\(en"}, {U'—', "\\(em"}, {U'→', "\\(->"},
    {U'“', "\\(lq"}, {U'”', "\\(rq"}, {U'‘', "\\(oq"}, {U'’', "\\(cq"}, {U'æ', "\\(ae"},
    {U'ø', "\\(/o"}, {U'å', "\\(oa"}, {U'Æ', "\\(AE"}, {U'Ø', "\\(/O"}, {U'Å', "\\(oA"},
    {U'é', "\\('e"}, {U'°', "\\(de"},
};

// Callers must pass the string they are building, because whether it is still empty decides if a
// dot or quote needs protection.
void appendRoff(char32_t c, bool literal, std::string& out) {
  if (c >= 0x80) {
    for (const RoffName& n : kRoffNames)
      if (n.c == c) {
        out += n.name;
        return;
      }
    // The decoder yields at most 21 bits, thus six hex digits, so the longest escape takes 11
    // bytes with its terminator.
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(c));
    out += escape;
    return;
  }
  if (c == '\\') {
    out += "\\e";
    return;
  }
  // A dot or quote at the start of a line would make it a roff request; the zero-width "\&"
  // prevents that. After a font change the line no longer starts with the dot, so literals need no
  // such guard.
  if ((c == '.' || c == '\'') && out.empty()) out += "\\&";
  if (c == '-' && literal) {
    out += "\\-";
    return;
  }
  out += static_cast<char>(c);
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so an ellipsis counts as one
  // character, not three.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

std::string plainText(std::string_view marked) {
  std::string out;
  for (const char c : marked)
    if (c != '`') out += c;
  return out;
}

std::string roffText(std::string_view marked) {
  std::string out;
  bool literal = false;
  for (std::size_t i = 0; i < marked.size();) {
    if (marked[i] == '`') {
      ++i;
      literal = !literal;
      out += literal ? "\\fB" : "\\fR";
      continue;
    }
    appendRoff(nextCodePoint(marked, i), literal, out);
  }
  // An unpaired mark must not leave the bold on for the text that follows on the page.
  if (literal) out += "\\fR";
  return out;
}

std::string roffLiteral(std::string_view plain) {
  std::string out = "\\fB";
  for (std::size_t i = 0; i < plain.size();) appendRoff(nextCodePoint(plain, i), true, out);
  return out + "\\fR";
}

std::string roffValue(std::string_view value) {
  std::string out;
  const auto italic = [&](std::string_view part) {
    out += "\\fI";
    for (std::size_t i = 0; i < part.size();) appendRoff(nextCodePoint(part, i), true, out);
    out += "\\fR";
  };
  for (;;) {
    const std::size_t bar = value.find('|');
    std::string_view part = value.substr(0, bar);
    // "PART,..." and "FOLDER:...": the name in italics, the repetition as it stands.
    const std::size_t dots = part.find("...");
    // For "PART,..." the dots are at 5: "PART" goes in italics, then the comma and the dots
    // upright. The dots must end the part, as nothing after them is copied.
    if (dots != std::string_view::npos && dots > 1) {
      italic(part.substr(0, dots - 1));
      out += part[dots - 1];
      out += "...";
    } else {
      italic(part);
    }
    if (bar == std::string_view::npos) break;
    out += '|';
    value.remove_prefix(bar + 1);
  }
  return out;
}

std::string markdownText(std::string_view marked, bool inTable) {
  std::string out;
  for (const char c : marked) {
    if (c == '|' && inTable) out += '\\';
    out += c;
  }
  return out;
}

// Words are separated by blanks alone, and runs of blanks collapse. The indents must not be
// negative, and the result has no final newline.
std::string wrapText(std::string_view text, int width, int indent, int firstIndent) {
  std::string out(static_cast<std::size_t>(firstIndent), ' ');
  std::size_t column = static_cast<std::size_t>(firstIndent);
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    const std::size_t length = characters(word);
    // At width 10, "alpha" and "beta" fill the line exactly (5 + 1 + 4) and stay together. An
    // empty line never breaks, so an overlong word is still placed.
    if (!lineEmpty && column + 1 + length > static_cast<std::size_t>(width)) {
      out += '\n';
      out.append(static_cast<std::size_t>(indent), ' ');
      column = static_cast<std::size_t>(indent);
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += length;
    lineEmpty = false;
  }
  return out;
}

}  // namespace manual
