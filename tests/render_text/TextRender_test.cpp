// Text fields drawn on the offscreen driver and read back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "SDK/CORE/SApplication.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/STextField.h"
#include "platform/gpu/BitmapFont.h"
#include "PackagedFonts.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/TextField.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

using platform::Create;
using platform::SRef;
using platform::gpu::BitmapFont;
using platform::gpu::TextField;
using SDK::CORE::SApplication;
using SDK::TEXT::SFontManager;
using SDK::TEXT::STextField;

namespace {

using testing_support::PackagedFontItems;
const std::string& kChars = testing_support::kPackagedFontChars;

// Each test calls Open() itself because the window size differs. TearDown() undoes whatever part
// of Open() was reached, guided by the video flag and the null pointers.
class TextRender : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // Set as soon as the subsystem is up, so that a failure further down still leads to the
    // matching quit in TearDown().
    video = true;
    window = SDL_CreateWindow("text", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) GTEST_SKIP() << SDL_GetError();
    renderer = std::make_unique<platform::sdl::Renderer>(sdl);
    // A new root for each Open(), so nothing added for an earlier window is drawn in the next.
    root = Create<platform::gpu::Container>();
  }
  // Order matters: the wrapper goes before the SDL renderer it draws with, that before its window,
  // and the video subsystem last. SCALE and the font manager are static and would otherwise carry
  // over into the next test.
  void TearDown() override {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SFontManager::ResetForTests();
    SApplication::SCALE = 1;
  }
  // Clears to an opaque 0xRRGGBB colour, renders the root over it and reads the result back. The
  // default splits into 74, 127, 181, which is far from both the gold and the black that the font
  // test counts.
  SRef<platform::Bitmap> Draw(uint32_t background = 0x4A7FB5) {
    SDL_SetRenderDrawColor(sdl, background >> 16 & 255, background >> 8 & 255, background & 255, 255);
    SDL_RenderClear(sdl);
    renderer->render(*root);
    return platform::sdl::ReadScreenPixels(sdl);
  }
  void Save(const platform::Bitmap& frame, const std::string& name) {
    if (const char* dir = std::getenv("TOLVARAN_SHOT_DIR")) platform::sdl::SaveBitmapPng(frame, std::string(dir) + "/" + name);
  }
  // Pixels of `frame` inside a rectangle whose colour is near `rgb`.
  static int Count(const platform::Bitmap& frame, platform::Rect r, uint32_t rgb, int tol = 40) {
    int n = 0;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
      for (int x = int(r.x); x < int(r.right()); ++x) {
        uint32_t p = frame.getPixel32(x, y);
        // The channels become int before the subtraction, since an unsigned difference would wrap
        // below zero. With a tolerance of 40, 0xFFD361 (255, 211, 97) accepts green from 171 to
        // 251 and blue from 57 to 137.
        int dr = int(p >> 16 & 255) - int(rgb >> 16 & 255), dg = int(p >> 8 & 255) - int(rgb >> 8 & 255),
            db = int(p & 255) - int(rgb & 255);
        // The comparison adds 0 or 1. All three channels must be near, so a match in brightness
        // alone does not count.
        n += std::abs(dr) <= tol && std::abs(dg) <= tol && std::abs(db) <= tol;
      }
    return n;
  }
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::sdl::Renderer> renderer;
  SRef<platform::gpu::Container> root;
};

}  // namespace

