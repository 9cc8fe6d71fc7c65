#pragma once
// The board's look, kept in step with its model: baked track and scenery, trains, smoke,
// semaphores, switches, countdowns and crash flashes. Thin: it decides nothing.
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::GAME {

class CBoard;

class CBoardView {
 public:
  CBoardView(CBoard& aBoard, const platform::SRef<SDK::CORE::SSprite>& aLayerPath,
             const platform::SRef<SDK::CORE::SSprite>& aLayerTrain, const platform::SRef<SDK::CORE::SSprite>& aLayerArt,
             const platform::SRef<SDK::CORE::SSprite>& aLayerHit, double aArtScale);
  ~CBoardView();

  void Sync();
  void AddBang(double aX, double aY);

 private:
  CBoard& iBoard;
};

}  // namespace APPLICATION::GAME
