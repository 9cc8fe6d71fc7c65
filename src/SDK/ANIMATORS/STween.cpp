#include "SDK/ANIMATORS/STween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "SDK/ANIMATORS/ITweenProperties.h"
#include "SDK/CORE/IDisplay.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/Platform.h"
#include "platform/classic/Node.h"

namespace SDK::ANIMATORS {

using platform::ClassInfo;
using platform::Object;
using platform::SRef;
using platform::SValue;
using platform::SWeak;

// The engine's own frame listener on the running platform.
struct TweenFrames : platform::FrameListener {
  enum { None, Render, Timer } mode = None;
  void OnEnterFrame() override;
};

namespace {

// What a null target tweens: a bag of named numbers.
class STweenHolder final : public Object, public ITweenProperties {
  S_CLASS(STweenHolder, Object, "SDK.ANIMATORS")

  bool GetTweenProperty(std::string_view name, double& out) const override {
    auto it = iValues.find(name);
    if (it == iValues.end()) return false;
    out = it->second;
    return true;
  }
  bool SetTweenProperty(std::string_view name, double value) override {
    auto it = iValues.find(name);
    if (it == iValues.end())
      iValues.emplace(std::string(name), value);
    else
      it->second = value;
    return true;
  }

 private:
  std::map<std::string, double, std::less<>> iValues;
};

// A walk over the list (a tick or an End call) steps or ends the tweens that were there when
// it began and those added by their callbacks, generation after generation, so that a chain
// of zero-time tweens completes in one walk. A completion that always adds a matching tween
// would never let the walk finish: past this many generations the walk stops with an error.
constexpr int kMaxWalkGeneration = 5000;

// Reports, once per walk, that a chain reached the cap.
void ReportEndlessChain(bool& reported) {
  if (reported) return;
  reported = true;
  SDK::DEBUG::SLoger::ERROR("STween: a chain of tweens went past " + std::to_string(kMaxWalkGeneration) +
                            " generations in one walk; the rest waits for the next");
}

struct Walk {
  std::unordered_map<const STween*, int> gen;  // absent: in the list when the walk began
  int current = 0;                             // generation of the tween being handled
  int GenOf(const STween* t) const {
    if (gen.empty()) return 0;
    auto it = gen.find(t);
    return it == gen.end() ? 0 : it->second;
  }
};
std::vector<Walk*> sWalks;

struct WalkScope {
  Walk w;
  WalkScope() { sWalks.push_back(&w); }
  ~WalkScope() { sWalks.pop_back(); }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;
};

int sAnimateType = STween::ANIMATE_BY_RENDER;
int dr = 0;
int sTimeRender = 0;
std::vector<SRef<STween>> sListTween;
SRef<TweenFrames> sSource;

int Clock() { return platform::Platform::Now(); }

double Speed(std::size_t n, double aTime) {
  // An infinite or NaN duration takes the time 0.
  return std::isfinite(aTime) && aTime > 0 ? double(n) / (STween::FPS * aTime) : double(n);
}

// Texts and numbers compare by value (an int equals the same real), objects by identity.
bool SameValue(const SValue& a, const SValue& b) {
  auto number = [](const SValue& v, double& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* d = std::get_if<double>(&v)) return out = *d, true;
    return false;
  };
  double x, y;
  if (number(a, x) && number(b, y)) return x == y;
  return a == b;
}

bool SameObject(const SWeak<Object>& w, const SRef<Object>& o) {
  // Owner comparison still identifies a target that is gone.
  return o && !w.owner_before(o) && !o.owner_before(w);
}

bool SameClass(const ClassInfo* a, const ClassInfo& b) {
  return a && (a == &b || a->QualifiedName() == b.QualifiedName());
}

}  // namespace

// ---- per tween ----

SRef<Object> STween::LiveTarget() const {
  SRef<Object> o = iObjectHash.lock();
  if (!o || o->IsReleased()) return nullptr;
  return o;
}

bool STween::Read(double& out) const {
  SRef<Object> keep = LiveTarget();
  if (!keep) return false;
  if (iObjectDisplay && iObjectDisplay->GetByName(iProperty, out)) return true;
  if (iObjectProps && iObjectProps->GetTweenProperty(iProperty, out)) return true;
  out = 0;
  return true;
}

