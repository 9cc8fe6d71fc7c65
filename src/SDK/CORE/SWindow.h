#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/CORE/SSprite.h"
#include "platform/Xml.h"

namespace SDK::CORE {

// Base of every screen: a container in design units with a life cycle of loading its
// resource set, an optional delay, building its UI, Init, activation and dimming, closing.
// Window classes declare themselves with S_CLASS_FACTORY so that they can be opened by
// descriptor; a class that takes arguments has a constructor taking `const SParams&`.
class SWindow : public SSprite {
  S_CLASS(SWindow, SSprite, "SDK.CORE")

  static double BLOCKER_ALPHA;
  static uint32_t BLOCKER_COLOR;

  explicit SWindow(bool aIsAnimate = false, bool aIsModal = true);

  virtual void StartLoadingResource(int aDelayInit);
  virtual void Close();
  void CloseAndOpen(const platform::ClassInfo& aWndClass, platform::SParams aP = {}, int aDelayInit = 0);
  void CloseAllAndOpen(const platform::ClassInfo& aWndClass, platform::SParams aP = {}, int aDelayInit = 0);
  virtual bool _active() const { return iActive; }
  virtual void _active(bool v);
  bool _modal() const { return iIsModal; }
  std::string getID() const { return iID; }
  void _resID(const std::string& id) { iResID = id; }
  const std::string& _resID();
  virtual void OnResize();
  platform::gpu::DisplayObject* addChild(const platform::SRef<platform::gpu::DisplayObject>& child) override;
  bool isInit() const { return iIsInit; }
  void SaveUI(platform::XmlDoc aUI) { iUI_XML = std::move(aUI); }
  void EditItemUI(const std::string& aItemID, const pugi::xml_node& aItemInfo);
  void DeleteItemUI(const std::string& aItemID);
  // Null when no edit (deletion) was recorded.
  const std::map<std::string, platform::XmlDoc>* listUiEdit() const { return iListUiEdit.get(); }
  const std::vector<std::string>* listUiDelete() const { return iListUiDelete.get(); }
  void Free() override;
  // Stores a built layout object in the window's field named `aID`; false when the window has
  // no such field or the field cannot hold that kind of object.
  bool BindUIField(const std::string& aID, const platform::SRef<platform::Object>& aObject);

  // For tests only: restarts the window numbering.
  static void ResetForTests() { NUM_WINDOW = 0; }

 protected:
  void Construct() override;
  virtual void OnLoadingResourceError();
  virtual void Init() {}
  virtual void EndAnimOpenWindow();
  virtual void MakeUI();
  // Declares a field that layout items with this id fill (call it in the constructor).
  template <class T>
  void UIField(const std::string& aName, platform::SRef<T>& aField) {
    iUIFields[aName] = [&aField](const platform::SRef<platform::Object>& o) {
      auto t = std::dynamic_pointer_cast<T>(o);
      if (!t) return false;
      aField = std::move(t);
      return true;
    };
  }

  platform::SRef<SSprite> iBlocker;
  bool flag_animate;

 private:
  static int NUM_WINDOW;
  static constexpr double TIME_ANIM = 0.25;

  void OnLoadingResourceComplete();
  void StartWaitInitWindow();
  void StartInitWindow();
  void OnAddedToStage();
  void EndAnimCloseWindow();
  void StartClose(const platform::ClassInfo& aWndClass, platform::SParams aP, int aDelayInit, bool all);
  void MakeBlocker(double aAlpha);
  void removeBlocker();
  void AlignBlocker();
  bool blockerAttached() const;

  bool iActive = true;
  std::string iID;
  const platform::ClassInfo* iOpenWndClass = nullptr;
  platform::SParams iOpenWndParam;
  int iOpenWndDelay = 0;
  bool state_close_all = false;
  bool iClosing = false;  // a close-and-open is under way
  std::string iResID;
  int iTimeCreate;
  int iTimeDelayInit = 0;
  int iID_func_init_window = -1;
  bool iIsInit = false;
  platform::XmlDoc iUI_XML;
  bool iIsModal;
  std::unique_ptr<std::map<std::string, platform::XmlDoc>> iListUiEdit;
  std::unique_ptr<std::vector<std::string>> iListUiDelete;
  std::map<std::string, std::function<bool(const platform::SRef<platform::Object>&)>> iUIFields;
};

}  // namespace SDK::CORE
