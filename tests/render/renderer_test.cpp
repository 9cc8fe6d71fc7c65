// The allocation counter below pairs malloc with operator new on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "RenderFixture.h"

using namespace render_test;

namespace {

constexpr double PI = 3.14159265358979323846;
// Opaque ARGB, as Solid and fillRect take them; the Rgb constants below are what is expected back
// from the screen.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, YELLOW = 0xFFFFFF00,
                   WHITE = 0xFFFFFFFF, MAGENTA = 0xFFFF00FF;
const Rgb kBlack{0, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

// The scene, in units of an 80x80 canvas:
//  rotated  green 20x10 at (30,0), turned a quarter: covers x 20..30, y 0..20
//  clipped  container at (40,0) clipping to 20x20; a blue 40x40 from (-10,-10); inside, a
//           container clipping to (10,10,30,30) with a yellow 40x40: yellow at x 50..60, y 10..20
//  alpha    blue 40x20 at (0,40) under a half-alpha container with a red 20x20;
//           a half-transparent white 10x10 at (0,60) at alpha 0.5; an invisible and an alpha-0
//           magenta at (20,60) and (40,60)
//  atlas    cell 2 (blue) of a red|green|blue|white page, at (60,40) doubled, unfiltered
SRef<Container> Scene(double scale) {
  auto root = Create<Container>();
  root->scaleX(scale);
  root->scaleY(scale);

  auto rotated = AddImage(*root, Solid(20, 10, GREEN), 30, 0);
  // With y pointing down, a quarter turn sends (x,y) to (-y,x). The 20x10 image therefore reaches
  // 10 units left of its origin at x 30 and 20 units down.
  rotated->rotation(PI / 2);

  auto outer = AddContainer(*root, 40, 0);
  outer->clipRect(Rect{0, 0, 20, 20});
  // Overhangs the clip on all four sides: it would cover x 30..70, and the clip leaves 40..60.
  AddImage(*outer, Solid(40, 40, BLUE), -10, -10);
  auto inner = AddContainer(*outer, 0, 0);
  // Nested clips intersect. This one spans 10..40 on both axes, the outer one 0..20, so 10..20 is
  // left in the container's units, which is x 50..60 on the canvas.
  inner->clipRect(Rect{10, 10, 30, 30});
  AddImage(*inner, Solid(40, 40, YELLOW), 0, 0);

  AddImage(*root, Solid(40, 20, BLUE), 0, 40);
  auto half = AddContainer(*root, 0, 40);
  half->alpha(0.5);
  AddImage(*half, Solid(20, 20, RED), 0, 0);
  // The alphas multiply: 128/255 times 0.5 is about 0.25, so white over black reads as 64.
  AddImage(*root, Solid(10, 10, 0x80FFFFFF), 0, 60)->alpha(0.5);
  // Magenta is wanted by no sample, so either of these two images being drawn would show up as a
  // mismatch.
  AddImage(*root, Solid(20, 20, MAGENTA), 20, 60)->visible(false);
  AddImage(*root, Solid(20, 20, MAGENTA), 40, 60)->alpha(0);

  auto page = Bitmap::Make(40, 10, true, RED);
  page->fillRect({10, 0, 10, 10}, GREEN);
  page->fillRect({20, 0, 10, 10}, BLUE);
  page->fillRect({30, 0, 10, 10}, WHITE);
  // The cell's neighbours on the page are green and white. A region that is off by a texel, or
  // filtering across its border, would tint the corner samples.
  auto cell = AddImage(*root, Texture::SubTexture(Texture::FromBitmap(page), {20, 0, 10, 10}), 60, 40);
  cell->scaleX(2);
  cell->scaleY(2);
  cell->filter(TextureFilter::None);
  return root;
}

struct Sample {
  const char* what;
  double u, v;  // canvas units; the pixel whose centre is half a unit further is read
  Rgb want;
};

// Samples sit on both sides of an edge where they can: u 19 is black and u 20 is green at the
// rotated image's left side. "inner clip only" lies at x 65, inside the inner clip's 50..80 but
// past the outer clip's end at 60, so it fails if the inner clip replaces the outer one instead of
// narrowing it.
const Sample kSceneSamples[] = {
    {"rotated centre", 25, 10, kGreen},
    {"rotated top-left inside", 20, 0, kGreen},
    {"left of rotated", 19, 10, kBlack},
    {"right of rotated", 30, 10, kBlack},
    {"below rotated", 25, 20, kBlack},
    {"where the unrotated image would be", 35, 5, kBlack},
    {"clipped blue", 45, 5, kBlue},
    {"above the inner clip", 50, 9, kBlue},
    {"left of the inner clip", 49, 15, kBlue},
    {"both clips", 55, 15, kYellow},
    {"left of the outer clip", 39, 5, kBlack},
    {"right of the outer clip", 60, 5, kBlack},
    {"below the outer clip", 55, 20, kBlack},
    {"inner clip only", 65, 15, kBlack},
    {"half-alpha red over blue", 10, 50, {128, 0, 128}},
    {"blue beside it", 30, 50, kBlue},
    {"translucent white at half alpha", 5, 65, {64, 64, 64}},
    {"invisible", 30, 70, kBlack},
    {"alpha 0", 50, 70, kBlack},
    {"atlas cell centre", 70, 50, kBlue},
    {"atlas cell top-left", 60, 40, kBlue},
    {"atlas cell bottom-right", 79, 59, kBlue},
};

class RendererTest : public RenderFixture {};

TEST_P(RendererTest, SceneAtScales1And2) {
  for (double scale : {1.0, 2.0}) {
    auto root = Scene(scale);
    Draw(*root);
    // At dereferences frame, so a failed read has to end the test here.
    ASSERT_TRUE(frame);
    for (const Sample& s : kSceneSamples) {
      // For u = 19 this gives pixel 19 at scale 1 and 39 at scale 2, the last one before the
      // rotated image's edge at 40. Aiming at the middle of a unit keeps the truncation away from
      // exact boundaries.
      int x = int((s.u + 0.5) * scale), y = int((s.v + 0.5) * scale);
      EXPECT_TRUE(Near(At(x, y), s.want)) << s.what << " at scale " << scale << ", pixel " << x << "," << y;
    }
  }
}

TEST_P(RendererTest, BitmapChangeIsUploadedAgainOnlyThen) {
  auto root = Create<Container>();
  auto tex = Solid(10, 10, RED);
  AddImage(*root, tex, 0, 0);
  Draw(*root);
  // Taken as a baseline, so the checks below depend on differences and not on what the first frame
  // cost.
  long uploads = renderer->uploadCount();
  Draw(*root);
  EXPECT_EQ(renderer->uploadCount(), uploads) << "unchanged pixels are not sent again";

  // The bitmap is changed behind the renderer's back: nothing tells it, so it has to notice by
  // itself at the next draw.
  tex->bitmap()->fillRect({0, 0, 10, 10}, GREEN);
  Draw(*root);
  EXPECT_TRUE(Near(At(5, 5), kGreen));
  // Measured from the first frame, so this also rules out a repeated upload in the still frame
  // between.
  EXPECT_EQ(renderer->uploadCount(), uploads + 1);
}

// After a still frame, each change is drawn where it now is and nothing stays where it was;
// `kept` says whether the frame before is rewritten in place or built again.
struct KeptCase {
  const char* what;
  bool kept;
  // A plain function pointer, so the lambdas in the table cannot capture; what they need comes in
  // as arguments.
  void (*change)(Container& root, Container& box, Image& mover, Image& other);
  int x, y;  // where the mover's colour shows now
  Rgb want;
};
// Moving, turning, tinting and fading alter the values of quads that stay in place, so the frame
// is kept. A new clip, another texture, hiding, removal and reordering alter which quads there are
// or how they are grouped, so it is built again. "reordered" looks the same on screen because
// nothing overlaps; its point is the `kept` value. The turned child lands on x 0..10 and must
// cover the blue image, which comes earlier in the box.
const KeptCase kKeptCases[] = {
    {"moved child", true, [](Container&, Container&, Image& m, Image&) { m.x(30); }, 35, 5, kGreen},
    {"moved container", true, [](Container&, Container& b, Image&, Image&) { b.y(40); }, 25, 45, kGreen},
    {"turned child", true, [](Container&, Container&, Image& m, Image&) { m.rotation(PI / 2); m.x(10); },
     5, 5, kGreen},
    {"tinted child", true, [](Container&, Container&, Image& m, Image&) { m.tint(0x0000FF); }, 25, 5, kBlue},
    {"moved and tinted child", true,
     [](Container&, Container&, Image& m, Image&) {
       m.x(30);
       m.tint(0x0000FF);
     },
     35, 5, kBlue},
    {"moved and faded child", true,
     [](Container&, Container&, Image& m, Image&) {
       m.x(30);
       m.alpha(0.5);
     },
     35, 5, {0, 128, 0}},
    {"faded container", true, [](Container&, Container& b, Image&, Image&) { b.alpha(0.5); }, 25, 5, {0, 128, 0}},
    {"clipped container", false,
     [](Container&, Container& b, Image&, Image&) { b.clipRect(Rect{0, 0, 24, 10}); }, 22, 5, kGreen},
    {"other texture", false,
     [](Container&, Container&, Image& m, Image& o) {
       m.texture(o.texture());
       // The mover is tinted green, and yellow times green is green again. Without this reset the
       // new texture would not show.
       m.tint(0xFFFFFF);
     },
     25, 5, kYellow},
    {"hidden child", false, [](Container&, Container&, Image& m, Image&) { m.visible(false); }, 25, 5, kBlack},
    {"moved, then taken out", false,
     [](Container&, Container& b, Image& m, Image&) {
       m.x(30);
       // The move is still waiting to be drawn when the image leaves the tree, and it must not put
       // the image back at x 30.
       b.removeChild(&m);
     },
     35, 5, kBlack},
    {"reordered", false, [](Container& r, Container& b, Image&, Image&) { r.setChildIndex(&b, 1); }, 25, 5,
     kGreen},
};

TEST_P(RendererTest, KeptFramesShowEveryChangeWhereItIsNow) {
  for (const KeptCase& c : kKeptCases) {
    SCOPED_TRACE(c.what);
    auto root = Create<Container>();
    auto box = AddContainer(*root, 0, 0);
    AddImage(*box, Solid(10, 10, BLUE), 0, 0);
    auto mover = AddImage(*box, Solid(10, 10, WHITE), 20, 0);
    // The texture is white so that the tint alone decides the colour and a later tint replaces it
    // fully.
    mover->tint(0x00FF00);
    auto other = AddImage(*root, Solid(10, 10, YELLOW), 60, 60);
    Draw(*root);
    // The second draw follows no change, which is what makes it a still frame and leaves a kept
    // frame for the case to start from.
    Draw(*root);
    ASSERT_TRUE(renderer->lastFrameReused()) << "a still frame keeps the one before";
    ASSERT_TRUE(Near(At(25, 5), kGreen));
    c.change(*root, *box, *mover, *other);
    Draw(*root);
    EXPECT_EQ(renderer->lastFrameReused(), c.kept);
    EXPECT_TRUE(Near(At(c.x, c.y), c.want));
    // Cases that sample another point must leave (25,5) empty. For the clipped container that
    // point is not an old place but lies just past the clip's right edge at 24.
    if (c.x != 25 || c.y != 5) EXPECT_TRUE(Near(At(25, 5), kBlack)) << "the old place is clear";
    // No case changes this image, so losing it would mean that the wrong quads were rewritten.
    EXPECT_TRUE(Near(At(65, 65), kYellow));
  }
}

// Frame after frame of changes in rows of images at three depths (the root, a box, and two
// boxes side by side inside it), while another renderer draws another tree now and then: each
// frame shows every image where it now is, and keeps the frame before unless one was taken out.
TEST_P(RendererTest, KeptFramesFollowChangesOverManyFrames) {
  // At 10 pixels a column, 16 columns fill the 160 pixel window exactly.
  constexpr int PER_ROW = 16;
  const uint32_t colours[] = {RED, GREEN, BLUE, YELLOW};
  auto root = Create<Container>();
  auto box = AddContainer(*root, 0, 20);
  // Offsets add up through the parents: left lies at 20 + 20 = 40 and right at 20 + 40 = 60. Row r
  // is thus at y = r * 20 on screen, which the pixel checks rely on.
  auto left = AddContainer(*box, 0, 20), right = AddContainer(*box, 0, 40);
  Container* rows[] = {root.get(), box.get(), left.get(), right.get()};
  struct Item {
    SRef<Image> img;
    int row, col;
    bool shifted = false, gone = false;
  };
  std::vector<Item> items;
  // Rows are filled in order, which the index in `at` depends on. Colours follow (r + c) % 4, so
  // neighbours along a row or column differ and a quad written into the next one's place is seen.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < PER_ROW; ++c)
      items.push_back({AddImage(*rows[r], Solid(4, 4, colours[(r + c) % 4]), c * 10, 0), r, c});
  auto elsewhere = Create<Container>();
  AddImage(*elsewhere, Solid(8, 8, WHITE), 0, 0);
  // Shares the SDL renderer with the fixture's Renderer. What it draws is wiped by the clear in
  // Draw, so its white square must not show in the checked frame, and its turn must not disturb
  // what the other one keeps.
  Renderer other(sdl);

  auto at = [&](int row, int col) -> Item& { return items[size_t(row * PER_ROW + col)]; };
  auto move = [&](int row, int col) {
    Item& it = at(row, col);
    it.shifted = !it.shifted;
    // Moves the image between its two places. Images are 4 wide, so offsets 0..3 and 5..8 never
    // overlap each other or the next column, and the two places can be checked separately.
    it.img->x(col * 10 + (it.shifted ? 5 : 0));
  };
  struct Step {
    const char* what;
    std::vector<std::pair<int, int>> moves;  // (row, column); column -1: every fourth, -2: all
    // When otherDraws is set, the first word of `what` decides the moment: "after" draws the other
    // tree ahead of the moves, "before" draws it between the moves and Draw. A label starting with
    // anything else would leave that draw out without notice.
    bool otherDraws, removes, kept;
  };
  // The steps build on each other, as a move toggles and nothing is reset between them. Image
  // (2,5), for example, is shifted by the second step, put back by the third and shifted again by
  // the fourth. Reordering steps changes what each one tests. The removal is the one step that
  // expects a rebuild.
  const Step steps[] = {
      {"every fourth of each row", {{0, -1}, {1, -1}, {2, -1}, {3, -1}}, false, false, true},
      {"a whole row and two more", {{2, -2}, {0, 3}, {0, 9}}, false, false, true},
      {"one in each side box", {{2, 5}, {3, 5}}, false, false, true},
      {"the same again", {{2, 5}, {3, 5}}, false, false, true},
      {"after another renderer's frame", {{3, 7}, {1, 2}}, true, false, true},
      {"before another renderer's frame", {{3, 7}, {0, 1}}, true, false, true},
      {"one taken out, one moved", {{3, 6}}, false, true, false},
      {"moved again", {{3, 6}, {0, 0}}, false, false, true},
      {"nothing", {}, false, false, true},
  };
  // Builds the first frame, without which the first step would have nothing to keep.
  Draw(*root);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.otherDraws && std::string(step.what).rfind("after", 0) == 0) other.render(*elsewhere);
    for (auto [row, col] : step.moves) {
      if (col >= 0) {
        move(row, col);
        continue;
      }
      // The conditional is evaluated before the addition: -1 visits columns 0, 4, 8 and 12, and -2
      // visits all 16.
      for (int c = 0; c < PER_ROW; c += col == -1 ? 4 : 1) move(row, c);
    }
    if (step.removes) {
      at(3, 3).img->removeFromParent();
      // The item stays in the list, so that indexes remain valid and both of its places are
      // checked for black from now on.
      at(3, 3).gone = true;
    }
    // The moves of this step are pending here, and another renderer drawing a different tree must
    // not use them up.
    if (step.otherDraws && std::string(step.what).rfind("before", 0) == 0) other.render(*elsewhere);
    Draw(*root);
    EXPECT_EQ(renderer->lastFrameReused(), step.kept);
    for (const Item& it : items) {
      int x = it.col * 10 + 2, y = it.row * 20 + 2;
      // The textures are one solid colour, so the first pixel of the bitmap gives the colour
      // expected anywhere in the image.
      Rgb here = it.gone ? kBlack : RgbOf(it.img->texture()->bitmap()->pixelPM(0, 0));
      // Checks the current place and then the other one, two pixels in from the left: 2 and 7 for
      // an unshifted image in column 0.
      EXPECT_TRUE(Near(At(x + (it.shifted ? 5 : 0), y), here)) << "row " << it.row << ", column " << it.col;
      EXPECT_TRUE(Near(At(x + (it.shifted ? 0 : 5), y), kBlack)) << "row " << it.row << ", column " << it.col;
    }
  }
}

