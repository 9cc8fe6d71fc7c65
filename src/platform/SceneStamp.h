#pragma once
// The change stamps of one scene: `current` moves whenever anything a frame of the scene shows
// may have changed (a property of an object of its tree, the tree's structure), so that a frame
// of an unchanged scene can be skipped without walking the tree; `drawn` is the stamp at which
// its last frame was drawn, after which containers restart their lists of changed children.
// A stage holds the stamps of its tree, so that a change on one stage wakes no other.
#include <cstdint>

namespace platform {

struct SceneStamps {
  uint64_t current = 1;
  uint64_t drawn = 0;
  uint64_t Mark() { return ++current; }
};

}  // namespace platform