TEST_F(TextRender, FourPackagedFontsAtScaleOneAndTwo) {
  // Both scales run inside one test body, so each pass has to build its fonts and window anew and
  // take them down by hand at the end.
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    SFontManager::ResetForTests();
    // Set before the fonts are generated and the fields created, so that both work at this pass's
    // scale.
    SApplication::SCALE = scale;
    Open(800 * scale, 420 * scale);
    auto items = PackagedFontItems();
    for (auto f : items->child("fonts").children("font"))
      SFontManager::instance().GenerateFontFromString(kChars, "InternationalPlayboy", f.attribute("size").as_int(),
                                                      false, false, f.attribute("charMarginX").as_int(),
                                                      f.attribute("name").value(), 0, 0, 0, f);
    // Called once, after the loop has generated every font listed in the packaged items.
    SFontManager::instance().UnionBitmapFonts();
    struct Line {
      const char* family;
      int size;
      const char* text;
    };
    const Line lines[] = {{"InternationalPlayboy", 50, "Level 12  Score 3,450"},
                          {"InternationalPlayboyShadow", 50, "Tap the semaphore!"},
                          {"InternationalPlayboyShadow", 70, "Switch: 42%"},
                          {"InternationalPlayboyShadow", 90, "Tolvaran"},
                          {"arial", 20, "Plain text in the packaged face (arial), 20 units."}};
    // Each line starts its size plus 14 units below the one before, so the tops fall at 10, 74,
    // 138, 222 and 326. The bands checked below depend on these positions.
    double y = 10;
    for (const auto& l : lines) {
      auto f = Create<STextField>(std::string(l.family), l.size, 0xFFD361, STextField::ALIGN_LEFT);
      f->_x(10);
      f->_y(y);
      f->_text(l.text);
      root->addChild(f);
      y += l.size + 14;
    }
    auto frame = Draw();
    ASSERT_TRUE(frame);
    Save(*frame, "fonts_scale" + std::to_string(scale) + ".png");
    // Gold faces with their dark glow in each line's band.
    EXPECT_GT(Count(*frame, {0, 10.0 * scale, 800.0 * scale, 50.0 * scale}, 0xFFD361), 200 * scale * scale);
    // The minimum grows with the area: 100 dark pixels at scale 1, 400 at scale 2. The
    // background's blue of 181 lies outside the tolerance of 60, so only drawn pixels count.
    EXPECT_GT(Count(*frame, {0, 10.0 * scale, 800.0 * scale, 50.0 * scale}, 0x000000, 60), 100 * scale * scale);
    EXPECT_GT(Count(*frame, {0, 340.0 * scale, 800.0 * scale, 24.0 * scale}, 0xFFD361), 50 * scale * scale)
        << "the plain face draws what no bitmap font carries";
    root->removeChildren();
    // Closes this pass's window before the next Open(). The test framework calls TearDown() once
    // more after the body, so the pointers and the flag are cleared below; otherwise the same
    // window and renderer would be destroyed twice.
    TearDown();
    window = nullptr;
    sdl = nullptr;
    video = false;
  }
}

TEST_F(TextRender, ColourComesThroughTheTintAndLongTextsDrawInOneBatch) {
  Open(400, 300);
  SFontManager::instance();
  auto f = Create<TextField>(0, 0, "", "arial", 16, 0xFF0000);
  f->autoSize(platform::gpu::TextAutoSize::Both);
  std::string text;
  // Makes 40 lines of 50 letters, with a break after each 50th (i = 49, 99 and so on). The block
  // is taller than the window, yet the quad count below still expects all 2000 letters.
  for (int i = 0; i < 2000; ++i) text += char('a' + i % 26), text += (i % 50 == 49) ? "\n" : "";
  f->text(text);
  root->addChild(f);
  auto frame = Draw(0xFFFFFF);
  EXPECT_EQ(renderer->lastDrawCalls(), 1) << "2000 glyphs of one page in one batch";
  EXPECT_GE(renderer->lastQuads(), 2000);
  EXPECT_GT(Count(*frame, {0, 0, 400, 300}, 0xFF0000, 60), 500) << "white glyphs tinted red";
  // If red and blue were swapped on the way, the glyphs would come out as 0x0000FF; the white
  // background cannot match because its red is 255.
  EXPECT_EQ(Count(*frame, {0, 0, 400, 300}, 0x0000FF, 60), 0);
}
