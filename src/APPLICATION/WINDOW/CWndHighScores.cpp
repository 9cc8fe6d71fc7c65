#include "APPLICATION/WINDOW/CWndHighScores.h"

#include "APPLICATION/OBJECT/CFaces.h"
#include "APPLICATION/OBJECT/CHighScoreSlider.h"
#include "APPLICATION/OBJECT/CLineRecord.h"
#include "APPLICATION/OBJECT/CPlaceRecord.h"
#include "APPLICATION/OBJECT/CWaiter.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

using OBJECT::CFaces;
using OBJECT::CPlaceRecord;
using SDK::API::RATING::SRating;
using SDK::BUTTONS::SButton;
using SDK::BUTTONS::SButtonBitmap;
using SDK::CONTROLS::PAGESLIDER::SPageSliderBase;
using SDK::CORE::SApplication;

namespace {
constexpr double VIEW_X = 145, VIEW_Y = 286;
constexpr int NUM_LINES = 11;
// The bold faces of the lines and the podium labels.
constexpr int FACE_SIZES[] = {OBJECT::CLineRecord::TEXT_SIZE, CPlaceRecord::NAME_SIZE, CPlaceRecord::SCORE_SIZE};
}  // namespace

void CWndHighScores::Init() {
  SWindow::Init();
  for (auto img : {CFaces::Masked("high_scores_bg", "high_scores_bg_m", 83, 8),
                   CFaces::Masked("high_scores_title", "high_scores_title_m", 235, 33)})
    if (img) {
      addChild(img);
      AddDispose(img);
    }
  auto press = platform::WeakCallback(this, [](CWndHighScores* w, SButton& btn) { w->OnPress(btn); });
  iClose = CFaces::Button("btn_close", 277, 528, press);
  // A selected tab is disabled and shows its pressed face.
  const std::string tabs[] = {"btn_day", "btn_week", "btn_month", "btn_all"};
  const double tabX[] = {131, 270, 409, 548};
  for (size_t i = 0; i < 4; ++i)
    iTabs[i] = CFaces::Button({tabs[i] + "_out", tabs[i] + "_over", tabs[i] + "_down", tabs[i] + "_down"}, tabX[i], 97, press);
  for (auto& b : {iClose, iTabs[0], iTabs[1], iTabs[2], iTabs[3]})
    if (b) {
      addChild(b);
      AddDispose(b);
    }

  iWaiter = platform::Create<OBJECT::CWaiter>();
  AddDispose(iWaiter);
  iScrollBar = platform::Create<OBJECT::CHighScoreSlider>();
  iScrollBar->_x(629);
  iScrollBar->_y(287);
  addChild(iScrollBar);
  AddDispose(iScrollBar);

  iWaiter->Start();
  addChild(iWaiter);
  iLoading = true;
  // A reply that comes after the window is released finds nothing to call.
  SRating::GetResults(platform::WeakCallback(this, &CWndHighScores::OnComplete));
  if (isDispose) return;
  // A client that is off answers at once: the tables are made with the window.
  while (iArrived && Step()) {
  }
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
}

CWndHighScores::QTableView CWndHighScores::MakeView(const SRating::Table& aTable) {
  QTableView t;
  SPageSliderBase::PageList lines;
  for (size_t i = 3; i < aTable.size(); ++i)
    lines.push_back(platform::Create<OBJECT::CLineRecord>(aTable[i]._name, int(i) + 1, aTable[i]._score));
  t.view = platform::Create<SPageSliderBase>(450, 20, lines, true, NUM_LINES);
  // Eleven lines of 20 are seen; the podium and its labels stand outside that clip.
  t.view->ApplyMask(0, 0, 485, 220);
  t.view->_x(VIEW_X);
  t.view->_y(VIEW_Y);
  for (auto& l : lines) t.view->AddDispose(std::dynamic_pointer_cast<SDK::CORE::IDispose>(l));

  const size_t n = aTable.size();
  t.podium = n <= 1 ? "hg_place1" : n == 2 ? "hg_place2" : "hg_place3";
  if (auto img = CFaces::Image(t.podium, 59, -126)) {
    t.view->addChild(img);
    t.view->AddDispose(img);
  }
  std::vector<double> xs = n <= 1 ? std::vector<double>{201} : n == 2 ? std::vector<double>{112, 291}
                                                                       : std::vector<double>{63, 201, 339};
  for (size_t i = 0; i < xs.size(); ++i) {
    auto label = n == 0 ? platform::Create<CPlaceRecord>("???", 1000000)
                        : platform::Create<CPlaceRecord>(aTable[i]._name, aTable[i]._score);
    label->_x(xs[i]);
    label->_y(-72);
    t.view->addChild(label);
    t.view->AddDispose(label);
    t.labels.push_back(label);
  }
  return t;
}

void CWndHighScores::OnComplete() {
  if (isDispose || iArrived) return;
  iArrived = true;
  iTables = {SRating::_day(), SRating::_week(), SRating::_month(), SRating::_all()};
}

// The tables are made a piece a frame, so that no turn of the loop holds them all (four full
// tables take several milliseconds, a face drawn for the first time some more): the faces
// while the reply is awaited, then one view a frame, and with the last the table is shown.
// False once it is.
bool CWndHighScores::Step() {
  if (!iLoading) return false;
  if (iFacesMade < std::size(FACE_SIZES)) {
    SDK::TEXT::STextField::PrepareFace(std::nullopt, FACE_SIZES[iFacesMade++], true);
    return true;
  }
  if (!iArrived) return true;
  iViews[iViewsMade] = MakeView(iTables[iViewsMade]);
  AddDispose(iViews[iViewsMade].view);
  if (++iViewsMade < iViews.size()) return true;
  ShowTables();
  return false;
}

void CWndHighScores::ShowTables() {
  iLoading = false;
  iWaiter->Stop();
  iWaiter->removeFromParent();
  for (int i = 0; i < 4; ++i)
    if (!iTables[size_t(i)].empty()) {
      ShowTable(i);
      SelectTab(i);
      return;
    }
  for (auto& t : iTabs)
    if (t) t->setEnable(false);
  iScrollBar->SetLinkPageSlider(iViews[RATING_ALL].view);
}

void CWndHighScores::ShowTable(int aRating) {
  if (iShown >= 0) iViews[size_t(iShown)].view->removeFromParent();
  iShown = aRating;
  auto& view = iViews[size_t(aRating)].view;
  iScrollBar->SetLinkPageSlider(view);
  addChild(view);
}

void CWndHighScores::SelectTab(int aRating) {
  for (int i = 0; i < 4; ++i)
    if (iTabs[size_t(i)]) iTabs[size_t(i)]->setEnable(i != aRating);
}

void CWndHighScores::OnPress(SButton& aButton) {
  auto keep = Self<CWndHighScores>();
  if (&aButton == iClose.get()) {
    Close();
  } else {
    for (int i = 0; i < 4; ++i)
      if (&aButton == iTabs[size_t(i)].get() && iViews[size_t(i)].view) {
        ShowTable(i);
        SelectTab(i);
      }
  }
  SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
}

void CWndHighScores::OnEnterFrame() {
  if (isDispose) return;
  if (iLoading) Step();
  else if (iShown >= 0) iViews[size_t(iShown)].view->OnEnterFrame();
}

void CWndHighScores::Free() {
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  for (auto& v : iViews) v.labels.clear();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
