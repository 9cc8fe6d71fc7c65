#pragma once
// Anonymous memory in whole 2 MB huge pages, for data that is walked often and widely (large
// bitmaps, the display objects of a scene): one TLB entry covers what 512 small pages would.
#include <cstddef>

namespace platform {

constexpr size_t HUGE_PAGE = size_t(2) << 20;

// Maps at least `bytes` bytes (zeroed), rounded up to whole huge pages, which the kernel then
// places on a huge-page boundary; `mapped` gets the length. Null when the mapping fails.
void* MapHugePages(size_t bytes, size_t& mapped);
void UnmapHugePages(void* p, size_t mapped);

}  // namespace platform