TEST_P(RendererTest, KeptFramesFollowPixelsAndDroppedTextures) {
  auto root = Create<Container>();
  auto tex = Solid(10, 10, RED);
  AddImage(*root, tex, 0, 0);
  auto gone = Solid(10, 10, BLUE);
  AddImage(*root, gone, 20, 0);
  Draw(*root);
  // New pixels leave the quad's geometry as it was, so the frame can be kept while the texture is
  // sent again.
  tex->bitmap()->fillRect({0, 0, 10, 10}, GREEN);
  Draw(*root);
  EXPECT_TRUE(renderer->lastFrameReused());
  EXPECT_TRUE(Near(At(5, 5), kGreen)) << "new pixels under a kept quad";
  // The image stays in the tree and is not changed itself; its texture alone is gone, and the
  // renderer has to find that out.
  gone->dispose();
  Draw(*root);
  EXPECT_TRUE(Near(At(25, 5), kBlack)) << "a disposed texture's kept quad goes";
  EXPECT_TRUE(Near(At(5, 5), kGreen));
}

TEST_P(RendererTest, DisposedOrDroppedTexturesDrawNothingAndAreReleased) {
  auto root = Create<Container>();
  auto page = Solid(20, 10, RED);
  auto img = AddImage(*root, page, 0, 0);
  // A region draws from the page's own pixels, so the page and its region count as one uploaded
  // texture below.
  AddImage(*root, Texture::SubTexture(page, {10, 0, 10, 10}), 30, 0);
  Draw(*root);
  EXPECT_TRUE(Near(At(35, 5), {255, 0, 0}));
  EXPECT_EQ(renderer->uploadedTextures(), 1);

  // Disposing the page reaches the region too, though the region is a Texture object of its own.
  page->dispose();
  Draw(*root);
  EXPECT_TRUE(Near(At(5, 5), kBlack));
  EXPECT_TRUE(Near(At(35, 5), kBlack)) << "a region of a disposed page";
  EXPECT_EQ(renderer->uploadedTextures(), 0);

  // A texture that nobody holds any more.
  root->removeChildren();
  img.reset();
  page.reset();
  auto other = Solid(10, 10, GREEN);
  AddImage(*root, other, 0, 0);
  Draw(*root);
  EXPECT_EQ(renderer->uploadedTextures(), 1);
  root->removeChildren();
  // The image went with removeChildren and this drops the remaining reference. The count is read
  // after another Draw, on an empty tree, so the release does not depend on something being drawn.
  other.reset();
  Draw(*root);
  EXPECT_EQ(renderer->uploadedTextures(), 0);
}

