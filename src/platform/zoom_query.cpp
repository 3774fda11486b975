/*
 * Passes each request to the one registered query and wraps its answer.
 */
#include "platform/zoom_query.h"

namespace pc {
namespace {

struct ZoomQueryState {
  ZoomQuery query = nullptr;
};
ZoomQueryState zoomQueryState;

}  // namespace

void setZoomQuery(ZoomQuery query) { zoomQueryState.query = query; }

std::optional<ZoomView> zoomView() {
  ZoomView view;
  // On false, anything written to view is dropped.
  if (zoomQueryState.query && zoomQueryState.query(view)) return view;
  return std::nullopt;
}

}  // namespace pc
