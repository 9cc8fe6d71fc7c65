/*
 * Keeps the fonts registered for one family and picks the one nearest to a wanted size and
 * boldness. Registration fills four parallel vectors, so one index means the same font in all of
 * them, and its bitmap font stays null until it is saved under its name. Choices are cached per
 * size and boldness until the next registration.
 */
#include "SDK/TEXT/QFont.h"

#include <cstdlib>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/TEXT/SFontManager.h"

namespace SDK::TEXT {

using DEBUG::SLoger;

QFont::QFont(std::string aName, platform::SRef<platform::Bitmap> aPic, platform::XmlDoc aXML)
    : _name(std::move(aName)) {
  if (aPic && aXML) AddFont(aPic, aXML);
}

std::string QFont::RegisterFont(const std::string& aBaseName, int aSize, bool aBold, const std::string& aCustomName) {
  std::string name = aCustomName.empty() ? aBaseName + "_" + std::to_string(aSize) + "_" + BoolText(aBold) : aCustomName;
  _size_.push_back(aSize);
  _bold_.push_back(aBold);
  _register_.push_back(name);
  _bf_.push_back(nullptr);
  _cache.clear();
  return name;
}

void QFont::SaveBitmapFont(const platform::SRef<platform::gpu::BitmapFont>& aBitmapFont, const std::string& aCustomName) {
  for (size_t i = 0; i < _register_.size(); ++i)
    if (_register_[i] == aCustomName) {
      _bf_[i] = aBitmapFont;
      return;
    }
}

void QFont::AddFont(const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML) {
  int size = 0;
  if (aXML) {
    auto v = platform::NumberAttribute(aXML->child("font").child("info"), "size");
    if (v) size = int(*v);
  }
  // A loaded font is registered as not bold, so size 24 in family "Title" becomes
  // "Title_24_false"; without a readable size attribute it counts as size 0.
  std::string name = RegisterFont(_name, size, false, "");
  SFontManager::instance().RegisterBitmapFont(DynamicInfo(aPic, aXML, name), this);
  SLoger::LOG("SFontManager::QFont -> add font [" + name + "]");
}

std::string QFont::GetName(int aSize, bool aBold) {
  const std::string key = std::to_string(aSize) + "_" + BoolText(aBold);
  if (auto it = _cache.find(key); it != _cache.end()) return it->second;
  if (_register_.empty()) return _name;
  std::string answer = _register_.front();
  if (_register_.size() > 1) {
    // Nearest size of the asked boldness, else of all; the first registered on a tie.
    auto nearest = [&](bool anyBold) {
      int best = -1;
      for (size_t i = 0; i < _size_.size(); ++i) {
        if (!anyBold && _bold_[i] != aBold) continue;
        if (best < 0 || std::abs(_size_[i] - aSize) < std::abs(_size_[size_t(best)] - aSize)) best = int(i);
      }
      return best;
    };
    // Boldness counts before size: asking for 20 bold among 12 bold and 20 plain gives 12 bold.
    // The second pass runs only when nothing has that boldness, and it finds an index because the
    // list is not empty here.
    int i = nearest(false);
    if (i < 0) i = nearest(true);
    answer = _register_[size_t(i)];
  }
  _cache[key] = answer;
  return answer;
}

platform::SRef<platform::gpu::BitmapFont> QFont::GetBitmapFont(const std::string& aCustomName) const {
  for (size_t i = 0; i < _register_.size(); ++i)
    if (_register_[i] == aCustomName) return _bf_[i];
  return nullptr;
}

}  // namespace SDK::TEXT
