#include "tools/tool_cli.h"

#include <cstdio>

#include "manual/help_text.h"
#include "tools/tool_common.h"

namespace tools {

void setUpToolApp(CLI::App& app) {
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.footer(manual::toolHelpFooter());
}

std::optional<int> parseToolLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return exitcode::kDone;
  } catch (const CLI::ParseError& e) {
    // The App is named "trolldyp <tool>"; the message line starts with "trolldyp: " already.
    printError(app.get_name().substr(app.get_name().find(' ') + 1) + ": " + e.what());
    return exitcode::kUsage;
  }
  return std::nullopt;
}

}  // namespace tools