TEST_P(RendererTest, LostDeviceUploadsAgainFromBitmaps) {
  auto root = Scene(1);
  Draw(*root);
  // Read from the renderer, since how many of the scene's textures get uploaded may depend on
  // whether invisible images count.
  int textures = renderer->uploadedTextures();
  long uploads = renderer->uploadCount();

  SDL_Event e{};
  // The event is made by hand and no device is lost. The test covers how the renderer responds,
  // which is to forget its textures at once, before any draw.
  e.type = SDL_RENDER_DEVICE_RESET;
  EXPECT_TRUE(renderer->handleEvent(e));
  EXPECT_EQ(renderer->uploadedTextures(), 0);
  Draw(*root);
  // Each texture is sent again exactly once.
  EXPECT_EQ(renderer->uploadCount(), uploads + textures);
  EXPECT_TRUE(Near(At(55, 15), kYellow));
  EXPECT_TRUE(Near(At(70, 50), kBlue));

  e.type = SDL_MOUSEMOTION;
  // An unrelated event must be reported as not handled.
  EXPECT_FALSE(renderer->handleEvent(e));
}

// A large picture's kept pixels are packed once it is uploaded; it draws the same from the
// packed bands after a lost device, and a change to it unpacks it and is drawn.
TEST_P(RendererTest, LargeBitmapsArePackedOnceSentAndDrawTheSame) {
  // 640 x 520 pixels shown at an eighth: red rows 0-255, green 256-447, blue 448-519 (the
  // last, partial band).
  auto bmp = Bitmap::Make(640, 520, true, RED);
  // At an eighth the picture is 80x65 on screen, with the colour changes at y 32 and y 56.
  bmp->fillRect({0, 256, 640, 192}, GREEN);
  bmp->fillRect({0, 448, 640, 72}, BLUE);
  auto root = Create<Container>();
  auto img = AddImage(*root, Texture::FromBitmap(bmp), 0, 0);
  img->scaleX(0.125);
  img->scaleY(0.125);
  auto small = Solid(10, 10, YELLOW);
  // Covers x 70..80 at the top, clear of the column at x 40 that `check` reads.
  AddImage(*root, small, 70, 0);
  // The three points fall in different stripes: the centres of pixel rows 10, 45 and 63 map to
  // bitmap rows 84, 364 and 508. Bands that are swapped, missing or cut short at the end would
  // show as a wrong colour.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(Near(At(40, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(At(40, 45), kGreen));
    EXPECT_TRUE(Near(At(40, 63), kBlue));
  };
  Draw(*root);
  // bmp is the same object the texture draws from, so its state can be watched from here.
  EXPECT_TRUE(bmp->packed());
  EXPECT_FALSE(small->bitmap()->packed()) << "small pictures stay as they are";
  check("first upload");

  SDL_Event e{};
  // Forces another upload while the pixels exist in packed form.
  e.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_TRUE(renderer->handleEvent(e));
  Draw(*root);
  check("after a lost device");
  EXPECT_TRUE(bmp->packed()) << "sent again band by band";

  bmp->fillRect({0, 0, 640, 256}, YELLOW);
  // Writing unpacks straight away, without waiting for a draw.
  EXPECT_FALSE(bmp->packed());
  Draw(*root);
  EXPECT_TRUE(Near(At(40, 10), kYellow));
  // The draw above uploaded it a second time, so this tells a changed bitmap from one uploaded for
  // the first time.
  EXPECT_FALSE(bmp->packed()) << "a bitmap that changes stays unpacked";
}

