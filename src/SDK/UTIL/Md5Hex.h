#pragma once
// The MD5 digest of some bytes in lower-case hexadecimal, as the caches name what they keep.
#include <cstddef>
#include <string>

namespace SDK::UTIL {

std::string Md5Hex(const void* data, size_t size);
inline std::string Md5Hex(const std::string& s) { return Md5Hex(s.data(), s.size()); }

}  // namespace SDK::UTIL
