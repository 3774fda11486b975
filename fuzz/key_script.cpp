// The key script parser on arbitrary text: it ends with tokens or with one line naming the fault
// and its position, never both, and every token it gives is well formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/common/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto tokens = frontend::parseKeyScript(script, error);
  if (!tokens) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const frontend::ScriptToken& token : *tokens) {
    const bool action =
        token.kind == frontend::TokenKind::Snap || token.kind == frontend::TokenKind::Dump;
    if (action && token.path.empty()) std::abort();
    if (token.pollChecks && (*token.pollChecks > frontend::kMaxPollChecks ||
                             token.kind != frontend::TokenKind::Keystroke))
      std::abort();
    if (token.writtenTokens < 1) std::abort();
  }
  return 0;
}