// Two images of one texture, black on the left half and white on the right, stretched
// five times, one unfiltered and one filtered, in the same frame.
TEST_P(RendererTest, FilterPerImageInOneFrame) {
  auto bmp = Bitmap::Make(8, 2, true, 0xFF000000);
  bmp->fillRect({4, 0, 4, 2}, WHITE);
  auto tex = Texture::FromBitmap(bmp);
  auto root = Create<Container>();
  auto nearest = AddImage(*root, tex, 0, 0);
  nearest->filter(TextureFilter::None);
  auto linear = AddImage(*root, tex, 0, 20);
  // The list holds copies of the handles, which still point at the same two images.
  for (auto& img : {nearest, linear}) {
    img->scaleX(5);
    img->scaleY(5);
  }
  Draw(*root);
  // Far from the colour edge, so it holds for both drivers.
  EXPECT_TRUE(Near(At(5, 5), kBlack));
  EXPECT_TRUE(Near(At(35, 5), {255, 255, 255}));
  // SDL's software geometry neither filters nor maps texels exactly at their edges.
  if (IsSoftware()) return;
  // Each texel is 5 pixels wide and black ends after 4 of them, so the edge is at x 20 and these
  // two pixels touch it.
  EXPECT_TRUE(Near(At(19, 5), kBlack)) << "nearest: last black texel";
  EXPECT_TRUE(Near(At(20, 5), {255, 255, 255})) << "nearest: first white texel";
  // The centre of pixel 19 is at 19.5 / 5 = 3.9 texels, 0.4 of the way from the last black centre
  // at 3.5 to the first white one at 4.5. Exact blending gives about 102; the wide bounds leave
  // room for drivers that differ.
  EXPECT_GT(At(19, 25).r, 30) << "linear blends across the texel edge";
  EXPECT_LT(At(19, 25).r, 225);
}

