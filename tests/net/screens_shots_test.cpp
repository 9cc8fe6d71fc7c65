// Pictures of the player screens, the high-score table served by a loopback server and the
// level editor overlay, drawn by the renderer with the classic layer above it, at two
// screen sizes. They go to TOLVARAN_SCREENS_DIR (docs/screens when made for the docs) or to
// the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CEditor.h"
#include "APPLICATION/WINDOW/CWndChangePlayer.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndHighScores.h"
#include "APPLICATION/WINDOW/CWndNewPlayer.h"
#include "CGlobal.h"
#include "LoopbackServer.h"
#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "ShellRender.h"
#include "ShippedWindows.h"

namespace {

using namespace APPLICATION::WINDOW;
using SDK::CORE::SApplication;
using testing_support::OpenShippedWindow;

struct Size {
  int w, h;
};

// Fixture for one picture at one size, with its own server, settings and shell. Tests open a
// window with Open, bring it into the wanted state and call Shot.
class ScreenShots : public testing_support::ShellRenderTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    // Whatever earlier tests left in this static state is cleared first, and the loopback address
    // is in place before SRating starts.
    SDK::API::SHttp::ResetForTests();
    SDK::API::SSettings::ResetForTests();
    SDK::API::SSettings::Set(SDK::API::SSettings::RATING_URL, server.url());
    SDK::API::RATING::SRating::Initialize("tolvar", true, 50);
    testing_support::PrepareShipped();
    OpenShell(GetParam().w, GetParam().h);
    // A skip inside OpenShell leaves only that function, so SetUp has to return by itself before
    // it loads anything into the shell.
    if (IsSkipped()) return;
    testing_support::LoadShipped(*fp);
  }
  // Runs after a skipped SetUp too. EndShipped still needs fp and app, so the base class's
  // TearDown comes last.
  void TearDown() override {
    testing_support::EndShipped(*fp, app.get());
    SDK::API::RATING::SRating::ResetForTests();
    SDK::API::SSettings::ResetForTests();
    SDK::API::SHttp::ResetForTests();
    ShellRenderTest::TearDown();
  }
  // W names both the class to open and the type of the result, which is why the unchecked cast
  // fits.
  template <class W>
  platform::SRef<W> Open(platform::SParams p = {}, bool modal = false) {
    return std::static_pointer_cast<W>(OpenShippedWindow(*fp, *app, W::StaticClass(), std::move(p), modal));
  }
  // Draws the gpu tree and the classic layer above it and saves the picture.
  void Shot(const std::string& screen) {
    fp->Frames(3);
    auto frame = grab.Grab(fp->gpuStage(), fp.get());
    ASSERT_TRUE(frame);
    // An unset or empty variable falls back to the temporary folder. At the smaller size the first
    // test's file is changeplayer-800x600.png.
    const char* dir = std::getenv("TOLVARAN_SCREENS_DIR");
    std::string path = std::string(dir && *dir ? dir : ::testing::TempDir().c_str()) + "/" + screen + "-" +
                       std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    ASSERT_TRUE(platform::sdl::SaveBitmapPng(*frame, path)) << path;
    // Something of the screen is drawn in the middle of the design area.
    EXPECT_NE(At(*frame, 400, 300), 0u) << screen;
  }
  // Takes design coordinates: the offset is added before scaling, so with X 100 and SCALE 1.5 a
  // design x of 20 is tapped at 180.
  void TapDesign(double x, double y) {
    fp->Tap((SApplication::X + x) * SApplication::SCALE, (SApplication::Y + y) * SApplication::SCALE);
    fp->Frame(16);
  }
  // Being a member, it already runs when SetUp asks for its address, and it outlives TearDown.
  testing_net::LoopbackServer server;
};

TEST_P(ScreenShots, ChangePlayerWithSixProfiles) {
  auto store = testing_support::MakeShippedStore({"Ann", "Bob", "Cyrus", "Dee", "Evangeline", "Fay"});
  store->indexProfile(2);
  Open<CWndChangePlayer>({}, true);
  Shot("changeplayer");
}

TEST_P(ScreenShots, NewPlayerWithTheNameInUse) {
  testing_support::MakeShippedStore({"Ann"});
  auto w = Open<CWndNewPlayer>({CWndNewPlayer::TYPE_ADD}, true);
  fp->Frames(2);
  // Ann is already in the store, so OK must bring up the message, which is checked before the
  // picture is taken.
  fp->TypeText("Ann");
  TapDesign(w->btnOK->_x() + 20, w->btnOK->_y() + 20);
  ASSERT_TRUE(w->messageShown());
  Shot("newplayer");
}

TEST_P(ScreenShots, HighScoresFromALoopbackTable) {
  std::string day = "Annx7Q;91250;Bobk2P;88400;Cyrusq1W;75300;";
  const char* names[] = {"Dee", "Evangeline", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lou", "Max", "Ned", "Oona", "Pim"};
  int score = 70000;
  // The score drops before it is written: Dee gets 67250, below Cyrus, and Pim 34250, which makes
  // 16 rows in falling order.
  for (const char* n : names) day += std::string(n) + "x1y;" + std::to_string(score -= 2750) + ";";
  // All four answers are in place before the window opens. Week has a single row, month and all
  // have empty bodies.
  server.Answer("/rating/tolvar/day.php", {200, day, false});
  server.Answer("/rating/tolvar/week.php", {200, "Ann;5;", false});
  server.Answer("/rating/tolvar/month.php", {200, "", false});
  server.Answer("/rating/tolvar/all.php", {200, "", false});
  auto w = Open<CWndHighScores>();
  // Without this wait the picture could show the window still loading.
  ASSERT_TRUE(testing_net::PumpUntil(*fp, [&] { return !w->loading(); }));
  Shot("highscores");
}

TEST_P(ScreenShots, TheLevelEditorOverlay) {
  APPLICATION::DATA::CLevel::initializeLevels();
  CGlobal::iCurLevel = 4;
  testing_support::MakeShippedStore({"user"});
  Open<CWndMenu>();  // something under the shade
  auto editor = platform::Create<APPLICATION::OBJECT::CEditor>();
  SApplication::STAGE->addChild(editor);
  editor->ReadLevel(APPLICATION::DATA::CLevel::getLevel(4)->GetXml());
  editor->editor()->setSelection(20, 60);
  Shot("editor");
  // Reached even when Shot fails, since its assertions return only from Shot; the editor does not
  // stay on the static STAGE.
  editor->Free();
  SApplication::STAGE->removeChild(editor.get());
}

// The size ends each test's name, as in Sizes/ScreenShots.TheLevelEditorOverlay/1280x720.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenShots, ::testing::Values(Size{800, 600}, Size{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
