// The high-score window opened by class on the shipped data, its tables served by a loopback
// server: the podium and list for each table size, tabs, the empty state and late replies.
#include <gtest/gtest.h>

#include "APPLICATION/OBJECT/CHighScoreSlider.h"
#include "APPLICATION/OBJECT/CPlaceRecord.h"
#include "APPLICATION/OBJECT/CWaiter.h"
#include "APPLICATION/WINDOW/CWndHighScores.h"
#include "RatingServer.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/LOADER/SBitmapAssetsBase.h"
#include "SDK/TEXT/STextField.h"
#include "ShippedWindows.h"

namespace {

using APPLICATION::WINDOW::CWndHighScores;
using SDK::API::RATING::SRating;
using testing_net::LoopbackServer;
using testing_net::PumpUntil;

std::string Entries(int n, const std::string& prefix = "P") {
  std::string s;
  for (int i = 0; i < n; ++i) s += prefix + std::to_string(i) + "abc;" + std::to_string(10000 - i) + ";";
  return s;
}

// The texts a podium label or a line shows, gold copies only.
std::vector<std::string> Texts(const SDK::CORE::SSprite& s) {
  std::vector<std::string> r;
  for (int i = 0; i < s.numChildren(); ++i)
    if (auto* t = dynamic_cast<SDK::TEXT::STextField*>(s.getChildAt(i)); t && t->_color() == 0xFFD361)
      r.push_back(t->_text());
  return r;
}

// The podium picture of a table view, and whether it is inked at a point of the view.
struct Podium {
  const SDK::CORE::SBitmap* image = nullptr;
  explicit Podium(const SDK::CORE::SSprite& view) {
    for (int i = 0; i < view.numChildren() && !image; ++i)
      if (auto* b = dynamic_cast<const SDK::CORE::SBitmap*>(view.getChildAt(i)); b && b->_x() == 59) image = b;
  }
  bool InkedAt(double x, double y) const {
    auto bd = image && image->_texture() ? image->_texture()->bitmapData() : nullptr;
    if (!bd) return false;
    const double d = std::min(SDK::CORE::SApplication::SCALE, SDK::CORE::SBitmap::MAX_SCALE_BITMAPDATA);
    const double border = SDK::LOADER::SBitmapAssetsBase::TEXTURE_OFFSET * d;
    return (bd->getPixel32(int((x - image->_x()) * d + border), int((y - image->_y()) * d + border)) >> 24) > 0;
  }
};

class HighScoresWindow : public testing_support::ShippedWindows {
 protected:
  void SetUp() override { StartShipped(); }
  platform::SRef<CWndHighScores> OpenLoaded() {
    auto w = Open<CWndHighScores>();
    EXPECT_TRUE(w->loading());
    EXPECT_TRUE(w->waiter()->parent()) << "the busy indicator covers the window";
    EXPECT_TRUE(PumpUntil(*fp, [&] { return !w->loading(); }));
    return w;
  }
  testing_net::RatingServer rating;
  LoopbackServer& server = rating.server;
};

TEST_F(HighScoresWindow, PodiumAndListFollowTheNumberOfEntries) {
  struct Case {
    int entries;
    const char* podium;
    std::vector<double> labelX;
    bool scrollBar;
  };
  const Case cases[] = {
      {1, "hg_place1", {201}, false},
      {2, "hg_place2", {112, 291}, false},
      {14, "hg_place3", {63, 201, 339}, false},
      {15, "hg_place3", {63, 201, 339}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    rating.Tables(Entries(c.entries), "", Entries(3, "M"), "");
    auto w = OpenLoaded();
    ASSERT_EQ(w->shown(), CWndHighScores::RATING_DAY);
    EXPECT_FALSE(w->waiter()->parent());
    EXPECT_FALSE(w->waiter()->running());
    const auto* t = w->table(CWndHighScores::RATING_DAY);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->view->parent(), w.get());
    EXPECT_EQ(t->podium, c.podium);
    ASSERT_EQ(t->labels.size(), c.labelX.size());
    // Every place stands on a step of its own: the podium is inked under the middle of each
    // label (a box 110 wide, name and score 42 high) and clear between two labels.
    const Podium podium(*t->view);
    ASSERT_TRUE(podium.image);
    for (size_t i = 0; i < c.labelX.size(); ++i) {
      EXPECT_TRUE(podium.InkedAt(c.labelX[i] + 55, -72 + 21)) << "no step under place " << i + 1;
      if (i > 0) EXPECT_FALSE(podium.InkedAt((c.labelX[i - 1] + c.labelX[i]) / 2 + 55, -72 + 21)) << "places " << i << " and " << i + 1 << " share a step";
    }
    for (size_t i = 0; i < c.labelX.size(); ++i) {
      EXPECT_DOUBLE_EQ(t->labels[i]->_x(), c.labelX[i]);
      EXPECT_EQ(Texts(*t->labels[i]), (std::vector<std::string>{"P" + std::to_string(i), std::to_string(10000 - int(i))}));
    }
    EXPECT_EQ(t->view->numPage(), std::max(0, c.entries - 3)) << "places 4 and on are lines";
    if (c.entries > 3) {
      auto first = std::dynamic_pointer_cast<SDK::CORE::SSprite>(t->view->listPage().front()->content);
      EXPECT_EQ(Texts(*first), (std::vector<std::string>{"4", "P3", std::to_string(10000 - 3)}));
    }
    EXPECT_EQ(w->scrollBar()->slider()->visible(), c.scrollBar);
    EXPECT_EQ(w->scrollBar()->btnDown()->visible(), c.scrollBar);
    EXPECT_FALSE(w->tab(CWndHighScores::RATING_DAY)->getEnable()) << "the selected tab looks pressed";
    EXPECT_TRUE(w->tab(CWndHighScores::RATING_WEEK)->getEnable());

    // An empty table still has a view: one label for a place nobody holds.
    TapDesign(270 + 10, 97 + 10);
    ASSERT_EQ(w->shown(), CWndHighScores::RATING_WEEK);
    EXPECT_EQ(t->view->parent(), nullptr);
    const auto* week = w->table(CWndHighScores::RATING_WEEK);
    EXPECT_EQ(week->podium, "hg_place1");
    ASSERT_EQ(week->labels.size(), 1u);
    EXPECT_EQ(Texts(*week->labels[0]), (std::vector<std::string>{"???", "1000000"}));
    EXPECT_FALSE(w->scrollBar()->slider()->visible());
    EXPECT_TRUE(w->tab(CWndHighScores::RATING_DAY)->getEnable());
    app->CloseAllWindows();
    fp->Frame(16);
  }
}

TEST_F(HighScoresWindow, NamesLoseTheirUniqueSuffix) {
  rating.Tables("Annx7Q;30;Bob;20;Cy;10;Deex9z;5;", "", "", "");
  auto w = OpenLoaded();
  const auto* t = w->table(CWndHighScores::RATING_DAY);
  ASSERT_TRUE(t);
  EXPECT_EQ(Texts(*t->labels[0])[0], "Ann");
  EXPECT_EQ(Texts(*t->labels[1])[0], "Bob") << "three characters are shown whole";
  EXPECT_EQ(Texts(*t->labels[2])[0], "Cy");
  auto line = std::dynamic_pointer_cast<SDK::CORE::SSprite>(t->view->listPage().front()->content);
  EXPECT_EQ(Texts(*line)[1], "Dee");
}

TEST_F(HighScoresWindow, RepliesThatGiveNothingShowTheEmptyState) {
  struct Case {
    const char* what;
    testing_net::QAnswer day;
    bool slow;  // never answers: the client's time limit ends the run
  };
  // A score that is no number still makes its row (it counts as 0); a reply without a single
  // name and score pair gives nothing, and so does one that fails. The other tables are empty.
  const Case cases[] = {
      {"all empty", {200, ""}, false},
      {"garbled", {200, "\x01\xff<html>x"}, false},
      {"markup", {200, "<html><body>502</body></html>"}, false},
      {"server error", {500, "Ann;10;"}, false},
      {"slow", {200, "Late;10;", true}, true},
      {"8 MB without a pair", {200, "<html>no pairs in here ", false, size_t(8) << 20}, false},
      {"endless without a pair", {200, "\x01\xfe<p>garbage", false, testing_net::kEndless}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rating.Tables("", "", "", "");
    rating.Answer("day.php", c.day);
    const size_t asked = server.seen().size();
    auto w = Open<CWndHighScores>();
    if (c.slow) {
      ASSERT_TRUE(PumpUntil(*fp, [&] { return server.seen().size() > asked; }));
      fp->Frames(5);
      EXPECT_TRUE(w->loading());
      EXPECT_TRUE(w->waiter()->running()) << "the busy indicator turns while the table is awaited";
      fp->AdvanceTime(SRating::MAX_TIME_LOADING + 100);
    }
    ASSERT_TRUE(PumpUntil(*fp, [&] { return !w->loading(); }));
    EXPECT_EQ(w->shown(), -1) << "no table is shown";
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(w->tab(i)->getEnable());
    EXPECT_EQ(w->scrollBar()->linked(), w->table(CWndHighScores::RATING_ALL)->view.get());
    EXPECT_FALSE(w->scrollBar()->slider()->visible());
    EXPECT_FALSE(w->scrollBar()->btnUp()->visible());
    EXPECT_FALSE(w->waiter()->parent());
    EXPECT_EQ(w->table(CWndHighScores::RATING_DAY)->labels[0]->name(), "???");
    app->CloseAllWindows();
    fp->Frame(16);
  }
}

// The client of this build is off: it answers at once, and the window opens on the empty state.
TEST_F(HighScoresWindow, ASwitchedOffClientGivesTheEmptyStateAsTheWindowOpens) {
  SRating::Initialize("tolvar", false, 50);
  auto w = Open<CWndHighScores>();
  EXPECT_FALSE(w->loading());
  EXPECT_FALSE(w->waiter()->parent());
  EXPECT_FALSE(w->waiter()->running());
  EXPECT_EQ(w->shown(), -1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w->tab(i)->getEnable());
  EXPECT_FALSE(w->scrollBar()->slider()->visible());
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(HighScoresWindow, AHugeTableIsCutAndASlowOneEndsInItsTime) {
  std::string huge;
  while (huge.size() < (1u << 20)) huge += Entries(100, "H");
  rating.Answer("day.php", {200, "", false});
  rating.Answer("week.php", {200, huge, false});
  rating.Answer("month.php", {200, "", true});  // never answers in time
  rating.Answer("all.php", {200, Entries(4), false});
  auto w = Open<CWndHighScores>();
  ASSERT_TRUE(PumpUntil(*fp, [&] { return server.paths().size() >= 3; }));
  fp->Frames(10);
  EXPECT_TRUE(w->loading()) << "the slow table is still awaited";
  fp->AdvanceTime(SRating::MAX_TIME_LOADING + 100);
  ASSERT_TRUE(PumpUntil(*fp, [&] { return !w->loading(); }));
  EXPECT_EQ(w->shown(), CWndHighScores::RATING_WEEK);
  EXPECT_EQ(w->table(CWndHighScores::RATING_WEEK)->view->numPage(), 50 - 3) << "the table is cut to 50 rows";
  EXPECT_TRUE(w->scrollBar()->slider()->visible());
  EXPECT_EQ(w->table(CWndHighScores::RATING_MONTH)->labels[0]->name(), "???") << "the slow table is empty";
}

TEST_F(HighScoresWindow, AReplyAfterTheWindowClosedChangesNothing) {
  rating.Tables(Entries(20), Entries(5), "", "");
  for (bool closeAll : {false, true}) {
    SCOPED_TRACE(closeAll ? "all windows closed" : "the window closed");
    auto w = Open<CWndHighScores>();
    ASSERT_TRUE(w->loading());
    if (closeAll) app->CloseAllWindows();
    else w->Close();
    fp->Frame(16);
    ASSERT_TRUE(PumpUntil(*fp, [&] { return SRating::state() == SRating::STATE_COMPLETE; }));
    fp->Frames(3);
    EXPECT_TRUE(w->loading()) << "the completion did not reach the released window";
    EXPECT_FALSE(w->table(CWndHighScores::RATING_DAY));
    w.reset();  // the last reference: the client must hold none
  }
}

}  // namespace
