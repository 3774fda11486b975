// trolldyp info FILE.TDP [--json]: the header of a saved picture and whether its body reads.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/picture_file.h"
#include "tools/program_words.h"
#include "tools/tool_cli.h"
#include "tools/tool_common.h"
#include "tools/tool_machine.h"
#include "tools/tools.h"

namespace tools {

namespace {

constexpr double kTicksPerSecond = 18.2;

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A window edge as a JSON number, exactly; JSON has no NaN or infinity, so such an edge is null.
std::string jsonNumber(double value) { return std::isfinite(value) ? exactNumber(value) : "null"; }

std::string seconds(std::uint32_t ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ticks / kTicksPerSecond);
  return text;
}

// `error` is the program's own words (null when the program has none, as for a file that cannot
// be read at all); `message` the line that standard error shows (null when the file is valid).
void printJson(const PictureFileReport& report, const std::string& message) {
  const FileHeader& h = report.header;
  const std::string error = report.error ? jsonString(programWords(report.error)) : "null";
  const std::string line = message.empty() ? "null" : jsonString(message);
  if (!report.headerRead) {
    std::printf(
        "{\"version\": null, \"xMin\": null, \"xMax\": null, \"yMin\": null, \"yMax\": null, "
        "\"maxIter\": null, \"linesDone\": null, \"timeUsed\": null, \"seconds\": null, "
        "\"body\": null, \"valid\": false, \"error\": %s, \"message\": %s}\n",
        error.c_str(), line.c_str());
    return;
  }
  std::printf(
      "{\"version\": %d, \"xMin\": %s, \"xMax\": %s, \"yMin\": %s, \"yMax\": %s, \"maxIter\": %d, "
      "\"linesDone\": %d, \"timeUsed\": %u, \"seconds\": %s, \"body\": \"%s\", \"valid\": %s, "
      "\"error\": %s, \"message\": %s}\n",
      h.version, jsonNumber(h.xMin).c_str(), jsonNumber(h.xMax).c_str(), jsonNumber(h.yMin).c_str(),
      jsonNumber(h.yMax).c_str(), h.maxIter, h.linesDone, h.timeUsed, seconds(h.timeUsed).c_str(),
      hasLzwBody(h) ? "lzw" : "rows", report.error ? "false" : "true", error.c_str(), line.c_str());
}

void printTable(const std::string& path, const PictureFileReport& report) {
  const FileHeader& h = report.header;
  std::printf("file        %s\n", path.c_str());
  std::printf("version     %d (%s body)\n", h.version, hasLzwBody(h) ? "LZW" : "one record a row");
  std::printf("x           %s .. %s\n", exactNumber(h.xMin).c_str(), exactNumber(h.xMax).c_str());
  std::printf("y           %s .. %s\n", exactNumber(h.yMin).c_str(), exactNumber(h.yMax).c_str());
  std::printf("maxIter     %d\n", h.maxIter);
  std::printf("linesDone   %d of 350\n", h.linesDone);
  std::printf("timeUsed    %u ticks (%s s)\n", h.timeUsed, seconds(h.timeUsed).c_str());
  if (report.error) std::printf("valid       no: %s\n", programMessage(report.error).c_str());
  else std::printf("valid       yes\n");
}

// Whether the command line asks for JSON, before it is parsed: a line that fails to parse is
// answered in JSON too.
bool asksForJson(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--json") == 0) return true;
  return false;
}

int inspect(int argc, char** argv) {
  CLI::App app{"The header of a saved picture (.TDP) and whether its body reads.", "trolldyp info"};
  setUpToolApp(app);
  std::string path;
  bool json = false;
  app.add_option("FILE.TDP", path, "The picture file")->required();
  app.add_flag("--json", json,
               "One JSON object: version, xMin, xMax, yMin, yMax, maxIter, linesDone, timeUsed, "
               "seconds, body, valid, error (the program's own words), message (the line standard "
               "error shows); also for a file that cannot be read and a bad command line");
  if (const auto code = parseToolLine(app, argc, argv)) return *code;

  bootToolMachine(1);
  const PictureFileReport report = readPictureFile(path);
  const std::string message = report.error ? path + ": " + programMessage(report.error) : "";
  if (json) printJson(report, message);
  else if (report.headerRead) printTable(path, report);
  if (!report.error) return exitcode::kDone;
  printError(message);
  return exitcode::kFileFailed;
}

}  // namespace

// Failures thrown before a report exists (a bad command line, a file that cannot be read) are
// answered in JSON too when it was asked for.
int runInfo(int argc, char** argv) {
  try {
    return inspect(argc, argv);
  } catch (const ToolFailure& failure) {
    if (asksForJson(argc, argv)) printJson(PictureFileReport{}, failure.message);
    throw;
  }
}

}  // namespace tools
