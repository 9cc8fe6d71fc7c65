#pragma once
// The board's look, kept in step with its model after every tick: the baked track and
// scenery, trains with their sway and smoke, semaphores, shown switches with the highlight of
// the branch in use, and crash flashes. Thin: it decides nothing.
#include <map>
#include <memory>
#include <vector>

#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"
#include "SDK/TEXT/STextField.h"
#include "platform/Bitmap.h"

namespace APPLICATION::GAME {

class CBoard;
class CFork;
class CPath;
class CSimafor;
class CVagon;

class CBoardView {
 public:
  CBoardView(CBoard& aBoard, const platform::SRef<SDK::CORE::SSprite>& aLayerPath,
             const platform::SRef<SDK::CORE::SSprite>& aLayerTrain, const platform::SRef<SDK::CORE::SSprite>& aLayerArt,
             const platform::SRef<SDK::CORE::SSprite>& aLayerHit, double aArtScale);
  ~CBoardView();
  CBoardView(const CBoardView&) = delete;
  CBoardView& operator=(const CBoardView&) = delete;

  void Sync();
  void AddBang(double aX, double aY);
  // The sprite that draws a car, null when it has none.
  SDK::CORE::SSprite* CarSprite(const CVagon* aCar) const {
    auto it = iCars.find(aCar);
    return it == iCars.end() ? nullptr : it->second.car.get();
  }

  // The countdown of a line, null when it has none.
  SDK::TEXT::STextField* Countdown(const CPath* aLine) const {
    for (const auto& c : iCounters)
      if (c.model == aLine) return c.field.get();
    return nullptr;
  }

  // A display image of a bitmap drawn at SCALE pixels per design unit.
  static platform::SRef<SDK::CORE::SBitmap> MakeBitmap(const platform::SRef<platform::Bitmap>& aBitmap,
                                                       const std::string& aID);
  // The registry's image, centred on its origin; null when the registry lacks it.
  static platform::SRef<SDK::CORE::SBitmap> Centred(const std::string& aID, double aWidth = 0, double aHeight = 0);

  // Runs the hit-test calibration once per run when the board is on a stage; public for tests.
  static void CalcHitTestPoint(SDK::CORE::SSprite& aLayer);

 private:
  // The countdown's box, centred on its place, and its text size, in design units.
  static constexpr double COUNTER_WIDTH = 50, COUNTER_HEIGHT = 40;
  static constexpr int COUNTER_SIZE = 40;

  struct CarView {
    platform::SRef<SDK::CORE::SSprite> car, inner;
  };
  struct SimaforView {
    const CSimafor* model;
    platform::SRef<SDK::CORE::SSprite> sprite;
    platform::SRef<SDK::CORE::SBitmap> green, red;
  };
  struct CounterView {
    const CPath* model;
    platform::SRef<SDK::TEXT::STextField> field;
    int shown;
  };
  struct ForkView {
    const CFork* model;
    platform::SRef<SDK::CORE::SSprite> sprite, square;
    std::vector<platform::SRef<SDK::CORE::SBitmap>> highlights;
  };

  void DrawTrack();
  void InitArt(double aArtScale);
  // Each line's countdown, then its semaphores, line by line.
  void MakeLines();
  void MakeSimafor(const CSimafor& s);
  void SyncCounters();
  void MakeForks();
  void SyncCar(const CVagon& aCar, bool aEngine);
  void SyncSmoke();
  void OnHitLayerClick(platform::Event& e);

  CBoard& iBoard;
  platform::SRef<SDK::CORE::SSprite> iLayerPath, iLayerTrain, iLayerArt, iLayerHit;
  std::map<const CVagon*, CarView> iCars;
  std::map<std::pair<const void*, unsigned>, platform::SRef<SDK::CORE::SBitmap>> iPuffs;
  platform::SRef<SDK::CORE::SBitmap> iPuff;
  std::vector<SimaforView> iSimafors;
  std::vector<CounterView> iCounters;
  std::vector<ForkView> iForks;
  unsigned iSyncMark = 0;
  std::map<const CVagon*, unsigned> iSeen;
};

}  // namespace APPLICATION::GAME
