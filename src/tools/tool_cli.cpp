#include "tools/tool_cli.h"

#include <cstdio>

#include "tools/tool_common.h"
#include "tools/usage_message.h"

namespace tools {

void setUpToolApp(CLI::App& app) {
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.footer(
      "Exit codes: 0 done, 1 a file that cannot be read, is not what it should be or cannot be "
      "written,\n2 bad usage, 130 stopped by Ctrl-C.");
}

std::optional<int> parseToolLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return exitcode::kDone;
  } catch (const CLI::ParseError& e) {
    failUsage(usageMessage(app, e));
  }
  return std::nullopt;
}

}  // namespace tools
