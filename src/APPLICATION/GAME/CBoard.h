#pragma once
// One playing board: the lines, the simulation and the self-play player of a level, the
// count of trains that have left against the level's total, the turn record, and the layers
// its views draw into.
#include <memory>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CManagerPath.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/IBoardOwner.h"
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::GAME {

class CBoardView;

class CBoard : public SDK::CORE::SSprite {
  S_CLASS(CBoard, SDK::CORE::SSprite, "APPLICATION.GAME")

 public:
  static constexpr int TIME_MESSAGE_FAILED = 1500;
  static constexpr double SPAL = 6.25;
  static constexpr double RELS = 4.6875;
  static constexpr double DS = 6.25;
  static constexpr unsigned COLOR_PATH = 0x303030;

  static inline std::string sRec;
  static inline int sTimeRec = 0;
  // Steps of lead-in of the board that reset the record last: turns are written on the
  // player's clock (board steps less the lead-in), so a written record plays back at the
  // steps where it was made.
  static inline int sTimeRecBase = 0;
  static inline platform::Point OFFSET_HIT_TEST_POINT{0, 0};
  static inline bool FLAG_CALC_HIT_TEST_POINT = false;

  // `aWithView` false builds the model only (level checking, benchmarks).
  CBoard(std::shared_ptr<const DATA::CInfoLevel> aInfoLevel, IBoardOwner* aWndGame, bool aAutoPlay,
         double aArtScale, std::string aResID, bool aWithView = true);
  ~CBoard() override;

  void OnEnterFrame();
  void Replay();
  void Free() override;
  void ClickSimafor(int aNameRec);
  void ClickFork(int aNameRec);
  // A tap in design units of the board; true when a semaphore or switch took it.
  bool Tap(double aX, double aY);
  void ShowDebugTurn() const;
  // The level element as XML text, for the level editor overlay.
  const std::string& GetLevel() const { return iInfoLevel->GetXml(); }
  // Plays `aRec` by itself from now on (the level checker's records for each difficulty).
  void PlayRecord(const std::string& aRec, int aSpeed = 1);

  static void RecFork(int aID);
  static void RecSimafor(int aID);

  bool IsComplete() const { return flag_complete; }
  bool HasOwner() const { return iWndGame != nullptr; }
  bool IsSelfPlaying() const { return iAutoPlay && iAutoPlay->IsAutoPlay(); }
  bool IsBang() const { return iManagerPath && iManagerPath->IsBang(); }
  int GetTotalTrain() const { return iTotalTrain; }
  int GetNumTrain() const { return iNumTrain; }
  int GetLeadInSteps() const { return iLeadIn; }
  int GetDifficult() const { return iDifficult; }
  const CManagerPath& simulation() const { return *iManagerPath; }
  CManagerPath& simulation() { return *iManagerPath; }
  const DATA::CInfoLevel& level() const { return *iInfoLevel; }
  const SDK::CORE::SSprite* layerTrain() const { return iLayerTrain.get(); }
  const CBoardView* view() const { return iView.get(); }

 protected:
  void Construct() override;

 private:
  void ResetCounters();
  void OnTrainArrived(int aStartPath);
  void OnBang();
  void CancelFailed();

  std::shared_ptr<const DATA::CInfoLevel> iInfoLevel;
  IBoardOwner* iWndGame;
  bool iAllowAutoPlay;
  double iArtScale;
  std::string iResID;
  bool iWithView;
  int iDifficult = 0;
  int iLeadIn = 0;

  platform::SRef<SDK::CORE::SSprite> iLayerPath, iLayerTrain, iLayerArt, iLayerHit;
  std::vector<std::unique_ptr<CPath>> iLines;
  std::shared_ptr<CManagerPath> iManagerPath;
  std::unique_ptr<CAutoPlay> iAutoPlay;
  std::unique_ptr<CBoardView> iView;
  int iTotalTrain = 0;
  int iNumTrain = 0;
  bool flag_complete = false;
  int iID_func_failed = -1;
};

}  // namespace APPLICATION::GAME
