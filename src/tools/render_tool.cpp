#include "tools/tools.h"
namespace tools {
int runRender(int, char**) { return 0; }
}
