#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PictureHeader.h"
#include "platform/sdl/Screenshot.h"

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;
using Uint8 = unsigned char;

Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 255);
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  b.resize(b.size() + 1000, 0x5A);  // the rest of a file that would be large to decode
  return b;
}

Bytes JpegHeader(int w, int h) {
  return {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F',                     // SOI, a short APP0
          0xFF, 0xC0, 0, 11, 8, Uint8(h >> 8), Uint8(h), Uint8(w >> 8), Uint8(w), 1, 1, 0x11, 0};
}

}  // namespace

TEST(PictureHeader, FormatAndSizeComeFromTheFirstBytes) {
  // A minimal GIF: the library could decode it, but it is no format of ours.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
               0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
  Bytes truncated = PngHeader(1, 1);
  truncated.resize(20);
  struct Case {
    const char* what;
    Bytes bytes;
    PictureFormat format;
    int w, h;
  } cases[] = {
      {"png", PngHeader(640, 480), PictureFormat::Png, 640, 480},
      {"jpeg", JpegHeader(300, 200), PictureFormat::Jpeg, 300, 200},
      {"gif", gif, PictureFormat::Unknown, 0, 0},
      {"truncated png", truncated, PictureFormat::Unknown, 0, 0},
      {"jpeg without a frame", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'}, PictureFormat::Unknown, 0, 0},
      {"png of width 0", PngHeader(0, 5), PictureFormat::Unknown, 0, 0},
      {"empty", Bytes{}, PictureFormat::Unknown, 0, 0},
  };
  for (const Case& c : cases) {
    PictureHeader h = ReadPictureHeader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(h.format, c.format) << c.what;
    EXPECT_EQ(h.width, c.w) << c.what;
    EXPECT_EQ(h.height, c.h) << c.what;
  }
  EXPECT_FALSE(Bitmap::LoadFromMemory(gif.data(), gif.size())) << "only PNG and JPEG are read";
}

TEST(PictureHeader, OversizedPicturesAreRefusedBeforeDecodingAndRealOnesLoad) {
  for (const Bytes& b : {PngHeader(12000, 12000), JpegHeader(20000, 100)})
    EXPECT_FALSE(Bitmap::LoadFromMemory(b.data(), b.size()));
  Bytes broken = PngHeader(4, 4);
  EXPECT_FALSE(Bitmap::LoadFromMemory(broken.data(), broken.size())) << "header fine, data broken";

  auto bmp = Bitmap::Make(3, 2, true, 0x80FF0000);
  std::string path = ::testing::TempDir() + "picture_test.png";
  ASSERT_TRUE(sdl::SaveBitmapPng(*bmp, path));
  auto back = Bitmap::Load(path);
  std::remove(path.c_str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->getPixel32(1, 1) >> 24, 0x80u);
  EXPECT_FALSE(Bitmap::Load(::testing::TempDir() + "no such picture.png"));
}
