// The program's own messages as the tools pass them on: English first, then the program's words
// (Norwegian, as its error boxes show them) in parentheses, so that a user who does not read
// Norwegian understands the line and one who knows the program recognises it:
//   not a picture file ("Ulovlig filformat")
#pragma once

#include <string>

namespace tools {

// The English line for one of the picture file facility's messages (code page 865), with the
// program's words after it; a message not known here shows its words alone, in parentheses.
std::string explainedMessage(const char* cp865Text);

// The program's words alone, as UTF-8.
std::string programWords(const char* cp865Text);

}  // namespace tools
