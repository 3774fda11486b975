// The manual's light markup and its three forms: the help's plain text, the manual page's roff,
// and the README's Markdown.
//
// A marked text is UTF-8 prose in which `literal` marks what is typed or named as it stands (an
// option, a value, a file, a key, a key script token). The help drops the marks; roff sets
// literals in bold with their hyphens as minus signs, and every other character that roff treats
// specially, or that lies outside ASCII, as its escape; Markdown keeps literals as code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manual {

// Plain text: the marks dropped.
std::string plainText(std::string_view marked);

// Roff for a text line of a manual page: literals bold, escapes for the backslash, hyphens of
// literals, a leading dot or quote, and every character outside ASCII.
std::string roffText(std::string_view marked);
// Plain text as one bold roff literal.
std::string roffLiteral(std::string_view plain);
// A value as the manual writes it beside an option or variable: each choice of "a|b|c", or the
// name of "NAME" and "NAME,...", in italics.
std::string roffValue(std::string_view value);

// Markdown; in a table cell the bars are escaped.
std::string markdownText(std::string_view marked, bool inTable = false);

// The words of a plain text laid out in lines of at most `width` columns (counted in characters,
// not bytes), each line after the first starting with `indent` blanks, the first with
// `firstIndent`. A word longer than a line stands alone on its line.
std::string wrapText(std::string_view text, int width, int indent, int firstIndent);

}  // namespace manual
