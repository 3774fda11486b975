#include "platform/machine.h"
#include "shell/program.h"

int main() {
  pc::boot({});
  int code = 0;
  try {
    code = programMain();
  } catch (const pc::ExitRequest& request) {
    code = request.code;
  }
  return pc::finish(code);
}
