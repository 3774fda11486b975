#include "tools/tools.h"

#include <csignal>
#include <cstring>
#include <new>

#include "tools/tool_common.h"

namespace tools {

std::optional<int> runTool(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  int (*tool)(int, char**) = nullptr;
  const char* name = argv[1];
  if (std::strcmp(name, "render") == 0) tool = runRender;
  if (std::strcmp(name, "convert") == 0) tool = runConvert;
  if (std::strcmp(name, "info") == 0) tool = runInfo;
  if (std::strcmp(name, "printout") == 0) tool = runPrintout;
  if (std::strcmp(name, "movie") == 0) tool = runMovie;
  if (!tool) return std::nullopt;
  // A file grown beyond the process's size limit fails the write, so that the output is cleaned
  // up and reported like any failed write, instead of the tool being killed half way.
  std::signal(SIGXFSZ, SIG_IGN);
  setToolName(name);
  try {
    return tool(argc - 1, argv + 1);
  } catch (const ToolFailure& failure) {
    printError(failure.message);
    return failure.code;
  } catch (const std::bad_alloc&) {
    printError("out of memory");
    return exitcode::kFileFailed;
  }
}

}  // namespace tools
