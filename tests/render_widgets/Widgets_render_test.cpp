// A slider, a list box and a page of the paged scroller drawn on the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SDK/ANIMATORS/STween.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"
#include "SDK/CONTROLS/SListBox.h"
#include "SDK/CONTROLS/SSlider.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DEBUG/SSimpleButton.h"
#include "SDK/DISPLAY/SBitmapUtil.h"
#include "SDK/DISPLAY/SVectorArt.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/STextField.h"
#include "SceneFixture.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlPlatform.h"

using namespace SDK::CORE;
using namespace SDK::CONTROLS;
using platform::Create;
using platform::SRef;

namespace {

// Fills a bitmap with one ARGB colour and wraps it as a sprite. The size is cut to whole pixels,
// and the texture object receives the bitmap as well as the gpu texture made from it.
SRef<SBitmap> Solid(double w, double h, uint32_t argb) {
  auto bmp = platform::Bitmap::Make(int(w), int(h), true, argb);
  return Create<SBitmap>(std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(bmp), bmp, ""), "solid");
}

// Rasterizes at the current SCALE, so the bitmap follows the scale in force at the time of the
// call. Null when the drawing could not be rasterized, which callers have to check.
SRef<SBitmap> Art(const std::string& svg) {
  auto bmp = SDK::DISPLAY::SVectorArt::Rasterize(svg.data(), svg.size(), SApplication::SCALE);
  return bmp ? Create<SBitmap>(std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(bmp), bmp, ""), "art")
             : nullptr;
}

// A horizontal slider skin: a grey track and an orange knob.
class Skin : public SSlider {
 public:
  // The knob travels from 12 to 293: at 75 percent it stands at 12 + 0.75 * 281 = 222.75, the
  // position the scene below relies on.
  Skin() : SSlider(12, 293, false) {}

 protected:
  void makeBackground() override {
    auto track = Solid(325, 10, 0xFF606060);
    // Centres the 10 high track on the 40 high knob: 15 + 5 = 20, half the knob's height.
    track->_y(15);
    addChild(track);
  }
  void makeSlider() override {
    // The base class declares imgSlider, so the knob must be stored there and not only added as a
    // child.
    imgSlider = Create<SSprite>();
    imgSlider->addChild(Solid(20, 40, 0xFFFF8000));
    addChild(imgSlider);
  }
};

class Names : public SListBox {
 public:
  // Three rows in view, each 38 high and 300 wide; a fourth name stays out of sight until a row
  // above it is removed.
  Names() : SListBox(3, 38, 300) {}
  void Row(const std::string& name) {
    auto row = Create<SDK::TEXT::STextField>(std::string("arial"), 30, 0xFFFFFF);
    row->_x(8);
    row->_text(name);
    add(row);
  }
};

// Pixels of a band of design units whose red, green and blue all lie within `lo` ... `hi`.
int CountGrey(const platform::Bitmap& frame, double x, double y, double w, double h, int lo, int hi) {
  int n = 0;
  for (int py = int(y); py < int(y + h); ++py)
    for (int px = int(x); px < int(x + w); ++px) {
      uint32_t c = frame.getPixel32(px, py);
      int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
      // Each channel is tested against the range by itself, so a tinted pixel counts too as long
      // as all three values fall inside. That lets half-transparent white over the bluish panel be
      // counted.
      n += r >= lo && r <= hi && g >= lo && g <= hi && b >= lo && b <= hi;
    }
  return n;
}

// Tweens are static, so they are cleared before the scene is built and again after it is gone;
// fonts are dropped only at the end.
class WidgetsScene : public testing_support::SdlScene {
 protected:
  void SetUp() override {
    SDK::ANIMATORS::STween::ResetForTests();
    SdlScene::SetUp();
  }
  void TearDown() override {
    SdlScene::TearDown();
    SDK::ANIMATORS::STween::ResetForTests();
    SDK::TEXT::SFontManager::ResetForTests();
  }
};

