/*
 * Maps anonymous memory in whole 2 MB steps: 1 byte takes 2097152.
 */
#include "platform/HugePages.h"

#include <sys/mman.h>

namespace platform {

void* MapHugePages(size_t bytes, size_t& mapped) {
  const size_t len = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  // Only advice: if the kernel declines, the mapping still works with small pages.
  madvise(p, len, MADV_HUGEPAGE);
  mapped = len;
  return p;
}

void UnmapHugePages(void* p, size_t mapped) { munmap(p, mapped); }

}  // namespace platform
