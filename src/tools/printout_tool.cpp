#include "tools/tool_common.h"
#include "tools/tools.h"

namespace tools {

int runPrintout(int, char**) { failUsage("printout is not available in this build yet"); }

}  // namespace tools
