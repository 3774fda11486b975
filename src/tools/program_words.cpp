/*
 * Looks a code page 865 message up by its text in a table of English meanings and joins the two,
 * with the original converted to UTF-8.
 */
#include "tools/program_words.h"

#include <cstring>

#include "files/picture_file.h"
#include "files/picture_io.h"
#include "platform/cp865.h"

namespace tools {

namespace {

struct Explained {
  // Points at the message pointer, not at the text, so the text is fetched when a message is
  // looked up.
  const char* const* program;  // the facility's message
  const char* english;
};

// Every message of the picture file's reading and writing side.
const Explained kExplained[] = {
    {&msgBadFormat, "not a picture file"},
    {&msgNewerVersion, "made by a newer version of the program"},
    {&msgBadLineCount, "the number of rows done is not 0 to 350"},
    {&msgReadFailure, "the picture's rows cannot be read (the file is damaged or cut short)"},
    {&msgOpenFailure, "the picture file cannot be opened"},
    {&msgSeekFailure, "the file position cannot be moved"},
    {&msgWriteFailure, "the picture file cannot be written"},
};

}  // namespace

std::string programWords(const char* cp865Text) { return cp865::toUtf8(cp865Text); }

std::string explainedMessage(const char* cp865Text) {
  const std::string quoted = "(\"" + programWords(cp865Text) + "\")";
  // The bytes are compared as code page 865, before any conversion, so a copy of a message matches
  // too.
  for (const Explained& e : kExplained)
    if (std::strcmp(*e.program, cp865Text) == 0) return std::string(e.english) + " " + quoted;
  return quoted;
}

}  // namespace tools
