// Picture decoding on arbitrary bytes: never crashes, never makes a picture larger than the
// limit, and whatever it decodes has the size its header gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Bitmap.h"
#include "platform/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::PictureHeader h = platform::ReadPictureHeader(data, size);
  auto bmp = platform::Bitmap::LoadFromMemory(data, size);
  if (!bmp) return 0;
  if (h.format == platform::PictureFormat::Unknown || bmp->width() != h.width || bmp->height() != h.height ||
      bmp->width() > platform::Bitmap::MAX_SIDE || bmp->height() > platform::Bitmap::MAX_SIDE)
    std::abort();
  return 0;
}
