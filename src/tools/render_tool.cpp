#include "tools/tool_common.h"
#include "tools/tools.h"

namespace tools {

int runRender(int, char**) { failUsage("render is not available in this build yet"); }

}  // namespace tools