void STween::Write(double v) const {
  SRef<Object> keep = LiveTarget();
  if (!keep) return;
  if (iObjectDisplay && iObjectDisplay->SetByName(iProperty, v)) return;
  if (iObjectProps) iObjectProps->SetTweenProperty(iProperty, v);
}

double STween::ValueAt(double position) const {
  const Table& t = *iTransit;
  double i = std::floor(position);
  auto k = static_cast<std::size_t>(i);
  return iStartValue + (t[k] + (t[k + 1] - t[k]) * (position - i)) * iScale;
}

void STween::CalcStartValue() {
  double v;
  if (!Read(v)) return;  // nothing will be written, keep what was computed before
  iStartValue = v;
  iScale = iTargetValue - iStartValue;
  // An empty table has no last sample: the tween jumps to the target.
  iEndValue = iTransit->empty() ? iTargetValue : iStartValue + iScale * iTransit->back();
}

void STween::CallBegin() {
  if (!iFuncBegin) return;
  Callback fn = std::move(iFuncBegin);
  iFuncBegin = {};
  fn(iParam);
}

void STween::CallComplete() {
  isComplete = true;
  if (!iFuncEnd) return;
  Callback fn = std::move(iFuncEnd);
  SValue param = std::move(iParam);
  iFuncEnd = {};
  iParam = {};
  iID = {};
  fn(param);
}

// ---- engine ----

void STween::Tween(const SRef<Object>& aObject, const std::string& aProperty, double aEndValue, double aTime,
                   const Table& aTransit, Callback aFuncEnd, double aDelay, Callback aFuncBegin, SValue aParam,
                   SValue aID) {
  SRef<Object> target = aObject;
  SRef<Object> holder;
  if (!target) {
    auto h = platform::Create<STweenHolder>();
    h->SetTweenProperty(aProperty, 0);
    holder = target = h;
  } else if (!isInit) {
    if (auto* node = dynamic_cast<platform::classic::Node*>(target.get())) Initialize(node);
  }

  SRef<STween> t(new STween());
  t->iObjectHash = target;
  t->iHolder = holder;
  t->iObjectDisplay = dynamic_cast<SDK::CORE::IDisplay*>(target.get());
  t->iObjectProps = dynamic_cast<ITweenProperties*>(target.get());
  t->iClass = &target->GetClass();
  t->iProperty = aProperty;
  t->iTargetValue = aEndValue;
  t->iTransit = &aTransit;
  t->iFuncEnd = std::move(aFuncEnd);
  t->iFuncBegin = std::move(aFuncBegin);
  t->iParam = std::move(aParam);
  t->iID = std::move(aID);
  t->iNumFrame = int(aTransit.size());
  t->iSpeed = Speed(aTransit.size(), aTime);
  t->iTimer = -aDelay * t->iSpeed * FPS;
  if (std::isnan(t->iTimer)) t->iTimer = 0;  // a NaN delay, or an infinite one on an empty table
  t->CalcStartValue();

  for (Walk* w : sWalks) w->gen[t.get()] = w->current + 1;
  sListTween.push_back(t);
  t->iListed = true;
  if (sListTween.size() == 1) Subscribe();
}

bool STween::Initialize(platform::classic::Node* d) {
  if (d) {
    if (auto* stage = d->stage()) {
      // A stage without a frame rate would make every speed infinite.
      if (stage->frameRate > 0) FPS = stage->frameRate;
      isInit = true;
    }
  }
  return true;
}

void STween::Subscribe() {
  // Tweens may be added before Initialize (tests, tools); they still need a frame source.
  if (!sSource) sSource = std::make_shared<TweenFrames>();
  // One source only: switching modes replaces the handler.
  if (sAnimateType == ANIMATE_BY_TIMER) {
    dr = std::max(1, int(std::floor(1000 / FPS)));  // a zero step would never catch up
    sTimeRender = Clock();
    sSource->mode = TweenFrames::Timer;
  } else {
    sSource->mode = TweenFrames::Render;
  }
  if (auto* p = platform::Platform::Current()) p->AddFrameListener(sSource);
}

