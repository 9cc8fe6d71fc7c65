// Picture files become bitmaps. Only the formats the system ships (PNG, JPEG) are read, and
// their size is taken from the header before anything is decoded, so that a small file cannot
// make a huge picture. Both decoders write straight into the bitmap's own storage, which is
// then premultiplied in place: a picture costs its bitmap and a few rows, never a second copy.
#include <png.h>

#include <csetjmp>
#include <cstdio>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

#include <vector>

#include "platform/Bitmap.h"
#include "platform/PictureHeader.h"

namespace platform {

namespace {

// Bytes libjpeg may keep for itself (a progressive picture keeps all its coefficients), and
// scans it may read: past either the picture is refused rather than decoded slowly.
constexpr long kJpegMemory = 128L << 20;
constexpr int kJpegScans = 100;

bool DecodePng(const void* data, size_t size, Bitmap& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return false;
  bool ok = int(img.width) == out.width() && int(img.height) == out.height();
  img.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: the bitmap's 0xAARRGGBB words
  ok = ok && png_image_finish_read(&img, nullptr, out.data(), png_int_32(out.width() * 4), nullptr);
  png_image_free(&img);
  return ok;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kJpegScans) c->err->error_exit(c);
}

// Only plain C objects live in this frame: the error exit jumps back into it.
bool DecodeJpeg(const void* data, size_t size, Bitmap& out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  err.mgr.output_message = [](j_common_ptr) {};
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kJpegMemory;
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (int(cinfo.image_width) != out.width() || int(cinfo.image_height) != out.height()) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.data() + size_t(cinfo.output_scanline) * size_t(out.width()));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

SRef<Bitmap> Bitmap::Load(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return LoadFromMemory(bytes.data(), bytes.size());
}

SRef<Bitmap> Bitmap::LoadFromMemory(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  PictureHeader h = ReadPictureHeader(data, size);
  if (h.format == PictureFormat::Unknown || h.width < 1 || h.height < 1 || h.width > MAX_SIDE || h.height > MAX_SIDE)
    return nullptr;
  auto bmp = Make(h.width, h.height, true, 0);
  if (!bmp) return nullptr;
  // The decoder must agree with the header it was let in by.
  bool ok = h.format == PictureFormat::Png ? DecodePng(data, size, *bmp) : DecodeJpeg(data, size, *bmp);
  if (!ok) return nullptr;
  uint32_t* p = bmp->data();
  for (size_t i = 0, n = size_t(h.width) * size_t(h.height); i < n; ++i)
    if ((p[i] >> 24) != 255) p[i] = Premultiply(p[i]);
  bmp->touch();
  return bmp;
}

}  // namespace platform
