#pragma once
// Storage for display objects: blocks cut from 2 MB huge pages, in whole cache lines. A scene's
// objects then lie close together and a frame that visits thousands of them misses the TLB
// rarely; on small pages the page walks cost as much as the changes themselves. Freed blocks are
// kept for objects of the same size; the pages stay with the process.
//
// Under the address sanitizer every block comes from the heap, so that use after release is
// still caught.
#include <cstddef>

namespace platform::gpu {

void* SceneAllocate(size_t bytes, size_t align);
void SceneFree(void* p, size_t bytes, size_t align);

// The allocator Create<T>() uses for every display object (see Object.h).
template <class T>
struct SceneAllocator {
  using value_type = T;
  SceneAllocator() = default;
  template <class U>
  SceneAllocator(const SceneAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(SceneAllocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, size_t n) { SceneFree(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const SceneAllocator<U>&) const {
    return true;
  }
};

}  // namespace platform::gpu