void STween::Unsubscribe() {
  if (!sSource) return;
  sSource->mode = TweenFrames::None;
  if (auto* p = platform::Platform::Current()) p->RemoveFrameListener(sSource.get());
}

void TweenFrames::OnEnterFrame() {
  if (mode == Timer) STween::OnTimerFrame();
  else if (mode == Render) STween::Tick();
}

void STween::OnTimerFrame() {
  int now = Clock();
  while (sTimeRender < now && sSource && sSource->mode == TweenFrames::Timer) {
    sTimeRender += dr;
    Tick();
  }
}

void STween::Unlist(const SRef<STween>& t, std::size_t hint) {
  if (!t->iListed) return;
  t->iListed = false;
  // Remove this very tween: a callback may have shifted the list under the walk.
  if (hint < sListTween.size() && sListTween[hint] == t) {
    sListTween.erase(sListTween.begin() + std::ptrdiff_t(hint));
    return;
  }
  auto it = std::find(sListTween.begin(), sListTween.end(), t);
  if (it != sListTween.end()) sListTween.erase(it);
}

void STween::Tick() {
  if (sListTween.empty()) {
    Unsubscribe();
    return;
  }
  WalkScope scope;
  Walk& w = scope.w;
  bool capped = false;
  for (std::size_t i = 0; i < sListTween.size();) {
    SRef<STween> t = sListTween[i];
    int gen = w.GenOf(t.get());
    if (gen > kMaxWalkGeneration) ReportEndlessChain(capped);
    if (t->iPause || gen > kMaxWalkGeneration) {
      ++i;
      continue;
    }
    w.current = gen;
    t->iTimer += t->iSpeed;
    if (t->iTimer < 0) {
      ++i;
      continue;
    }
    if (!t->flag_started) {
      t->flag_started = true;
      t->CalcStartValue();
      t->CallBegin();
      if (!t->iListed) continue;  // its start callback took it out
    }
    double pos = std::floor(t->iTimer);
    if (pos + 1 >= t->iNumFrame) {
      t->Write(t->iEndValue);
      Unlist(t, i);
      t->CallComplete();
    } else {
      t->Write(t->ValueAt(t->iTimer));
      ++i;
    }
  }
}

void STween::StopWhere(const std::function<bool(const STween&)>& match) {
  if (sListTween.empty()) return;
  std::erase_if(sListTween, [&](const SRef<STween>& t) {
    if (!match(*t)) return false;
    t->iListed = false;
    return true;
  });
  if (sListTween.empty()) Unsubscribe();
}

void STween::EndWhere(const std::function<bool(const STween&)>& match, bool callFunc) {
  if (sListTween.empty()) return;
  WalkScope scope;
  Walk& w = scope.w;
  bool capped = false;
  for (std::size_t i = 0; i < sListTween.size();) {
    SRef<STween> t = sListTween[i];
    int gen = w.GenOf(t.get());
    if (gen > kMaxWalkGeneration) ReportEndlessChain(capped);
    if (gen > kMaxWalkGeneration || !match(*t)) {
      ++i;
      continue;
    }
    w.current = gen;
    if (callFunc) {
      t->CallBegin();
      if (!t->iListed) continue;  // its start callback took it out
    }
    t->Write(t->iEndValue);
    Unlist(t, i);
    if (callFunc) t->CallComplete();
  }
  if (sListTween.empty()) Unsubscribe();
}

void STween::PauseWhere(const std::function<bool(const STween&)>& match, bool pause) {
  for (auto& t : sListTween)
    if (match(*t)) t->iPause = pause;
}

void STween::StopTween(const SRef<Object>& aObject) {
  StopWhere([&](const STween& t) { return SameObject(t.iObjectHash, aObject); });
}

void STween::StopTweenByID(const SValue& aID) {
  StopWhere([&](const STween& t) { return SameValue(t.iID, aID); });
}

void STween::StopTweenAll() {
  if (sListTween.empty()) return;
  for (auto& t : sListTween) t->iListed = false;
  std::vector<SRef<STween>> dropped;
  dropped.swap(sListTween);
  Unsubscribe();
}

