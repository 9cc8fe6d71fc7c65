#pragma once
// Small asset-library fixtures made in memory: zip archives, SVG drawings and PNG pictures.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SDK/LOADER/SAssetLibrary.h"

namespace testing_support {

// A zip archive of the files in order (name, content).
SDK::LOADER::Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& files);
// A drawing of w x h units filled with one colour ("#rrggbb").
std::string Svg(double w, double h, const std::string& color = "#ff0000");
// A PNG of w x h pixels of one straight-alpha colour.
std::string Png(int w, int h, uint32_t argb);
// A library.xml over (id, kind, file) entries.
std::string LibraryXml(const std::vector<std::tuple<std::string, std::string, std::string>>& items);
// Writes a file under a folder, making folders on the way.
void WriteFile(const std::string& path, const std::string& content);
std::string ToText(const SDK::LOADER::Bytes& b);

}  // namespace testing_support