TEST_P(RendererTest, FlattenedContainerDrawsItsSnapshotWherever) {
  auto root = Create<Container>();
  auto flat = AddContainer(*root, 0, 0);
  auto img = AddImage(*flat, Solid(10, 10, RED), 0, 0);
  auto clipped = AddContainer(*flat, 0, 20);
  clipped->clipRect(Rect{0, 0, 5, 10});
  AddImage(*clipped, Solid(10, 10, RED), 0, 0);
  // Flattened before any draw, so the snapshot holds the red image at x 0 and the clipped one
  // below it.
  flat->flatten();
  Draw(*root);

  // Changes inside do not show; moving and fading the container does.
  img->x(20);
  // Drawn live, this image would now be green at x 60..70. The checks below want faded red at
  // 40..50 and black at 65.
  img->texture(Solid(10, 10, GREEN));
  flat->x(40);
  flat->alpha(0.5);
  Draw(*root);
  EXPECT_TRUE(Near(At(45, 5), {128, 0, 0}));
  EXPECT_TRUE(Near(At(65, 5), kBlack));
  EXPECT_TRUE(Near(At(42, 25), {128, 0, 0})) << "the inner clip moves with the container";
  // The clip is 5 wide and ends at 40 + 5 = 45, while the red image inside it would reach 50.
  EXPECT_TRUE(Near(At(47, 25), kBlack));

  flat->alpha(1);
  // Flattening a flattened container takes in the changes made since: the image is now at 40 + 20
  // = 60 and green.
  flat->flatten();  // again: a new snapshot
  Draw(*root);
  EXPECT_TRUE(Near(At(45, 5), kBlack));
  EXPECT_TRUE(Near(At(65, 5), kGreen));

  // Changed while still flattened, so it first shows once unflatten brings live drawing back.
  img->x(0);
  flat->unflatten();
  Draw(*root);
  EXPECT_TRUE(Near(At(45, 5), kGreen));
  // Asked after a Draw, by which time the renderer must have let go of the snapshot.
  EXPECT_FALSE(renderer->hasFlatCache(*flat)) << "the snapshot goes with the flattening";
}

