#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/classic/Node.h"

namespace platform::classic {
class TextView;
}

namespace SDK::DEBUG {

class SSimpleButton;

// The system's logging facade. It is silent: lines are accepted and dropped. Tests can
// attach a sink to observe what is logged; in the product only the command line's --log does.
// Its one instance, which nothing in the system makes, is the on-screen log console.
class SLoger : public platform::classic::Container {
  S_CLASS(SLoger, platform::classic::Container, "SDK.DEBUG")

  enum class Channel { Log, Game, Sfs, Warning, Error, DebugPanel };
  using Sink = std::function<void(Channel, const std::string&, bool isDebugPanel)>;

  static bool TRACE_PAUSE;

  static void LOG(const std::string& msg, bool isDebugPanel = false);
  static void GAME(const std::string& msg, bool isDebugPanel = false);
  static void SFS(const std::string& msg, bool isDebugPanel = false);
  static void WARNING(const std::string& msg, bool isDebugPanel = true);
  static void ERROR(const std::string& msg, bool isDebugPanel = true);
  static void DebugPanel(const std::string& msg);

  // Text form of a value for a log line; the facade keeps none.
  template <class T>
  static std::string Parse(const T&, const std::string& indent = "  ", bool first = true) {
    (void)indent;
    (void)first;
    return {};
  }

  static void Initialize() {}
  static void version(const std::string&) {}
  static std::string currentDate();
  static std::string currentTime();
  static std::string FormatDate(const std::tm& t);
  static std::string FormatTime(const std::tm& t, int milliseconds);
  // Console operations; nothing happens, and visible is false, while no console exists.
  static void HideClearButton();
  static void HideCloseButton();
  static void ShowConsole();
  static bool visible();

  // Where the lines go; none by default.
  static void SetSink(Sink sink);
  static void SetSinkForTests(Sink sink) { SetSink(std::move(sink)); }

  // The console, or none.
  static platform::SRef<SLoger> sInstance;
  // Makes the console with the design size and keeps it in sInstance; throws when one exists.
  static platform::SRef<SLoger> CreateConsole(double aWidth, double aHeight);
  // "log_<year>-<month>-<day>_<second of the day>.txt", zero-padded.
  static std::string LogFileName(const std::tm& t);

  SLoger(double aWidth, double aHeight);

  std::string iLogMessage, iLogVisible, iLogPause;
  bool isPause() const { return iIsPause; }
  bool isMouseScroll() const { return iIsMouseScroll; }
  const platform::SRef<platform::classic::TextView>& textField() const { return iTextField; }
  const platform::SRef<platform::classic::Node>& scroller() const { return iScroller; }
  SSimpleButton* button(const std::string& caption) const;
  double scrollMinY() const { return iScrolMinY; }
  double scrollMaxY() const { return iScrolMaxY; }

  // Forgets the console; tests only.
  static void ResetForTests();

 protected:
  void Construct() override;

 private:
  static void Emit(Channel c, const std::string& msg, bool panel);
  static Sink sSink;

  void Toggle();
  void SetPause(bool v);
  void Save();
  void OnButton(const platform::SValue& who);
  void Layout();
  void DrawThumb();
  void FollowText();
  void EndThumbDrag();
  void MoveThumb(double stageY);

  double iWidth, iHeight;
  bool iVisible = false, iIsPause = false, iIsMouseScroll = false;
  platform::SRef<platform::classic::Container> iHolder;
  platform::SRef<platform::classic::Node> iBlocker, iScroller;
  platform::SRef<platform::classic::TextView> iTextField;
  platform::SRef<SSimpleButton> btnLog, btnHide, btnClear, btnCopy, btnPause, btnResume, btnSave;
  double iScrolMinY = 0, iScrolMaxY = 0;
  platform::ListenerId iKeyDown = 0, iResize = 0, iPress = 0, iDragMove = 0, iDragUp = 0;
};

// Short on-screen debug messages; silent in this system.
class SDebugMessage {
 public:
  static void ShowMessage(const std::string&, double) {}
};

}  // namespace SDK::DEBUG
