/*
 * Checks the drawing helpers pixel by pixel: masking and scaling bitmaps, drawing display objects
 * into bitmaps and back, walking display trees, stepping clips, rasterising SVG and fitting a
 * sprite to the stage. Most tests build a small scene from boxes of known bounds, run one helper
 * and compare sizes, offsets and single pixels with values worked out by hand. Clips that play and
 * the stage fitting need a running shell; the rest work on objects alone.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SDK/DISPLAY/SBitmapUtil.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/DISPLAY/SSpriteUtil.h"
#include "SDK/DISPLAY/SVectorArt.h"
#include "ShellFixture.h"

using namespace SDK::DISPLAY;
using platform::Bitmap;
using platform::Create;
using platform::SRef;

namespace {

// The top byte is the alpha, which premultiplying leaves as it is.
uint8_t Alpha(const Bitmap& b, int x, int y) { return b.pixelPM(x, y) >> 24; }

TEST(ApplyMask, RedChannelBecomesAlpha) {
  auto src = Bitmap::Make(4, 2, true, 0x40123456);  // its own alpha is not used
  // The mask's red value becomes the alpha, or 255 minus it when inverted. A mask 2 wide over a
  // source 4 wide leaves x = 3 uncovered, and that pixel comes out opaque.
  struct Case {
    const char* name;
    uint32_t mask;
    int maskW;
    bool inv;
    uint8_t left, right;
  } cases[] = {
      {"black", 0xFF000000, 4, false, 0, 0},       {"white", 0xFFFFFFFF, 4, false, 255, 255},
      {"black inverted", 0xFF000000, 4, true, 255, 255}, {"white inverted", 0xFFFFFFFF, 4, true, 0, 0},
      {"red only", 0xFF800000, 4, false, 0x80, 0x80}, {"green is ignored", 0xFF00FF00, 4, false, 0, 0},
      {"half-width mask", 0xFF000000, 2, false, 0, 255},
  };
  for (const auto& c : cases) {
    auto mask = Bitmap::Make(c.maskW, 2, false, c.mask);
    auto out = SBitmapUtil::applyMask(*src, *mask, c.inv);
    ASSERT_EQ(out->width(), 4) << c.name;
    EXPECT_EQ(Alpha(*out, 0, 1), c.left) << c.name;
    EXPECT_EQ(Alpha(*out, 3, 1), c.right) << c.name;
  }
  EXPECT_EQ(src->getPixel32(0, 0) >> 24, 0x40u) << "the source is unchanged";
}

TEST(ApplyMask, LargerMaskIsReadOverTheSourceOnly) {
  auto src = Bitmap::Make(2, 2, false, 0xFF00FF00);
  auto mask = Bitmap::Make(8, 8, false, 0xFF000000);
  // One white pixel in a black mask shows that the mask is read pixel for pixel and not shrunk to
  // the source: 1, 1 stays opaque and 0, 0 vanishes.
  mask->setPixel32(1, 1, 0xFFFFFFFF);
  auto out = SBitmapUtil::applyMask(*src, *mask);
  EXPECT_EQ(out->width(), 2);
  EXPECT_EQ(Alpha(*out, 0, 0), 0);
  EXPECT_EQ(out->getPixel32(1, 1), 0xFF00FF00u);
}

TEST(ScaleBitmapData, SizesRoundUpAndRoundedFillsThem) {
  auto src = Bitmap::Make(10, 10, true, 0xFFFF0000);
  // 10 x 0.33 is 3.3, rounded up to 4. The plain result leaves the last row and column partly
  // covered, while the rounded one stretches the drawing over all 4.
  auto plain = SBitmapUtil::ScaleBitmapData(*src, 0.33);
  auto rounded = SBitmapUtil::ScaleBitmapData(*src, 0.33, true, true);
  for (auto* b : {plain.get(), rounded.get()}) {
    EXPECT_EQ(b->width(), 4);
    EXPECT_EQ(b->height(), 4);
  }
  EXPECT_EQ(Alpha(*plain, 1, 1), 255);
  EXPECT_LT(Alpha(*plain, 3, 3), 200) << "3.3 pixels cover a third of the last column";
  EXPECT_GT(Alpha(*plain, 3, 3), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(rounded->getPixel32(x, y), 0xFFFF0000u) << x << "," << y;

  auto big = Bitmap::Make(100, 3, true, 0xFF0000FF);
  // The product lies a hair above 7 through floating point error, so rounding up needs a tolerance
  // or it would add an empty column.
  EXPECT_EQ(SBitmapUtil::ScaleBitmapData(*big, 0.07)->width(), 7) << "not 8 for a product of 7.000000000000001";
}

TEST(ScaleBitmapData, ScaleOneCopiesAndDegenerateScalesDivideByNothing) {
  auto src = Bitmap::Make(5, 3, true, 0);
  src->setPixel32(2, 1, 0x80FF8000);
  auto copy = SBitmapUtil::ScaleBitmapData(*src, 1, false);
  ASSERT_EQ(copy->width(), 5);
  EXPECT_EQ(copy->height(), 3);
  // Compares the stored premultiplied values, so no conversion rounding can hide or cause a
  // difference.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(copy->pixelPM(x, y), src->pixelPM(x, y));

  // Zero, negative and not-a-number scales must still give a bitmap, of one transparent pixel, and
  // not a null.
  for (double s : {0.0, -1.0, std::nan("")}) {
    auto out = SBitmapUtil::ScaleBitmapData(*src, s, true, true);
    ASSERT_TRUE(out) << s;
    EXPECT_EQ(out->width(), 1);
    EXPECT_EQ(out->pixelPM(0, 0), 0u);
  }
  // Here the size would be 5,000,000 by 3,000,000, and the result is null, so callers must check
  // for it.
  EXPECT_FALSE(SBitmapUtil::ScaleBitmapData(*src, 1e6));
}

// A classic shape of known bounds: a filled rectangle.
class Box : public platform::classic::Node, public IBounds {
 public:
  Box(double x, double y, double w, double h, uint32_t rgb) : r{x, y, w, h}, rgb(rgb) {}
  // Fills the rectangle at its own offset within the node, fully opaque; the top byte of the
  // colour is ignored.
  void draw(cairo_t* cr) override {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
  }
  // Must agree with what draw fills, since the expected sizes and offsets below are worked out
  // from it.
  platform::Rect bounds() const override { return r; }
  platform::Rect r;
  uint32_t rgb;
};

TEST(SpriteToBitmapData, SizesCutTowardZeroAndTheOffsetPlacesTheDrawing) {
  auto box = Create<Box>(10, 20, 100.7, 30, 0xFF0000);
  // Starts at values that cannot be the answer, to show that the call overwrites them.
  platform::Point p{-1, -1};
  auto at1 = SBitmapUtil::SpriteToBitmapData(box.get(), 2, &p);
  // The border counts on both sides: 100.7 + 2 x 2 = 104.7, cut to 104, and 30 + 4 = 34. The
  // offset is the box's corner less the border, 10 - 2 = 8 and 20 - 2 = 18.
  EXPECT_EQ(at1->width(), 104);
  EXPECT_EQ(at1->height(), 34);
  EXPECT_DOUBLE_EQ(p.x, 8);
  EXPECT_DOUBLE_EQ(p.y, 18);
  EXPECT_EQ(Alpha(*at1, 1, 1), 0) << "border";
  EXPECT_EQ(at1->getPixel32(3, 3), 0xFFFF0000u);

  auto at15 = SBitmapUtil::SpriteToBitmapData(box.get(), 2, &p, true, 0, 1.5);
  // The scale applies before the cut: 104.7 x 1.5 = 157.05 gives 157, where cutting first would
  // give 156. The offset scales too, 8 x 1.5 = 12.
  EXPECT_EQ(at15->width(), 157);
  EXPECT_DOUBLE_EQ(p.x, 12);

  // A given origin and frame replace the measured bounds, so the bitmap is the full 200 by 100 and
  // the box keeps its place at 10, 20 inside it.
  platform::Point origin{0, 0};
  platform::Rect frame{0, 0, 200, 100};
  auto framed = SBitmapUtil::SpriteToBitmapData(box.get(), 0, nullptr, true, 0, 1, &origin, &frame);
  EXPECT_EQ(framed->width(), 200);
  EXPECT_EQ(framed->getPixel32(15, 25), 0xFFFF0000u) << "drawn where the symbol's origin puts it";
  EXPECT_EQ(Alpha(*framed, 5, 5), 0);
}

// The object's own scale sizes and places the drawing; a parent's does not.
TEST(SpriteToBitmapData, TheObjectsOwnScaleCountsAndSizesCutAfterIt) {
  auto parent = Create<platform::classic::Container>();
  parent->scaleX(3);
  auto box = Create<Box>(10, 20, 50, 30, 0xFF0000);
  box->scaleX(2);
  box->scaleY(0.5);
  parent->addChild(box);
  // Third case: the box's own scale makes it 100 by 15 at 20, 10. The border gives 104 by 19, and
  // 1.5 gives 156 by 28.5, cut to 28. The offset is (20 - 2) x 1.5 = 27 and (10 - 2) x 1.5 = 12.
  struct Case {
    int b;
    double scale;
    int w, h;
    double px, py;
  } cases[] = {{0, 1, 100, 15, 20, 10}, {2, 1, 104, 19, 18, 8}, {2, 1.5, 156, 28, 27, 12}, {1, 3, 306, 51, 57, 27}};
  for (const Case& c : cases) {
    platform::Point p;
    auto out = SBitmapUtil::SpriteToBitmapData(box.get(), c.b, &p, true, 0, c.scale);
    EXPECT_EQ(out->width(), c.w) << c.b << " " << c.scale;
    EXPECT_EQ(out->height(), c.h) << c.b << " " << c.scale;
    EXPECT_DOUBLE_EQ(p.x, c.px) << c.b << " " << c.scale;
    EXPECT_DOUBLE_EQ(p.y, c.py) << c.b << " " << c.scale;
  }
  auto out = SBitmapUtil::SpriteToBitmapData(box.get(), 0);
  EXPECT_EQ(out->getPixel32(99, 14), 0xFFFF0000u) << "the drawing fills the scaled size";
  // (18.5 + 4) x 2.8 is 63, but 62.99999999999999 in doubles: the cut gives 63, not 62.
  auto odd = Create<Box>(0, 0, 18.5, 1, 0);
  EXPECT_EQ(SBitmapUtil::SpriteToBitmapData(odd.get(), 2, nullptr, true, 0, 2.8)->width(), 63);
}

TEST(SpriteUtil, BoundsOnTheStageGoThroughEveryParentsScale) {
  auto root = Create<platform::classic::Container>();
  root->x(100);
  root->y(50);
  root->scaleX(3);
  root->scaleY(3);
  auto d = Create<Box>(-5, -5, 10, 10, 0);
  d->x(10);
  d->y(20);
  d->scaleX(2);
  d->scaleY(2);
  root->addChild(d);
  platform::Rect r = SSpriteUtil::getBoundSprite(*d);
  // Stage left 100 + 3 x (10 - 2 x 5) = 100, top 50 + 3 x (20 - 10) = 80, less d's position.
  EXPECT_DOUBLE_EQ(r.x, 90);
  EXPECT_DOUBLE_EQ(r.y, 60);
  // The root's scale of 3 moves the corner but does not enter the size: 10 x 2 = 20, not 60.
  EXPECT_DOUBLE_EQ(r.width, 20) << "the width of d in its parent, its own scale included";
  EXPECT_DOUBLE_EQ(r.height, 20);
}

TEST(SpriteToBitmapData, NothingToDrawGivesOnePixelOfFill) {
  auto empty = Create<platform::classic::Container>();
  platform::Point p{7, 7};
  // The casts give both entries one pointer type, which the braced list needs. An empty container
  // and a null are treated alike.
  for (platform::classic::Node* n : {static_cast<platform::classic::Node*>(empty.get()), (platform::classic::Node*)nullptr}) {
    auto out = SBitmapUtil::SpriteToBitmapData(n, 3, &p, false, 0xFF00FF00);
    // The border of 3 is not added when there is nothing to draw, and the offset point keeps its
    // old value of 7.
    EXPECT_EQ(out->width(), 1);
    EXPECT_EQ(out->getPixel32(0, 0), 0xFF00FF00u);
  }
  EXPECT_DOUBLE_EQ(p.x, 7);
}

TEST(SpriteToBitmapData, MeasuresWhatAnObjectDraws) {
  auto holder = Create<platform::classic::Container>();
  auto inner = Create<platform::classic::Container>();
  inner->x(30);
  inner->addChild(Create<Box>(0, 0, 10, 10, 0x0000FF));
  holder->addChild(inner);
  platform::Point p;
  auto out = SBitmapUtil::SpriteToBitmapData(holder.get(), 0, &p);
  // The empty 30 pixels to the left are not part of the bitmap; they show up in the offset
  // instead.
  EXPECT_EQ(out->width(), 10);
  EXPECT_DOUBLE_EQ(p.x, 30);
  EXPECT_EQ(out->getPixel32(5, 5), 0xFF0000FFu);
}

TEST(BitmapToSprite, SquaresRedrawThePixelsOpaque) {
  auto src = Bitmap::Make(3, 2, true, 0);
  src->setPixel32(0, 0, 0xFFFF0000);
  src->setPixel32(2, 1, 0x800000FF);  // alpha dropped
  auto shape = SBitmapUtil::BitmapToSprite(*src);
  // Drawing the shape back into a bitmap at scale 1 lets each square be checked as one pixel.
  auto back = SBitmapUtil::SpriteToBitmapData(shape.get());
  ASSERT_EQ(back->width(), 3);
  EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(back->getPixel32(2, 1), 0xFF0000FFu);
  EXPECT_EQ(back->getPixel32(1, 0), 0xFF000000u) << "a transparent pixel is a black square";
}

// root > parent > (leaf, sub > subLeaf)
struct Tree {
  Tree() {
    root->addChild(parent);
    parent->addChild(leaf);
    parent->addChild(sub);
    sub->addChild(subLeaf);
  }
  // The tests unpack this struct with structured bindings, which go by declaration order: root,
  // parent, sub, leaf, subLeaf. Reordering the members would silently swap names of the same type.
  SRef<platform::classic::Container> root = Create<platform::classic::Container>(),
                                     parent = Create<platform::classic::Container>(),
                                     sub = Create<platform::classic::Container>();
  SRef<Box> leaf = Create<Box>(0, 0, 1, 1, 0), subLeaf = Create<Box>(0, 0, 1, 1, 0);
};

TEST(SpriteUtil, RemoveAllDisplayEmptiesAndDetachesContainersBelow) {
  // The bindings keep the whole tree's references, so nodes can still be examined after they have
  // been detached.
  auto [root, parent, sub, leaf, subLeaf] = Tree();
  // With false the parent is emptied but stays in the root; with true, further down, it is taken
  // out of the root as well.
  SSpriteUtil::RemoveAllDisplay(parent.get(), false);
  EXPECT_EQ(parent->parent(), root.get());
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_EQ(sub->numChildren(), 0);
  EXPECT_EQ(sub->parent(), nullptr);
  SSpriteUtil::RemoveAllDisplay(parent.get(), true);
  EXPECT_EQ(root->numChildren(), 0);
  SSpriteUtil::RemoveAllDisplay(nullptr, true);
}

TEST(SpriteUtil, MouseEnableAllSetsEveryFlagBelowTheParentOnly) {
  auto [root, parent, sub, leaf, subLeaf] = Tree();
  SSpriteUtil::MouseEnableAll(parent.get(), false);
  EXPECT_TRUE(parent->mouseEnabled && parent->mouseChildren) << "the parent's own flags stay";
  // The walk reaches through sub to subLeaf, so the flags change at every depth of this tree.
  EXPECT_FALSE(leaf->mouseEnabled || sub->mouseEnabled || sub->mouseChildren || subLeaf->mouseEnabled);
  SSpriteUtil::MouseEnableAll(parent.get(), true);
  EXPECT_TRUE(leaf->mouseEnabled && sub->mouseEnabled && sub->mouseChildren && subLeaf->mouseEnabled);
  SSpriteUtil::MouseEnableAll(nullptr, false);
}

using platform::classic::Clip;

// Keyed by address. Clip2 writes the entry anew for each clip it makes, so a reused address gets
// the new name.
std::map<const Clip*, std::string> gClipNames;

// A clip of two frames, the first showing `first`.
SRef<Clip> Clip2(const std::string& name, std::vector<SRef<platform::classic::Node>> first = {}) {
  // The second, empty frame matters: a clip of one frame would not be listed by the walk under
  // test.
  auto c = Create<Clip>(std::vector<Clip::Frame>{std::move(first), {}});
  gClipNames[c.get()] = name;
  return c;
}

std::string Names(const std::vector<SRef<Clip>>& list) {
  std::string r;
  for (auto& c : list) r += gClipNames[c.get()];
  return r;
}

TEST(SpriteUtil, CollectFrameClipsListsNestedClipsDepthFirstAndNoneTwice) {
  // R (two frames) shows A, which holds B; a one-frame clip O holds C; a plain container
  // holds D; a box is no clip.
  auto b = Clip2("B");
  auto a = Clip2("A", {b});
  auto c = Clip2("C");
  auto one = Create<Clip>(std::vector<Clip::Frame>{{c}});
  auto d = Clip2("D");
  auto plain = Create<platform::classic::Container>();
  plain->addChild(d);
  auto r = Clip2("R", {a, one, plain, Create<Box>(0, 0, 1, 1, 0)});

  std::vector<SRef<Clip>> symbol;
  SSpriteUtil::CollectFrameClips(symbol, r.get(), false);
  // A comes before the B it holds, and clips are found through the one-frame clip and the plain
  // container, though neither of those is listed.
  EXPECT_EQ(Names(symbol), "ABCD");

  std::vector<SRef<Clip>> withRoot;
  SSpriteUtil::CollectFrameClips(withRoot, r.get());
  // The root is added last, after the clips below it, and is left out when the third argument is
  // false.
  EXPECT_EQ(Names(withRoot), "ABCDR");
  SSpriteUtil::CollectFrameClips(withRoot, r.get());
  EXPECT_EQ(Names(withRoot), "ABCDR") << "a second walk lists nothing again";

  std::vector<SRef<Clip>> none;
  SSpriteUtil::CollectFrameClips(none, one.get());  // a one-frame root is not listed
  EXPECT_EQ(Names(none), "C");
  SSpriteUtil::CollectFrameClips(none, nullptr);
  // Names prints nothing for a clip without an entry, so this count is what shows that the
  // one-frame root was not added. It also shows that a null root adds nothing.
  EXPECT_EQ(none.size(), 1u);
}

TEST(SpriteUtil, CollectedClipsAdvancedBeforeEachFrameMoveTheNestedAnimation) {
  // A symbol of three frames whose nested clip blinks red and blue; the symbol is drawn the
  // way the asset libraries draw frame lists.
  auto blink = Create<Clip>(std::vector<Clip::Frame>{{Create<Box>(0, 0, 4, 4, 0xFF0000)}, {Create<Box>(0, 0, 4, 4, 0x0000FF)}});
  auto frame = Create<platform::classic::Container>();
  frame->addChild(blink);
  // The three frames share one container, so the blinking clip keeps its position from frame to
  // frame.
  auto symbol = Create<Clip>(std::vector<Clip::Frame>{{frame}, {frame}, {frame}});
  platform::Point origin{0, 0};
  platform::Rect size{0, 0, 4, 4};
  std::vector<uint32_t> colours;
  for (int f = 1; f <= symbol->totalFrames(); ++f) {
    symbol->gotoAndStop(f);
    std::vector<SRef<Clip>> clips;
    // Leaves the symbol itself out; otherwise the loop below would step it as well and upset the
    // frame just chosen.
    SSpriteUtil::CollectFrameClips(clips, symbol.get(), false);
    // Stepping comes before drawing, so the first picture already shows the second frame: 1 to 2
    // is blue, 2 back to 1 is red, then blue again.
    for (auto& c : clips) c->nextFrame();
    auto bmp = SBitmapUtil::SpriteToBitmapData(symbol.get(), 0, nullptr, true, 0, 1, &origin, &size);
    colours.push_back(bmp->getPixel32(1, 1));
  }
  EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFF0000FF})) << "the nested clip wraps to its frame 1";
}

TEST(ClassicClip, FramesSwapTheChildrenAndHoldToTheTimeline) {
  auto shared = Create<Box>(0, 0, 1, 1, 0), only1 = Create<Box>(0, 0, 1, 1, 0), only2 = Create<Box>(0, 0, 1, 1, 0);
  // One box belongs to both frames, at a different place in each, so a frame change has to reorder
  // children as well as swap them.
  auto clip = Create<Clip>(std::vector<Clip::Frame>{{shared, only1}, {only2, shared}});
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(clip->children(), (std::vector<SRef<platform::classic::Node>>{shared, only1}));
  clip->nextFrame();
  EXPECT_EQ(clip->children(), (std::vector<SRef<platform::classic::Node>>{only2, shared})) << "in the frame's order";
  EXPECT_EQ(only1->parent(), nullptr);
  clip->gotoAndStop(9);
  // Frame numbers start at 1 and are held within the timeline: 9 becomes 2 and -3 becomes 1.
  EXPECT_EQ(clip->currentFrame(), 2);
  clip->gotoAndStop(-3);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(Create<Clip>()->totalFrames(), 1) << "no frames is one empty frame";
}

class ClipPlayTest : public testing_support::ShellTest {};

TEST_F(ClipPlayTest, APlayingClipStepsOnceAFrameUntilStopped) {
  StartShell();
  auto clip = Create<Clip>(std::vector<Clip::Frame>(3));
  clip->play();
  fp->Frames(4);
  EXPECT_EQ(clip->currentFrame(), 2) << "1, 2, 3, 1, 2";
  clip->stop();
  fp->Frames(2);
  EXPECT_EQ(clip->currentFrame(), 2);
  // Playing from the last frame, one step wraps round to frame 1.
  clip->gotoAndPlay(3);
  fp->Frames(1);
  EXPECT_EQ(clip->currentFrame(), 1);
  clip->gotoAndStop(2);
  EXPECT_FALSE(clip->isPlaying());
}

// Left half red and right half blue, so a pixel on either side shows that the drawing is neither
// shifted nor mirrored.
const char kArt[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
    "<rect x='10' y='0' width='10' height='10' fill='#0000ff'/></svg>";

TEST(VectorArt, RasterisesAtAScale) {
  // The size leaves out the array's closing zero byte, which is not part of the document.
  auto art = SVectorArt::FromData(kArt, sizeof kArt - 1);
  ASSERT_TRUE(art);
  EXPECT_DOUBLE_EQ(art->width(), 20);
  // Fractions round up: at 0.33, 20 x 0.33 = 6.6 gives 7 and 3.3 gives 4.
  struct Case {
    double scale;
    int w, h;
  } cases[] = {{1, 20, 10}, {2, 40, 20}, {3.5, 70, 35}, {0.33, 7, 4}};
  for (auto c : cases) {
    auto b = art->Rasterize(c.scale);
    ASSERT_TRUE(b) << c.scale;
    EXPECT_EQ(b->width(), c.w) << c.scale;
    EXPECT_EQ(b->height(), c.h) << c.scale;
  }
  auto b = art->Rasterize(2);
  EXPECT_EQ(b->getPixel32(5, 10), 0xFFFF0000u);
  EXPECT_EQ(b->getPixel32(35, 10), 0xFF0000FFu);
}

// The size stated in pixels is read off the root without librsvg; other units are measured by
// librsvg. Both give the same drawing.
TEST(VectorArt, TheSizeOnTheRootReadsAlikeInEveryNotation) {
  // The four notations mean the same size: 2e1 is 20, and at 96 pixels to 72 points 15pt is 20
  // pixels and 7.5pt is 10.
  for (const char* size : {"width='20' height='10'", "width='20px' height='10px'", "width='2e1' height='1e1'",
                           "width='15pt' height='7.5pt'"}) {
    const std::string doc = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + size +
                            "><rect width='10' height='10' fill='#ff0000'/></svg>";
    auto art = SVectorArt::FromData(doc.data(), doc.size());
    ASSERT_TRUE(art) << size;
    EXPECT_DOUBLE_EQ(art->width(), 20) << size;
    EXPECT_DOUBLE_EQ(art->height(), 10) << size;
    auto b = art->Rasterize(2);
    ASSERT_TRUE(b && b->width() == 40 && b->height() == 20) << size;
    EXPECT_EQ(b->getPixel32(5, 10), 0xFFFF0000u) << size;
    // The rectangle covers the left half only, and the rest must stay fully transparent.
    EXPECT_EQ(b->getPixel32(35, 10), 0u) << size;
  }
}

TEST(VectorArt, BadInputGivesNothing) {
  // Has to exist before the first load, since the warnings are checked from what it recorded.
  testing_support::LogRecorder log;
  const std::string noSize = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>";
  const std::string zero = "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10'/>";
  for (const std::string& doc : {std::string("<svg"), std::string("not xml"), std::string()})
    EXPECT_FALSE(SVectorArt::FromData(doc.data(), doc.size())) << doc;
  EXPECT_TRUE(log.HasContaining(SDK::DEBUG::SLoger::Channel::Warning, "SVectorArt"));
  // A document that parses but has no size is kept, at 0 x 0, so that a library holding it loads.
  for (const std::string& doc : {noSize, zero}) {
    auto sizeless = SVectorArt::FromData(doc.data(), doc.size());
    ASSERT_TRUE(sizeless) << doc;
    // The product is 0 as soon as one side is, which covers both the missing size and the zero
    // width.
    EXPECT_EQ(sizeless->width() * sizeless->height(), 0) << doc;
  }
  EXPECT_TRUE(log.HasContaining(SDK::DEBUG::SLoger::Channel::Warning, "SVectorArt -> no size"));
  auto art = SVectorArt::FromData(kArt, sizeof kArt - 1);
  EXPECT_FALSE(art->Rasterize(0));
  // At this scale the art would be 20000 by 10000 pixels; the result is null, as it is for scale
  // 0.
  EXPECT_FALSE(art->Rasterize(1000));
  EXPECT_FALSE(SVectorArt::FromFile("/nonexistent/art.svg"));
}

class ScaleToStageTest : public testing_support::ShellTest {};

TEST_F(ScaleToStageTest, CoversTheWideScreen) {
  StartShell(1280, 720);
  // The smaller of 1280 / 800 = 1.6 and 720 / 600 = 1.2. In scaled units the stage is about
  // 1066.67 by 600.
  ASSERT_NEAR(SDK::CORE::SApplication::SCALE, 1.2, 1e-9);
  auto img = Create<SDK::CORE::SSprite>();
  auto pic = app->MakeBlocker();
  pic->_width(800);
  pic->_height(600);
  img->addChild(pic);
  SScaleUtil::ScaleToStage(*img);
  // Covering takes the larger ratio: 1066.67 / 800 = 4/3 against 600 / 600 = 1. The picture
  // becomes 1066.67 by 800.
  EXPECT_NEAR(img->_scale(), 4.0 / 3, 1e-9);
  // Positions are relative to the 800 by 600 design area, so the overhang is split evenly: (800 -
  // 1066.67) / 2 is about -133.33 and (600 - 800) / 2 = -100.
  EXPECT_NEAR(img->_x(), -133.333333, 1e-4);
  EXPECT_NEAR(img->_y(), -100, 1e-9);

  // An empty sprite has no size to divide by, so it must keep scale 1 and its place.
  auto none = Create<SDK::CORE::SSprite>();
  SScaleUtil::ScaleToStage(*none);
  EXPECT_EQ(none->_scale(), 1);
  EXPECT_EQ(none->_x(), 0);
}

}  // namespace
