#pragma once
// Where the data tests find the project's source files.
#include <cstdlib>
#include <string>

namespace content {

inline std::string sourceDir() {
  const char* dir = std::getenv("TOLVARAN_SOURCE_DIR");
  return dir && *dir ? std::string(dir) + "/" : std::string();
}

inline std::string sourcePath(const std::string& rel) { return sourceDir() + rel; }

// Number of samples an OGG Vorbis file decodes to; 0 when it does not decode.
long decodedSamples(const std::string& path);

}  // namespace content