TEST_P(WidgetsScene, SliderListBoxAndAPageOfTheScroller) {
  auto layer = app->layerWindow();
  auto slider = Create<Skin>();
  slider->_x(40);
  slider->_y(40);
  slider->setProcent(75);  // knob at 222.75
  layer->addChild(slider);

  // Two lists of the same names: the left with the second name selected, the right after
  // its selected name was removed.
  SRef<Names> lists[2];
  // The lists stand at x = 40 and x = 360, each over a panel exactly three rows high, so a fourth
  // row would show beneath the panel.
  for (int i = 0; i < 2; ++i) {
    auto panel = Solid(300, 3 * 38, 0xFF203040);
    panel->_x(40 + i * 320);
    panel->_y(120);
    layer->addChild(panel);
    lists[i] = Create<Names>();
    lists[i]->_x(40 + i * 320);
    lists[i]->_y(120);
    for (const char* n : {"Ada", "Brann", "Corvin", "Dagny"}) lists[i]->Row(n);
    lists[i]->selectLine(1);  // drawn at half opacity
    layer->addChild(lists[i]);
  }
  // isNumSelect() gives the index of the selected line, here 1, so Brann is removed. Ada, Corvin
  // and Dagny remain and fill the three visible rows.
  lists[1]->remove(lists[1]->isNumSelect());

  const std::string star =
      "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'>"
      "<rect width='200' height='200' fill='#f0e0a0'/>"
      "<polygon points='100,10 125,75 195,75 140,115 160,185 100,145 40,185 60,115 5,75 75,75' fill='#3050d0'/>"
      "</svg>";
  SDK::CONTROLS::PAGESLIDER::SPageSliderBase::PageList pages;
  for (int i = 0; i < 3; ++i) {
    auto page = Create<SSprite>();
    auto art = Art(star);
    ASSERT_TRUE(art);
    // Centres the 200 wide drawing on the 300 wide page, leaving 50 on either side.
    art->_x(50);
    page->addChild(art);
    pages.push_back(page);
  }
  auto scroller = Create<SDK::CONTROLS::PAGESLIDER::SPageSliderBase>(300, 200, pages, false, 1);
  scroller->_x(420);
  scroller->_y(300);
  // The mask has the size of one page, so the neighbouring pages do not show beside it.
  scroller->ApplyMask(0, 0, 300, 200);
  layer->addChild(scroller);

  auto frame = Draw();
  ASSERT_TRUE(frame);
  if (const char* dir = std::getenv("TOLVARAN_SHOT_DIR")) platform::sdl::SaveBitmapPng(*frame, std::string(dir) + "/widgets.png");

  // Drops the alpha byte so that colours compare as plain RGB. Coordinates are used as frame
  // pixels directly, which holds because the suite runs at scale 1.
  auto at = [&](int x, int y) { return frame->getPixel32(x, y) & 0xFFFFFF; };
  // At y = 60 the track, which spans 55 to 65, lies under the knob, so this also checks that the
  // knob is drawn on top.
  EXPECT_EQ(at(40 + 230, 60), 0xFF8000u) << "knob at three quarters";
  EXPECT_EQ(at(40 + 100, 60), 0x606060u) << "track beside it";
  EXPECT_EQ(at(40 + 250, 120 + 15), 0x203040u) << "panel beside the first name";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    double x = 40 + i * 320;
    EXPECT_GT(CountGrey(*frame, x, 120, 300, 38, 230, 255), 40) << "first name in full white";
    EXPECT_EQ(CountGrey(*frame, x, 120 + 3 * 38, 300, 38, 100, 255), 0) << "nothing below the three rows shown";
  }
  EXPECT_EQ(CountGrey(*frame, 40, 120 + 38, 300, 38, 230, 255), 0) << "the selected name is dimmed";
  // Half white over 0x203040 (32, 48, 64) gives about 144, 152 and 160, which is why the range is
  // 120 to 160. A change to the panel colour or the opacity has to move these limits too.
  EXPECT_GT(CountGrey(*frame, 40, 120 + 38, 300, 38, 120, 160), 20) << "to half its white over the panel";
  EXPECT_GT(CountGrey(*frame, 360, 120 + 38, 300, 38, 230, 255), 40) << "the name behind it moved up, not dimmed";
  EXPECT_GT(CountGrey(*frame, 360, 120 + 2 * 38, 300, 38, 230, 255), 40) << "the fourth name came into view";
  // The drawing begins at 420 + 50 = 470, so x = 570, y = 400 is its point (100, 100), the middle
  // of the star.
  EXPECT_EQ(at(420 + 150, 300 + 100), 0x3050D0u) << "the star of the first page";
  EXPECT_EQ(at(420 + 60, 300 + 5), 0xF0E0A0u) << "page ground";
  EXPECT_EQ(at(420 + 320, 300 + 100), 0u) << "the next page is clipped";
}

TEST_P(WidgetsScene, LogConsoleOverTheScreen) {
  SDK::DEBUG::SLoger::ResetForTests();
  auto console = SDK::DEBUG::SLoger::CreateConsole(800, 600);
  std::string text;
  for (int i = 1; i <= 80; ++i) text += "SApplication -> frame " + std::to_string(i) + "\n";
  console->iLogVisible = text;
  SDK::DEBUG::SLoger::ShowConsole();
  platform::Rect screen{0, 0, 800, 600};
  platform::Point origin{0, 0};
  // Draws the console alone onto an opaque 0x3070A0 ground. That ground has a blue of 0xA0, so a
  // value below 0x30 further down shows that the backdrop covers it.
  auto shot = SDK::DISPLAY::SBitmapUtil::SpriteToBitmapData(console.get(), 0, nullptr, false, 0xFF3070A0, 1, &origin, &screen);
  ASSERT_TRUE(shot);
  if (const char* dir = std::getenv("TOLVARAN_SHOT_DIR")) platform::sdl::SaveBitmapPng(*shot, std::string(dir) + "/console.png");
  uint32_t ground = shot->getPixel32(300, 300) & 0xFFFFFF;
  EXPECT_LT(int(ground & 255), 0x30) << "the backdrop darkens what lies below";
  auto* copy = console->button("[COPY]");
  EXPECT_EQ(shot->getPixel32(int(copy->x()) + 4, int(copy->y()) + 4) & 0xFFFFFF, 0xFFFFFFu) << "button face";
  EXPECT_EQ(shot->getPixel32(int(console->scroller()->x()) + 25, int(console->scroller()->y()) + 35) & 0xFFFFFF, 0xFFFFFFu)
      << "thumb";
  // The fixture's TearDown() does not reset the log console, so the test does it here, lest the
  // static console reach later tests.
  SDK::DEBUG::SLoger::ResetForTests();
}

// Only scale 1, because the scenes check literal pixel positions.
INSTANTIATE_TEST_SUITE_P(AtScaleOne, WidgetsScene, ::testing::Values(1));

TEST(SdlClipboard, TextComesBack) {
  auto p = platform::sdl::SdlPlatform::Open(64, 64);
  if (!p) GTEST_SKIP() << "no window";
  // The text has two lines so that the check also covers the line break surviving the round trip.
  EXPECT_TRUE(p->SetClipboardText("line one\nline two"));
  EXPECT_EQ(p->GetClipboardText(), "line one\nline two");
}

}  // namespace
