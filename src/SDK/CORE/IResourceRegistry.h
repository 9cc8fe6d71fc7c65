#pragma once
// What the framework core needs of the resource layer. The resource registry implements it;
// the core includes nothing of the loader, so the UI builder (which makes controls) can sit
// above the core without a cycle.
#include <functional>
#include <string>

#include "platform/Xml.h"

namespace SDK::CORE {

class SWindow;

class IResourceRegistry {
 public:
  struct Sizes {
    int appWidth = 0, appHeight = 0;      // design size
    double resWidth = 0, resHeight = 0;   // the art's design size
    double scale = 1;                     // pixels per design unit now
  };

  virtual ~IResourceRegistry() = default;

  // Creates the one registry; throws when one exists. Defined by the resource layer.
  static void Initialize(const Sizes& aSizes);
  static IResourceRegistry* instance() { return sCurrent; }

  virtual void SetScale(double aScale) = 0;
  virtual void ClearResource() = 0;
  virtual void MemmoryCurrentResource(const std::string& aResID) = 0;
  virtual void LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                                const std::function<void()>& aFuncError, SWindow* aWnd) = 0;
  virtual void BuildUI(SWindow* aWnd, const platform::XmlDoc& aUI) = 0;

 protected:
  static IResourceRegistry* sCurrent;
};

}  // namespace SDK::CORE
