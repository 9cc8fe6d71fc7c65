#pragma once
// The registered fonts of one family, and the choice among them by size and boldness.
#include <map>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Xml.h"
#include "platform/gpu/BitmapFont.h"

namespace SDK::TEXT {

class QFont {
 public:
  // An empty family; with both a picture and a description it adds that pair at once.
  explicit QFont(std::string aName, platform::SRef<platform::Bitmap> aPic = nullptr, platform::XmlDoc aXML = nullptr);

  // Registers a font and returns its name: aCustomName, else base + "_" + size + "_" + bold.
  // Earlier choices of the family are forgotten, so the new font can be chosen.
  std::string RegisterFont(const std::string& aBaseName, int aSize, bool aBold, const std::string& aCustomName);
  // Stores the bitmap font at the first registration of that name.
  void SaveBitmapFont(const platform::SRef<platform::gpu::BitmapFont>& aBitmapFont, const std::string& aCustomName);
  // Registers a loaded pair and queues it for the next union.
  void AddFont(const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML);
  std::string GetName(int aSize, bool aBold);
  platform::SRef<platform::gpu::BitmapFont> GetBitmapFont(const std::string& aCustomName) const;

  std::string _name;
  std::vector<std::string> _register_;
  std::vector<platform::SRef<platform::gpu::BitmapFont>> _bf_;
  std::vector<int> _size_;
  std::vector<bool> _bold_;
  std::map<std::string, std::string> _cache;
};

// "true" or "false".
inline std::string BoolText(bool b) { return b ? "true" : "false"; }

}  // namespace SDK::TEXT
