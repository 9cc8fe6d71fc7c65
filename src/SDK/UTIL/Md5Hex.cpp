/*
 * Hashes a byte range with OpenSSL and writes two digits per byte, high half first; a failed
 * digest gives an empty string.
 */
#include "SDK/UTIL/Md5Hex.h"

#include <openssl/evp.h>

namespace SDK::UTIL {

std::string Md5Hex(const void* data, size_t size) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(data, size, md, &n, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (unsigned i = 0; i < n; ++i) s += {hex[md[i] >> 4], hex[md[i] & 15]};
  return s;
}

}  // namespace SDK::UTIL