// A drawable kind of its own, made outside the renderer: a bar of two cells of one page,
// each with its own tint, the way glyph runs hand over their quads.
struct TwoCellBar : DisplayObject {
  explicit TwoCellBar(SRef<Texture> page) : page(std::move(page)) {}
  // Quads are given in the bar's own units, each 10x10 cell stretched to 20x20. The bar's position
  // is not applied here, yet the samples find it at (60,40), so the batch must be given
  // coordinates without it.
  void draw(QuadBatch& batch) const override {
    batch.add(page, {0, 0, 10, 10}, {0, 0, 20, 20}, TextureFilter::None, 0xFF0000);
    batch.add(page, {10, 0, 10, 10}, {20, 0, 20, 20}, TextureFilter::None, 0x0000FF);
  }
  // Has to cover both quads, 40x20 together, and must follow any change made to draw.
  Rect getBounds(const DisplayObject* space) const override {
    return getTransformationMatrix(space).transformRect({0, 0, 40, 20});
  }
  SRef<Texture> page;
};

TEST_P(RendererTest, TintsMultiplyTheTextureAndNewKindsDrawThroughTheBatch) {
  auto root = Create<Container>();
  auto white = AddImage(*root, Solid(10, 10, WHITE), 0, 0);
  white->tint(0x00FF00);
  auto halfWhite = AddImage(*root, Solid(10, 10, 0x80FFFFFF), 20, 0);
  halfWhite->tint(0xFF0000);
  auto faded = AddImage(*root, Solid(10, 10, 0xFFFFFFFF), 40, 0);
  faded->tint(0x0000FF);
  faded->alpha(0.5);
  auto page = Bitmap::Make(20, 10, true, WHITE);
  // Grey keeps the second cell from being pure blue: 0x80 times the blue tint gives 128, which
  // shows that texture and tint are multiplied.
  page->fillRect({10, 0, 10, 10}, 0xFF808080);
  auto bar = Create<TwoCellBar>(Texture::FromBitmap(page));
  bar->x(60);
  bar->y(40);
  root->addChild(bar);
  Draw(*root);
  EXPECT_TRUE(Near(At(5, 5), kGreen)) << "white tinted green";
  EXPECT_TRUE(Near(At(25, 5), {128, 0, 0})) << "half-transparent white tinted red, over black";
  EXPECT_TRUE(Near(At(45, 5), {0, 0, 128})) << "tinted blue and faded to half";
  EXPECT_TRUE(Near(At(70, 50), {255, 0, 0})) << "first cell of the new kind, tinted red";
  EXPECT_TRUE(Near(At(90, 50), {0, 0, 128})) << "second cell: grey tinted blue";
  // The bar ends at 60 + 40 = 100.
  EXPECT_TRUE(Near(At(105, 50), kBlack));
  // Three images with a texture each make three calls, and the bar makes the fourth, so a
  // different tint does not split a call.
  EXPECT_EQ(renderer->lastDrawCalls(), 4) << "the bar's two quads share one call";
}

