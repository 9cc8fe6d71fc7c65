#pragma once
// A junction from the last race point of one line into the first of another. One branch: a
// fixed connector nobody sees. More: a switch the player taps to send the following cars
// into the next branch, refused while a car covers a junction. A fork may be the hidden slave
// of a master and switch with it.
#include <memory>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::GAME {

class CManagerPath;
class CPath;
class CTurnRecord;

class CFork : public std::enable_shared_from_this<CFork> {
 public:
  static constexpr double LENGTH_FORK = 100;
  static constexpr int TIME_WAIT_BUSY = 10;
  static constexpr double ALPHA_BUSY = 0.3;

  struct Branch {
    CPath* begin;
    int beginPos;
    CPath* end;
    int endPos;
  };

  // `aNameRec`: its creation index on its board; `aRecord`: the board's turn record.
  CFork(const DATA::CInfoFork& aInfo, CManagerPath* aManager, int aNameRec = 0, CTurnRecord* aRecord = nullptr);
  ~CFork();

  void UserClick();
  void SwitchLine(int aLine);
  int GetStartPos() const { return iStartPos; }
  int GetEndPos() const { return iEndPos; }
  CPath* GetStartPath() const { return iStartPath; }
  CPath* GetEndPath() const { return iEndPath; }
  const std::string& GetID() const { return iID; }
  const std::string& GetSyncID() const { return iSyncID; }
  int GetNameRec() const { return iNameREC; }
  bool IsMultyPath() const { return flag_multy_path; }
  bool IsFree() const;
  void Busy();
  bool IsBusy() const { return iBusy; }
  void ShowBusy();
  void ShowUnBusy();
  void AddSync(CFork* aFork);
  void SetMasterFork(CFork* aFork) { iMasterFork = aFork; }
  CFork* GetMasterFork() const { return iMasterFork; }
  void Replay();
  void Free();

  // Display state.
  const std::vector<Branch>& branches() const { return iListLine; }
  int currentBranch() const { return iCurLine; }
  double x() const { return iPos.x; }
  double y() const { return iPos.y; }
  double heading() const { return iUgol; }
  bool visible() const { return iVisible; }
  double alpha() const { return iAlpha; }

 private:
  bool JunctionFree() const;
  void CheckBusy();

  std::string iID, iSyncID;
  int iNameREC;
  CManagerPath* iManagerPath;
  CTurnRecord* iRecord;
  std::vector<Branch> iListLine;
  int iCurLine = 0;
  CPath* iStartPath = nullptr;
  int iStartPos = 0;
  CPath* iEndPath = nullptr;
  int iEndPos = 0;
  platform::Point iPos;
  double iUgol = 0;
  bool flag_multy_path = false;
  bool iBusy = false;
  int iTimeOutWaitBusy = -1;
  CFork* iMasterFork = nullptr;
  std::vector<CFork*> iListSync;
  bool iVisible = true;
  double iAlpha = 1;
};

}  // namespace APPLICATION::GAME
