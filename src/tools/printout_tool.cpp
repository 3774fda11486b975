#include "tools/tools.h"
namespace tools {
int runPrintout(int, char**) { return 0; }
}
