/*
 * Passes a frontend's questions on to the callbacks of the view registered in the current machine,
 * and answers false or nothing when the machine, the view or the callback is absent. Registering
 * needs a booted machine; asking does not.
 */
#include "platform/program_view.h"

#include "platform/machine.h"

namespace pc {
namespace {

const ProgramView* registered() { return detail::current ? detail::current->programView : nullptr; }

}  // namespace

ProgramViewScope::ProgramViewScope(const ProgramView& view) : view_(&view) {
  machine().programView = view_;
}

ProgramViewScope::~ProgramViewScope() {
  // A boot since then has made a machine without it.
  if (detail::current && detail::current->programView == view_)
    detail::current->programView = nullptr;
}

bool pictureUnsaved() {
  const ProgramView* view = registered();
  return view && view->pictureUnsaved && view->pictureUnsaved();
}

std::optional<ZoomView> zoomView() {
  const ProgramView* view = registered();
  ZoomView zoom;
  if (!view || !view->zoom || !view->zoom(zoom)) return std::nullopt;
  // Set after the callback has run, so the registered rules replace whatever it left in this
  // field.
  zoom.rules = view->zoomRules;
  return zoom;
}

std::optional<ChoiceView> choiceView() {
  const ProgramView* view = registered();
  ChoiceView choice;
  if (!view || !view->choice || !view->choice(choice)) return std::nullopt;
  choice.keys = view->choiceKeys;
  return choice;
}

}  // namespace pc
