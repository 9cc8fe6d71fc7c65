#pragma once
// One playing board: the lines, the simulation and the self-play player of a level, the
// count of trains that have left against the level's total, the turn record, and the layers
// its views draw into.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CManagerPath.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/CTurnRecord.h"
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

  static inline platform::Point OFFSET_HIT_TEST_POINT{0, 0};
  static inline bool FLAG_CALC_HIT_TEST_POINT = false;

  // Everything that decides how a board plays. A board reads no game-wide value while it
  // plays: the game screen, the tutorial, the self-play and the level checker all fill one
  // of these and build the board from it.
  struct QSetup {
    std::shared_ptr<const DATA::CInfoLevel> level;
    int difficult = 0;  // 0 easy, 1 normal, 2 hard
    DATA::CScreen screen;  // the screen shown, in design units
    // Corners of that screen covered by a heads-up display; countdowns keep out of them.
    std::vector<platform::Rect> mask;
    IBoardOwner* owner = nullptr;
    bool autoPlay = false;  // whether the level's own record may play by itself
    // A record to play by itself in place of the level's (the checker's records).
    std::optional<std::string> record;
    int speed = 1;  // steps per tick while `record` plays
    double artScale = 1;
    std::string resID;
    bool withView = true;  // false builds the model only (checking, benchmarks)
  };
  // The setup of a level on the screen it was built for.
  static QSetup For(std::shared_ptr<const DATA::CInfoLevel> aLevel, int aDifficult);

  explicit CBoard(QSetup aSetup);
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

  bool IsComplete() const { return flag_complete; }
  bool HasOwner() const { return iWndGame != nullptr; }
  bool IsSelfPlaying() const { return iAutoPlay && iAutoPlay->IsAutoPlay(); }
  bool IsBang() const { return iManagerPath && iManagerPath->IsBang(); }
  int GetTotalTrain() const { return iTotalTrain; }
  int GetNumTrain() const { return iNumTrain; }
  int GetLeadInSteps() const { return iLeadIn; }
  int GetDifficult() const { return iSetup.difficult; }
  const DATA::CScreen& screen() const { return iSetup.screen; }
  const CTurnRecord& record() const { return iRecord; }
  const CManagerPath& simulation() const { return *iManagerPath; }
  CManagerPath& simulation() { return *iManagerPath; }
  const DATA::CInfoLevel& level() const { return *iInfoLevel; }
  const SDK::CORE::SSprite* layerTrain() const { return iLayerTrain.get(); }
  const SDK::CORE::SSprite* layerArt() const { return iLayerArt.get(); }
  const CBoardView* view() const { return iView.get(); }

 protected:
  void Construct() override;

 private:
  void ResetCounters();
  void OnTrainArrived(int aStartPath);
  void OnBang();
  void CancelFailed();

  QSetup iSetup;
  std::shared_ptr<const DATA::CInfoLevel> iInfoLevel;
  IBoardOwner* iWndGame;
  int iLeadIn = 0;
  CTurnRecord iRecord;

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
