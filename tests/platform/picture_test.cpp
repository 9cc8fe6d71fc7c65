/*
 * Checks how picture files are recognised, refused and decoded. Headers built by hand go to
 * ReadPictureHeader, which needs only the first bytes, and to Bitmap::LoadFromMemory, which must
 * refuse those with no usable data behind them. Whole files come from the stb writer or from
 * SaveBitmapPng and are read back pixel by pixel or by size and alpha.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PictureHeader.h"
#include "platform/sdl/Screenshot.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;
using Uint8 = unsigned char;

// The signature and an IHDR chunk of 13 bytes, with width and height stored high byte first: 640
// is written as 0, 0, 2, 128.
Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 255);
  // Depth 8, colour type 6 (RGBA), three zero method bytes, then four zeros where the checksum
  // goes. The header reader is expected to accept this as it is.
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  b.resize(b.size() + 1000, 0x5A);  // the rest of a file that would be large to decode
  return b;
}

// The frame segment holds the height before the width, two bytes each, so 300 is written as 1, 44
// and sides above 65535 do not fit.
Bytes JpegHeader(int w, int h) {
  return {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F',                     // SOI, a short APP0
          0xFF, 0xC0, 0, 11, 8, Uint8(h >> 8), Uint8(h), Uint8(w >> 8), Uint8(w), 1, 1, 0x11, 0};
}

// A picture file written by a second encoder, so that the decoder is not checked against itself.
Bytes Encode(const char* kind, int w, int h, int comp, const std::vector<Uint8>& pixels) {
  // The writer may hand over its output in several pieces, so the sink appends each one. It
  // captures nothing, as a plain function pointer is needed, and gets the vector through ctx.
  Bytes out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* b = static_cast<Bytes*>(ctx);
    b->insert(b->end(), static_cast<Uint8*>(data), static_cast<Uint8*>(data) + size);
  };
  // Any kind but jpg is written as PNG. Rows lie without gaps, hence a stride of w * comp.
  if (std::string(kind) == "jpg") stbi_write_jpg_to_func(sink, &out, w, h, comp, pixels.data(), 95);
  else stbi_write_png_to_func(sink, &out, w, h, comp, pixels.data(), w * comp);
  return out;
}

}  // namespace

TEST(PictureHeader, FormatAndSizeComeFromTheFirstBytes) {
  // A minimal GIF: the library could decode it, but it is no format of ours.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
               0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
  Bytes truncated = PngHeader(1, 1);
  // 8 bytes of signature, 8 of chunk length and type and 4 of width: the cut falls just before the
  // height.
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
    // For the empty case data() may be null, with a size of 0.
    PictureHeader h = ReadPictureHeader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(h.format, c.format) << c.what;
    EXPECT_EQ(h.width, c.w) << c.what;
    EXPECT_EQ(h.height, c.h) << c.what;
  }
  EXPECT_FALSE(Bitmap::LoadFromMemory(gif.data(), gif.size())) << "only PNG and JPEG are read";
}

TEST(PictureHeader, OversizedPicturesAreRefusedBeforeDecodingAndRealOnesLoad) {
  // The first is large in area, 144 million pixels; the second has only 2 million but is 20000
  // wide.
  for (const Bytes& b : {PngHeader(12000, 12000), JpegHeader(20000, 100)})
    EXPECT_FALSE(Bitmap::LoadFromMemory(b.data(), b.size()));
  Bytes broken = PngHeader(4, 4);
  EXPECT_FALSE(Bitmap::LoadFromMemory(broken.data(), broken.size())) << "header fine, data broken";

  auto bmp = Bitmap::Make(3, 2, true, 0x80FF0000);
  std::string path = ::testing::TempDir() + "picture_test.png";
  ASSERT_TRUE(sdl::SaveBitmapPng(*bmp, path));
  auto back = Bitmap::Load(path);
  // Removed before the assertion, so that a failed load leaves no file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->getPixel32(1, 1) >> 24, 0x80u);
  EXPECT_FALSE(Bitmap::Load(::testing::TempDir() + "no such picture.png"));
}

// Every layout a file may store its pixels in arrives as premultiplied 0xAARRGGBB words.
TEST(PictureDecoding, EveryPixelLayoutBecomesPremultipliedArgb) {
  struct Case {
    const char* what;
    const char* kind;
    int comp;
    std::vector<Uint8> pixel;  // one pixel, repeated over 8 x 4
    uint32_t want;             // straight alpha, as getPixel32 reads it
    // Allowed difference per channel: JPEG is lossy, and colour at alpha 128 is rounded when
    // premultiplied and turned back. At alpha 0 the grey of 200 is lost, so the expected word is
    // 0.
    int tolerance;
  } cases[] = {
      {"png rgba", "png", 4, {255, 0, 0, 128}, 0x80FF0000, 2},
      {"png rgb", "png", 3, {10, 200, 30}, 0xFF0AC81E, 0},
      {"png grey", "png", 1, {77}, 0xFF4D4D4D, 0},
      {"png grey alpha", "png", 2, {200, 0}, 0x00000000, 0},
      {"jpeg rgb", "jpg", 3, {10, 200, 30}, 0xFF0AC81E, 6},
      {"jpeg grey", "jpg", 1, {77}, 0xFF4D4D4D, 3},
  };
  for (const Case& c : cases) {
    std::vector<Uint8> pixels;
    // One flat colour, so JPEG has no edges to blur and the tolerance can stay small.
    for (int i = 0; i < 8 * 4; ++i) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
    Bytes file = Encode(c.kind, 8, 4, c.comp, pixels);
    auto bmp = Bitmap::LoadFromMemory(file.data(), file.size());
    ASSERT_TRUE(bmp) << c.what;
    EXPECT_EQ(bmp->width(), 8) << c.what;
    EXPECT_EQ(bmp->height(), 4) << c.what;
    uint32_t got = bmp->getPixel32(5, 3);
    for (int shift : {24, 16, 8, 0})
      EXPECT_NEAR(int((got >> shift) & 255), int((c.want >> shift) & 255), c.tolerance) << c.what << " shift " << shift;
    // Premultiplied storage: no channel above the alpha.
    uint32_t pm = bmp->pixelPM(5, 3);
    // Red is the channel compared: 255 at alpha 128 has to be stored as 128 or less.
    EXPECT_LE((pm >> 16) & 255, pm >> 24) << c.what;
  }

  // A picture cut short, or one whose data disagrees with its header, gives nothing.
  Bytes png = Encode("png", 8, 4, 3, std::vector<Uint8>(8 * 4 * 3, 9));
  Bytes jpg = Encode("jpg", 8, 4, 3, std::vector<Uint8>(8 * 4 * 3, 9));
  // Half the file still holds the signature and the size, so it is the pixel data that falls
  // short.
  Bytes cutPng(png.begin(), png.begin() + long(png.size() / 2));
  EXPECT_FALSE(Bitmap::LoadFromMemory(cutPng.data(), cutPng.size()));
  // Thirty bytes end before the frame segment, so not even the size is known.
  Bytes cutJpg(jpg.begin(), jpg.begin() + 30);
  EXPECT_FALSE(Bitmap::LoadFromMemory(cutJpg.data(), cutJpg.size()));
}