struct BatchCase {
  const char* what;
  int expectedCalls;
  // Must add exactly 100 quads, as the test checks that number for every case.
  void (*build)(Container& root, const std::vector<SRef<Texture>>& textures);
};

// Images are 10x10 on a 12 pixel grid, so the ten columns and rows end at 118, inside the window
// and without overlap. A call ends when texture, filter or clip differs from the quad before,
// which is why strict alternation costs 100 calls.
const BatchCase kBatchCases[] = {
    {"one texture", 1,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       for (int i = 0; i < 100; ++i) AddImage(root, t[0], i % 10 * 12, i / 10 * 12);
     }},
    {"alternating textures", 100,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       for (int i = 0; i < 100; ++i) AddImage(root, t[i % 2], i % 10 * 12, i / 10 * 12);
     }},
    {"cells of one atlas page", 1,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       // Two regions, but one page underneath, so alternating between them costs nothing.
       auto a = Texture::SubTexture(t[2], {0, 0, 5, 10}), b = Texture::SubTexture(t[2], {5, 0, 5, 10});
       for (int i = 0; i < 100; ++i) AddImage(root, i % 2 ? a : b, i % 10 * 12, i / 10 * 12);
     }},
    {"one texture, alternating filters", 100,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       for (int i = 0; i < 100; ++i)
         AddImage(root, t[0], i % 10 * 12, i / 10 * 12)->filter(i % 2 ? TextureFilter::None : TextureFilter::Bilinear);
     }},
    {"two different clips", 2,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       for (int k = 0; k < 2; ++k) {
         auto c = AddContainer(root, 0, 0);
         // Each group of 50 fills five rows, 58 pixels high, and fits inside its own 60 pixel
         // clip. No image is cut, so the second call comes from the clips being different.
         c->clipRect(Rect{0, k * 60.0, 160, 60});
         for (int i = 0; i < 50; ++i) AddImage(*c, t[0], i % 10 * 12, k * 60 + i / 10 * 12);
       }
     }},
    {"siblings with equal clips", 1,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       for (int k = 0; k < 2; ++k) {
         auto c = AddContainer(root, 0, 0);
         // The rectangles are equal in value though they belong to different containers, and that
         // is enough to share a call.
         c->clipRect(Rect{0, 0, 160, 160});
         for (int i = 0; i < 50; ++i) AddImage(*c, t[0], i % 10 * 12, k * 60 + i / 10 * 12);
       }
     }},
    {"flattened container", 1,
     [](Container& root, const std::vector<SRef<Texture>>& t) {
       auto c = AddContainer(root, 0, 0);
       for (int i = 0; i < 100; ++i) AddImage(*c, t[0], i % 10 * 12, i / 10 * 12);
       c->flatten();
     }},
};

