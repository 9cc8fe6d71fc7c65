#pragma once
// Class-wide tween engine: moves one numeric property of an object along a sampled easing
// table, one tick per rendered frame (or per fixed step of clock time).
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace platform::classic {
class Node;
}
namespace SDK::CORE {
class IDisplay;
}

namespace SDK::ANIMATORS {

class ITweenProperties;

class STween {
 public:
  // An easing table. Tweens keep a pointer to the caller's table, never a copy, so the table
  // must outlive its tweens (the named tables are static).
  using Table = std::vector<double>;

  // A start or completion callback. It takes either no argument or the tween's param; a
  // one-argument callback gets a none value when the tween has no param, a no-argument one
  // ignores the param.
  class Callback {
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class R, class... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

   public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && !std::is_same_v<D, std::nullptr_t>>>
    Callback(F&& f) {
      if constexpr (std::is_pointer_v<D> || IsStdFunction<D>::value)
        if (!f) return;  // a null pointer or an empty function is no callback
      if constexpr (std::is_invocable_v<D&, const platform::SValue&>) {
        iFn = std::forward<F>(f);
      } else {
        static_assert(std::is_invocable_v<D&>, "a tween callback takes no argument or one SValue");
        iFn = [g = D(std::forward<F>(f))](const platform::SValue&) mutable { g(); };
      }
    }
    explicit operator bool() const { return static_cast<bool>(iFn); }
    void operator()(const platform::SValue& param) const {
      if (iFn) iFn(param);
    }

   private:
    std::function<void(const platform::SValue&)> iFn;
  };

  static constexpr int ANIMATE_BY_RENDER = 0;
  static constexpr int ANIMATE_BY_TIMER = 1;

  // Ticks per second; set by Initialize from the stage.
  static inline double FPS = 60;
  static inline bool isInit = false;

  // Adds a tween. A null object gets a holder of its own, so the tween only times its
  // callbacks. The target is held weakly: once it is gone or released the tween writes
  // nothing but still runs its callbacks when it starts and ends.
  static void Tween(const platform::SRef<platform::Object>& aObject, const std::string& aProperty, double aEndValue,
                    double aTime, const Table& aTransit, Callback aFuncEnd = {}, double aDelay = 0,
                    Callback aFuncBegin = {}, platform::SValue aParam = {}, platform::SValue aID = {});
  // A temporary table would dangle.
  static void Tween(const platform::SRef<platform::Object>&, const std::string&, double, double, Table&&,
                    Callback = {}, double = 0, Callback = {}, platform::SValue = {}, platform::SValue = {}) = delete;

  // Creates the per-frame source; reads the frame rate when `d` is on a stage. Always true.
  static bool Initialize(platform::classic::Node* d);

  static void StopTween(const platform::SRef<platform::Object>& aObject);
  static void StopTweenByID(const platform::SValue& aID);
  static void StopTweenAll();

  static void EndTweenByObject(const platform::SRef<platform::Object>& a_object, bool a_call_func = true);
  static void EndTweenByID(const platform::SValue& aID, bool a_call_func = true);
  static void EndTweenAll(bool a_call_func = true);

  static std::vector<double> CalcTween(const Table& aTransit, double aStartValue, double aEndValue, double aTime);

  static void PauseTweenByObject(const platform::SRef<platform::Object>& a_object);
  static void ResumeTweenByObject(const platform::SRef<platform::Object>& a_object);
  static void PauseTweenByClass(const platform::ClassInfo& a_class);
  static void ResumeTweenByClass(const platform::ClassInfo& a_class);
  static void PauseTweenByID(const platform::SValue& aID);
  static void ResumeTweenByID(const platform::SValue& aID);

  static double IsTimeTweenByClass(const platform::ClassInfo& a_class);
  static bool IsAnyTween(const platform::SRef<platform::Object>& a_object = nullptr);
  static bool IsAnyTweenByID(const platform::SValue& aID);

  static void PauseTweenAll();
  static void ResumeTweenAll();

  static void ANIMATION_TYPE(int aType);

  // Running tweens in order, for inspection.
  static const std::vector<platform::SRef<STween>>& ListTween();
  // Whether a tick handler is attached to the per-frame source.
  static bool IsSubscribed();
  // Back to the initial class-wide state, dropping every tween silently. Tests only.
  static void ResetForTests();

  // Per-tween state.
  platform::SWeak<platform::Object> iObjectHash;
  SDK::CORE::IDisplay* iObjectDisplay = nullptr;  // valid only while iObjectHash is alive
  std::string iProperty;
  double iStartValue = 0;
  double iEndValue = 0;
  double iTargetValue = 0;
  const Table* iTransit = nullptr;
  Callback iFuncBegin;
  Callback iFuncEnd;
  platform::SValue iParam;
  bool isComplete = false;
  platform::SValue iID;
  double iSpeed = 0;
  double iScale = 0;
  double iTimer = 0;
  int iNumFrame = 0;
  bool iPause = false;
  bool flag_started = false;

  void CalcStartValue();
  void CallBegin();
  void CallComplete();

 private:
  friend struct TweenFrames;
  STween() = default;

  platform::SRef<platform::Object> LiveTarget() const;
  bool Read(double& out) const;
  void Write(double v) const;
  double ValueAt(double position) const;

  static void Tick();
  static void OnTimerFrame();
  static void Subscribe();
  static void Unsubscribe();
  static void Unlist(const platform::SRef<STween>& t, std::size_t hint);
  static void StopWhere(const std::function<bool(const STween&)>& match);
  static void EndWhere(const std::function<bool(const STween&)>& match, bool callFunc);
  static void PauseWhere(const std::function<bool(const STween&)>& match, bool pause);

  platform::SRef<platform::Object> iHolder;  // kept alive only for a null target
  ITweenProperties* iObjectProps = nullptr;  // valid only while iObjectHash is alive
  const platform::ClassInfo* iClass = nullptr;
  bool iListed = false;
};

}  // namespace SDK::ANIMATORS
