/*
 * Runs CLI11's parser and turns its exceptions into printed help or a thrown usage failure.
 */
#include "tools/tool_cli.h"

#include <cstdio>

#include "manual/help_text.h"
#include "tools/tool_common.h"
#include "tools/usage_message.h"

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
    // Throws, so the return below is reached only after a successful parse.
    failUsage(usageMessage(app, e));
  }
  return std::nullopt;
}

}  // namespace tools
