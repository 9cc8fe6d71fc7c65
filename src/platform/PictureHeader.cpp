#include "platform/PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
int Be16(const unsigned char* p) { return p[0] << 8 | p[1]; }

PictureHeader Png(const unsigned char* p, size_t size) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return {};
  uint32_t w = Be32(p + 16), h = Be32(p + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return {};
  return {PictureFormat::Png, int(w), int(h)};
}

PictureHeader Jpeg(const unsigned char* p, size_t size) {
  // Walk the marker segments up to the first frame header (SOF0..SOF15 but DHT, JPG, DAC).
  size_t i = 2;
  while (i + 4 <= size) {
    if (p[i] != 0xFF) return {};
    unsigned char marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;  // fill byte
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;  // markers without a length
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // image end or scan data before any frame
    size_t len = size_t(Be16(p + i + 2));
    if (len < 2) return {};
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > size || len < 7) return {};
      int h = Be16(p + i + 5), w = Be16(p + i + 7);
      if (w == 0 || h == 0) return {};
      return {PictureFormat::Jpeg, w, h};
    }
    i += 2 + len;
  }
  return {};
}

}  // namespace

PictureHeader ReadPictureHeader(const void* data, size_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!p) return {};
  if (size >= 8 && std::memcmp(p, PNG_SIGNATURE, 8) == 0) return Png(p, size);
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return Jpeg(p, size);
  return {};
}

}  // namespace platform
