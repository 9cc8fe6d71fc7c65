/*
 * Builds archives, pictures and index text in memory, so that asset tests need no files on disk.
 * The archive is written through libzip into a growable buffer source, then read back out of that
 * same source as bytes.
 */
#include "ZipFixture.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Bitmap.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace testing_support {

SDK::LOADER::Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buf = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* z = zip_open_from_source(buf, ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip fixture");
  // zip_close gives up the archive's own reference to the source; this extra one keeps the buffer
  // alive for reading back, and zip_source_free drops it at the end.
  zip_source_keep(buf);
  for (auto& [name, content] : files) {
    // libzip reads the data only at zip_close and then frees it with free(), hence a malloc copy;
    // the extra byte keeps an empty file's allocation from being of size zero.
    auto* copy = static_cast<char*>(malloc(content.size() + 1));
    memcpy(copy, content.data(), content.size());
    zip_source_t* s = zip_source_buffer(z, copy, content.size(), 1);
    zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
  }
  zip_close(z);
  zip_source_open(buf);
  // The size is known only after closing, so it is measured by seeking to the end, then the source
  // is rewound for the read.
  zip_source_seek(buf, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(buf);
  zip_source_seek(buf, 0, SEEK_SET);
  auto out = std::make_shared<std::vector<uint8_t>>(size_t(size));
  zip_source_read(buf, out->data(), zip_uint64_t(size));
  zip_source_close(buf);
  zip_source_free(buf);
  zip_error_fini(&err);
  return out;
}

std::string Svg(double w, double h, const std::string& color) {
  // std::to_string writes six decimals, so a width of 10 appears as 10.000000.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
         color + "\"/></svg>";
}

std::string Png(int w, int h, uint32_t argb) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  // Reorders ARGB into the RGBA bytes the PNG writer expects: 0x80FF0000 becomes FF 00 00 80.
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = uint8_t(argb >> 16);
    px[i + 1] = uint8_t(argb >> 8);
    px[i + 2] = uint8_t(argb);
    px[i + 3] = uint8_t(argb >> 24);
  }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::string LibraryXml(const std::vector<std::tuple<std::string, std::string, std::string>>& items) {
  std::string s = "<library>";
  for (auto& [id, kind, file] : items) s += "<entry id=\"" + id + "\" kind=\"" + kind + "\" file=\"" + file + "\"/>";
  return s + "</library>";
}

void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A null pointer gives an empty string, the same as an empty buffer.
std::string ToText(const SDK::LOADER::Bytes& b) { return b ? std::string(b->begin(), b->end()) : std::string(); }

}  // namespace testing_support
