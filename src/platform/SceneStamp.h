#pragma once
// One counter that moves whenever anything a frame shows may have changed (a property of the
// gpu tree, its structure, a texture's pixels), so that a frame of an unchanged scene can be
// skipped without walking the tree.
#include <cstdint>

namespace platform {

inline uint64_t gSceneStamp = 1;
inline void MarkSceneChanged() { ++gSceneStamp; }
inline uint64_t SceneStamp() { return gSceneStamp; }

// The stamp at which the last frame of the gpu tree was drawn; containers restart their lists
// of changed children after it.
inline uint64_t gDrawnStamp = 0;

}  // namespace platform
