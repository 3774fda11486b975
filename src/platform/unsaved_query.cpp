/*
 * Holds one function pointer, asked afresh on each call; a later registration replaces the
 * earlier.
 */
#include "platform/unsaved_query.h"

namespace pc {
namespace {

struct UnsavedQueryState {
  UnsavedQuery query = nullptr;
};

UnsavedQueryState state;

}  // namespace

void registerUnsavedQuery(UnsavedQuery query) { state.query = query; }

bool pictureUnsaved() { return state.query != nullptr && state.query(); }

}  // namespace pc
