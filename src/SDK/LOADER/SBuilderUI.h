#pragma once
// Builds a window's UI layout into the window: images, groups, image buttons, text fields and
// frame animations; stores objects with an id in the window's fields of that name. Also tells
// which images a layout item needs, for atlas packing.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SDK/LOADER/QResInfo.h"
#include "SDK/UTIL/SObjectUtils.h"
#include "platform/Object.h"
#include "platform/Xml.h"

namespace SDK::CORE {
class SWindow;
class SSprite;
}  // namespace SDK::CORE

namespace SDK::LOADER {

class SBuilderUI {
 public:
  inline static const std::string TYPE_IMAGE = "image";
  inline static const std::string TYPE_SPRITE = "sprite";
  inline static const std::string TYPE_BUTTON = "button";
  inline static const std::string TYPE_TEXTFIELD = "textfield";
  inline static const std::string TYPE_MOVIE = "movie";

  // How deep items may nest in a layout, the top items counting 1: the depth a JSON document
  // may nest to. Deeper items are neither built nor collected (an error is logged), so that
  // no walk over a layout, nor the display tree it makes, reaches the end of the stack.
  static constexpr int MAX_DEPTH = SDK::UTIL::SObjectUtils::JSON_MAX_DEPTH;

  SBuilderUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI);
  static void BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI);
  // The images a top item needs, its groups' items included, in document order.
  static std::vector<QResInfo> CollectResource(const pugi::xml_node& aItem);

  // A maker of one item type: the built object, or null when it cannot be made.
  using Maker = std::function<platform::SRef<platform::Object>(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem)>;
  static std::map<std::string, Maker>& Makers();

  static int ConvertAlign(const std::string& aAlign);
  static int ConvertTextfieldType(const std::string& aMode);

 private:
  void MakeUI(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aNode, SDK::CORE::SSprite& aParent, bool aTop,
              int aDepth = 1);
  bool iDeepLogged = false;
  static platform::SRef<platform::Object> MakeImage(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem);
  static platform::SRef<platform::Object> MakeButton(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem);
  static platform::SRef<platform::Object> MakeTextField(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem);
  static platform::SRef<platform::Object> MakeMovie(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem);
};

}  // namespace SDK::LOADER
