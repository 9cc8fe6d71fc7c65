#include "platform/gpu/ScenePool.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "platform/HugePages.h"

#if defined(__SANITIZE_ADDRESS__)
#define SCENE_POOL_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCENE_POOL_ON_HEAP 1
#endif
#endif

namespace platform::gpu {

namespace {

constexpr size_t kLine = 64;
constexpr size_t kLargest = 4096;  // larger blocks come from the heap

struct Pool {
  std::mutex lock;
  void* free[kLargest / kLine + 1] = {};  // per size in lines: freed blocks, linked through their first word
  char* next = nullptr;
  char* end = nullptr;
};

// Never destroyed: objects may be released after static destruction has begun.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

bool OnHeap(size_t bytes, size_t align) {
#ifdef SCENE_POOL_ON_HEAP
  (void)bytes;
  (void)align;
  return true;
#else
  return bytes > kLargest || align > kLine;
#endif
}

size_t LinesOf(size_t bytes) { return (std::max<size_t>(bytes, 1) + kLine - 1) / kLine; }

}  // namespace

void* SceneAllocate(size_t bytes, size_t align) {
  if (OnHeap(bytes, align)) return ::operator new(bytes, std::align_val_t(std::max(align, alignof(std::max_align_t))));
  const size_t lines = LinesOf(bytes);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  if (void* p = pool.free[lines]) {
    pool.free[lines] = *static_cast<void**>(p);
    return p;
  }
  if (size_t(pool.end - pool.next) < lines * kLine) {
    // The rest of the old pages (less than a block) is left unused.
    size_t mapped = 0;
    char* pages = static_cast<char*>(MapHugePages(HUGE_PAGE, mapped));
    if (!pages) throw std::bad_alloc();
    pool.next = pages;
    pool.end = pages + mapped;
  }
  void* p = pool.next;
  pool.next += lines * kLine;
  return p;
}

void SceneFree(void* p, size_t bytes, size_t align) {
  if (!p) return;
  if (OnHeap(bytes, align)) {
    ::operator delete(p, std::align_val_t(std::max(align, alignof(std::max_align_t))));
    return;
  }
  const size_t lines = LinesOf(bytes);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  *static_cast<void**>(p) = pool.free[lines];
  pool.free[lines] = p;
}

}  // namespace platform::gpu
