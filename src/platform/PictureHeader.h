#pragma once
// The format and size of a picture file, read from its first bytes without decoding it.
#include <cstddef>

namespace platform {

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0, height = 0;
};

// Unknown when the bytes are neither a PNG nor a JPEG with a readable size.
PictureHeader ReadPictureHeader(const void* data, size_t size);

}  // namespace platform