TEST_P(RendererTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
  std::vector<SRef<Texture>> textures = {Solid(10, 10, RED), Solid(10, 10, GREEN), Solid(10, 10, BLUE)};
  for (const BatchCase& c : kBatchCases) {
    auto root = Create<Container>();
    c.build(*root, textures);
    Draw(*root);
    EXPECT_EQ(renderer->lastDrawCalls(), c.expectedCalls) << c.what;
    // Guards the call count, which would also be low if quads were dropped.
    EXPECT_EQ(renderer->lastQuads(), 100) << c.what;
  }
}


// The PNG holds what was on screen: read it back and compare every pixel.
TEST_P(RendererTest, ScreenshotPngHoldsTheFrame) {
  auto root = Scene(2);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  // Draw is not used because it presents at the end. Both the read below and SaveScreenshot need
  // the frame while it is still in the back buffer.
  renderer->render(*root);
  auto shown = ReadScreenPixels(sdl);
  // The driver's name keeps the two variants from writing to the same file when run side by side.
  std::string path = ::testing::TempDir() + "screenshot_" + GetParam() + ".png";
  ASSERT_TRUE(SaveScreenshot(sdl, path));
  SDL_RenderPresent(sdl);

  auto loaded = Bitmap::Load(path);
  // Deleted ahead of the checks, so a failed comparison leaves no file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(shown && loaded);
  ASSERT_EQ(loaded->width(), SIZE);
  ASSERT_EQ(loaded->height(), SIZE);
  // PNG is lossless, so pixels are compared exactly, alpha included. Counting gives one message
  // instead of up to 25600.
  int differing = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) differing += loaded->pixelPM(x, y) != shown->pixelPM(x, y);
  EXPECT_EQ(differing, 0);
  // Pixel (50,20) at scale 2 is (25,10) on the canvas, the centre of the rotated green image. It
  // proves that the two equal pictures are not both blank.
  EXPECT_EQ(shown->pixelPM(50, 20), 0xFF00FF00u);
  EXPECT_EQ(shown->pixelPM(2, 2), 0xFF000000u) << "opaque black, whatever the back buffer keeps in alpha";
}

TEST(Screenshot, UnwritableOrUnreadableFails) {
  auto bmp = Bitmap::Make(4, 4);
  EXPECT_FALSE(SaveBitmapPng(*bmp, "/nonexistent-dir/shot.png"));
  // The path could be written; the null renderer is what makes this fail.
  EXPECT_FALSE(SaveScreenshot(nullptr, ::testing::TempDir() + "none.png"));
}
}  // namespace

// Counts allocations through operator new, for the steady-state check below. Sanitizers
// bring their own allocator, so there the check is left out.
#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 0
#else
#define COUNTS_ALLOCATIONS 1
namespace {
long gAllocations = 0;
}
// Replaces the global operator for the whole test program, so allocations by standard containers
// and smart pointers are counted. Direct malloc calls, as C libraries make, are not.
void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, which would be mistaken for running out of memory, so at least one
  // byte is asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the operator above, which counts it once.
void* operator new[](std::size_t n) { return operator new(n); }
// All four forms must use free, because the memory comes from malloc whichever form of new was
// called.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

TEST_P(RendererTest, SteadyFramesAllocateNothing) {
#if !COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are not counted under the sanitizer";
#else
  auto root = Scene(2);
  auto flat = AddContainer(*root, 0, 100);
  // Each image has a texture of its own, and the uploads take place in the first frames, before
  // counting starts.
  for (int i = 0; i < 20; ++i) AddImage(*flat, Solid(4, 4, i % 2 ? RED : GREEN), i * 5, 0);
  flat->flatten();
  auto moving = AddImage(*root, Solid(8, 8, WHITE), 0, 120);
  // Early frames may allocate for uploads, the snapshot and growing buffers. render is called
  // directly because Draw would add a new Bitmap per frame to the count.
  for (int i = 0; i < 3; ++i) renderer->render(*root);
  long before = gAllocations;
  for (int i = 0; i < 10; ++i) {
    // A live image and a flattened container both change in each frame, so the zero covers
    // changing frames and not just still ones.
    moving->x(i * 3);
    moving->rotation(i * 0.1);
    flat->x(i);
    renderer->render(*root);
  }
  EXPECT_EQ(gAllocations - before, 0);
#endif
}

// Runs each test once per driver, with names ending in /opengl or /software. A driver that SDL
// lacks is skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Drivers, RendererTest, ::testing::Values("opengl", "software"), DriverName);

}  // namespace
