#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace SDK::DEBUG {

// The system's logging facade. It is silent: lines are accepted and dropped. Tests can
// attach a sink to observe what is logged; nothing in the product does.
class SLoger {
 public:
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
  static void HideClearButton() {}
  static void HideCloseButton() {}
  static void ShowConsole() {}
  static bool visible() { return false; }

  // Seam for tests only.
  static void SetSinkForTests(Sink sink);

 private:
  static void Emit(Channel c, const std::string& msg, bool panel);
  static Sink sSink;
};

// Short on-screen debug messages; silent in this system.
class SDebugMessage {
 public:
  static void ShowMessage(const std::string&, double) {}
};

}  // namespace SDK::DEBUG