void STween::EndTweenByObject(const SRef<Object>& a_object, bool a_call_func) {
  EndWhere([&](const STween& t) { return SameObject(t.iObjectHash, a_object); }, a_call_func);
}

void STween::EndTweenByID(const SValue& aID, bool a_call_func) {
  EndWhere([&](const STween& t) { return SameValue(t.iID, aID); }, a_call_func);
}

void STween::EndTweenAll(bool a_call_func) {
  EndWhere([](const STween&) { return true; }, a_call_func);
}

std::vector<double> STween::CalcTween(const Table& aTransit, double aStartValue, double aEndValue, double aTime) {
  const std::size_t n = aTransit.size();
  const double speed = Speed(n, aTime);
  const double delta = aEndValue - aStartValue;
  std::vector<double> out;
  // A speed of 0 (an infinite duration) would never reach the end of the table.
  if (speed > 0) {
    for (double p = 0; p < double(n); p += speed) {
      double i = std::floor(p);
      if (i + 1 >= double(n)) break;
      auto k = static_cast<std::size_t>(i);
      out.push_back(aStartValue + (aTransit[k] + (aTransit[k + 1] - aTransit[k]) * (p - i)) * delta);
    }
  }
  out.push_back(aEndValue);
  return out;
}

void STween::PauseTweenByObject(const SRef<Object>& a_object) {
  PauseWhere([&](const STween& t) { return SameObject(t.iObjectHash, a_object); }, true);
}
void STween::ResumeTweenByObject(const SRef<Object>& a_object) {
  PauseWhere([&](const STween& t) { return SameObject(t.iObjectHash, a_object); }, false);
}
void STween::PauseTweenByClass(const ClassInfo& a_class) {
  PauseWhere([&](const STween& t) { return SameClass(t.iClass, a_class); }, true);
}
void STween::ResumeTweenByClass(const ClassInfo& a_class) {
  PauseWhere([&](const STween& t) { return SameClass(t.iClass, a_class); }, false);
}
void STween::PauseTweenByID(const SValue& aID) {
  PauseWhere([&](const STween& t) { return SameValue(t.iID, aID); }, true);
}
void STween::ResumeTweenByID(const SValue& aID) {
  PauseWhere([&](const STween& t) { return SameValue(t.iID, aID); }, false);
}
void STween::PauseTweenAll() {
  PauseWhere([](const STween&) { return true; }, true);
}
void STween::ResumeTweenAll() {
  PauseWhere([](const STween&) { return true; }, false);
}

double STween::IsTimeTweenByClass(const ClassInfo& a_class) {
  double ticks = 0;
  for (auto& t : sListTween) {
    if (!SameClass(t->iClass, a_class) || !(t->iSpeed > 0)) continue;
    ticks = std::max(ticks, std::trunc((t->iNumFrame - t->iTimer) / t->iSpeed));
  }
  return ticks / FPS;
}

bool STween::IsAnyTween(const SRef<Object>& a_object) {
  if (sListTween.empty()) return false;
  if (!a_object) return true;
  for (auto& t : sListTween) {
    if (t->isComplete) continue;
    if (SameObject(t->iObjectHash, a_object)) return true;
    if (auto* p = std::get_if<SRef<Object>>(&t->iParam); p && *p == a_object) return true;
  }
  return false;
}

bool STween::IsAnyTweenByID(const SValue& aID) {
  for (auto& t : sListTween)
    if (SameValue(t->iID, aID)) return true;
  return false;
}

void STween::ANIMATION_TYPE(int aType) {
  sAnimateType = aType;
  if (!sListTween.empty()) {
    Unsubscribe();
    Subscribe();
  }
}

const std::vector<SRef<STween>>& STween::ListTween() { return sListTween; }

bool STween::IsSubscribed() { return sSource && sSource->mode != TweenFrames::None; }

void STween::ResetForTests() {
  for (auto& t : sListTween) t->iListed = false;
  std::vector<SRef<STween>> dropped;
  dropped.swap(sListTween);
  Unsubscribe();
  sSource.reset();
  FPS = 60;
  isInit = false;
  sAnimateType = ANIMATE_BY_RENDER;
  dr = 0;
  sTimeRender = 0;
}

}  // namespace SDK::ANIMATORS
