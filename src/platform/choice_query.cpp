/*
 * Holds one query pointer and, on each choiceView call, has it fill a fresh view, so no answer is
 * kept.
 */
#include "platform/choice_query.h"

namespace pc {
namespace {

struct ChoiceQueryState {
  ChoiceQuery query = nullptr;
};
ChoiceQueryState choiceQueryState;

}  // namespace

void setChoiceQuery(ChoiceQuery query) { choiceQueryState.query = query; }

std::optional<ChoiceView> choiceView() {
  ChoiceView view;
  if (choiceQueryState.query && choiceQueryState.query(view)) return view;
  return std::nullopt;
}

}  // namespace pc
