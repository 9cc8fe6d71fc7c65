/*
 * Mirrors the board's model in display sprites. The constructor bakes track and scenery into
 * bitmaps and makes the countdown, semaphore and switch sprites; Sync then copies the model's
 * state into them, adding and removing cars and smoke puffs as the model gains and loses them. The
 * views hold raw pointers to model objects, so the simulation has to outlive this object. Sprites
 * are placed in design units, while baked bitmaps are drawn in pixels, which are design units
 * times Scale().
 */
#include "APPLICATION/GAME/CBoardView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CFork.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "APPLICATION/GAME/CTrain.h"
#include "APPLICATION/GAME/EFFECT/CBang.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SEventName.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/classic/CairoCanvas.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/Touch.h"

namespace APPLICATION::GAME {

using platform::SRef;
using SDK::CORE::SApplication;
using SDK::CORE::SBitmap;
using SDK::CORE::SSprite;
using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;

namespace {

// The fallback of 1 keeps bitmap sizes above zero and the tap handler's division defined while
// SCALE is not set.
double Scale() { return SApplication::SCALE > 0 ? SApplication::SCALE : 1; }

// The visible screen in design units: its corner at (-X, -Y).
struct Screen {
  // Adding x and y to a board point gives its distance from the screen's corner: with x = 20,
  // board x -20 becomes 0.
  double x, y, w, h;
};
Screen VisibleScreen(const CBoard& aBoard) {
  const auto& s = aBoard.screen();
  return {s.x, s.y, s.stageWidth, s.stageHeight};
}

void SetColor(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace

SRef<SBitmap> CBoardView::MakeBitmap(const SRef<platform::Bitmap>& aBitmap, const std::string& aID) {
  if (!aBitmap) return nullptr;
  // Through the registry when there is one, so that its release pass frees the picture.
  if (auto* res = SDK::LOADER::SResource::instance()) return res->MakeBitmap(aBitmap, true);
  return platform::Create<SBitmap>(SDK::CORE::STexture::FromBitmap(aBitmap), aID);
}

SRef<SBitmap> CBoardView::Centred(const std::string& aID, double aWidth, double aHeight) {
  auto* res = SDK::LOADER::SResource::instance();
  auto img = res ? res->GetBitmap(aID) : nullptr;
  if (!img) return nullptr;
  img->_smoothing(true);
  // A size of 0 leaves that side as the registry gave it.
  if (aWidth > 0) img->_width(aWidth);
  if (aHeight > 0) img->_height(aHeight);
  // Measured after the resize, so an image made 40 wide sits at -20. SyncSmoke relies on this
  // offset too.
  img->_x(-img->_width() / 2);
  img->_y(-img->_height() / 2);
  return img;
}

CBoardView::CBoardView(CBoard& aBoard, const SRef<SSprite>& aLayerPath, const SRef<SSprite>& aLayerTrain,
                       const SRef<SSprite>& aLayerArt, const SRef<SSprite>& aLayerHit, double aArtScale)
    : iBoard(aBoard), iLayerPath(aLayerPath), iLayerTrain(aLayerTrain), iLayerArt(aLayerArt), iLayerHit(aLayerHit) {
  MakeLines();
  MakeForks();
  DrawTrack();
  InitArt(aArtScale);
  iPuff = Centred("particle_smog");
  // Taps reach the board through its touch layer, so a control drawn above the board takes
  // its own taps and they never reach a semaphore beneath it.
  const Screen s = VisibleScreen(iBoard);
  // One transparent pixel stretched over the visible screen gives the hit layer, which has no
  // picture of its own, an area that can be touched.
  auto area = MakeBitmap(platform::Bitmap::Make(1, 1, true, 0x00000000), "board.hit");
  if (area) {
    area->_x(-s.x);
    area->_y(-s.y);
    area->_width(s.w);
    area->_height(s.h);
    area->_alpha(0);
    iLayerHit->addChild(area);
  }
  iLayerHit->addEventListener(SDK::CORE::SEventName::MOUSE_CLICK, [this](platform::Event& e) { OnHitLayerClick(e); });
  // Comes last because it walks the views made above, and lets the first frame already show the
  // model's state.
  Sync();
}

CBoardView::~CBoardView() {
  // The listener captures this object, and the board's layer can outlive it, so the listener must
  // go first.
  if (iLayerHit) iLayerHit->removeEventListener(SDK::CORE::SEventName::MOUSE_CLICK, 0);
}

void CBoardView::OnHitLayerClick(platform::Event& e) {
  auto* te = dynamic_cast<platform::gpu::TouchEvent*>(&e);
  if (!te) return;
  // Acts when the finger lifts; the start and movement of a touch are ignored.
  const platform::gpu::Touch* t = te->getTouch(iLayerHit.get(), platform::gpu::TouchPhase::Ended);
  if (!t) return;
  // Only a game screen's board takes taps; demo boards never do.
  if (!iBoard.HasOwner()) return;
  platform::Point p = t->getLocation(&iBoard);
  // The location is in pixels and the board works in design units: at scale 2, 300 becomes 150.
  iBoard.Tap(p.x / Scale(), p.y / Scale());
}

void CBoardView::MakeLines() {
  for (const auto& line : iBoard.simulation().GetListPath()) {
    if (line->HasCountdown()) {
      auto field = platform::Create<SDK::TEXT::STextField>(CGlobal::FONT_GPU_SHADOW, COUNTER_SIZE, CGlobal::COLOR_TEXT,
                                                           SDK::TEXT::STextField::ALIGN_CENTER, COUNTER_WIDTH,
                                                           SDK::TEXT::STextField::TYPE_DYNAMIC, COUNTER_HEIGHT);
      const platform::Point c = line->CountdownPoint();
      field->_x(c.x - COUNTER_WIDTH / 2);
      field->_y(c.y - COUNTER_HEIGHT / 2);
      iLayerTrain->addChild(field);
      iLayerTrain->AddDispose(field);
      // The -1 matches no visible count, so the first Sync that shows the countdown also writes
      // its text.
      iCounters.push_back({line.get(), field, -1});
    }
    for (const auto& s : line->GetListSimafor()) MakeSimafor(*s);
  }
}

void CBoardView::MakeSimafor(const CSimafor& s) {
  // Both colour images are made here and Sync shows one of them, so a colour change creates
  // nothing. An image the registry lacks stays null and is skipped.
  SimaforView v{&s, platform::Create<SSprite>(), Centred("rect_green"), Centred("rect_red")};
  if (auto glow = Centred("rect_glow")) {
    glow->visible(false);
    v.sprite->addChild(glow);
  }
  if (v.green) v.sprite->addChild(v.green);
  if (v.red) v.sprite->addChild(v.red);
  v.sprite->_x(s.x());
  v.sprite->_y(s.y());
  v.sprite->_rotation(s.rotation());
  v.sprite->mouseEnabled(false);
  iLayerTrain->addChild(v.sprite);
  iSimafors.push_back(std::move(v));
}

void CBoardView::SyncCounters() {
  for (auto& c : iCounters) {
    const int n = c.model->CountdownSeconds();
    c.field->visible(n >= 0);
    // The text is rewritten when the number changes, not on each tick. A hidden countdown keeps
    // its last text, which is still right if it returns with the same number.
    if (n >= 0 && n != c.shown) {
      c.field->_text(std::to_string(n));
      c.shown = n;
    }
  }
}

void CBoardView::MakeForks() {
  const double sc = Scale();
  for (const auto& f : iBoard.simulation().GetListFork()) {
    // A switch without a choice of branches gets no view.
    if (!f->IsMultyPath() || f->branches().empty()) continue;
    ForkView v{f.get(), platform::Create<SSprite>(), platform::Create<SSprite>(), {}};
    for (const auto& br : f->branches()) {
      // Two rails along the first stretch of the branch, relative to the junction.
      const auto& race = br.end->iRace;
      // Limited by the branch's own point count. With no points n is not positive, and the branch
      // gets a null highlight.
      const int n = std::min<int>(int(race.size()), int(CFork::LENGTH_FORK / 1.25) - 1);
      std::vector<platform::Point> rails[2];
      double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
      for (int i = 0; i < n; ++i) {
        const auto& p = race[std::size_t(i)];
        for (int k = 0; k < 2; ++k) {
          // The rails lie at right angles to the track's heading, RELS to either side. For heading
          // 0 at the junction and scale 1, they start at y -4.6875 and 4.6875.
          double a = p.u + (k ? SMath::deg * 90 : -SMath::deg * 90);
          platform::Point q{(p.x + CBoard::RELS * std::cos(a) - f->x()) * sc, (p.y + CBoard::RELS * std::sin(a) - f->y()) * sc};
          rails[k].push_back(q);
          minX = std::min(minX, q.x), minY = std::min(minY, q.y), maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
        }
      }
      SRef<SBitmap> img;
      if (n > 0) {
        // The stroke is 3 units wide and reaches 1.5 beyond its line, so a margin of 3 keeps it
        // from being cut at the bitmap's edge. Rails spanning 40 by 10 pixels at scale 1 need a
        // bitmap of 46 by 16.
        const double pad = 3 * sc;
        auto bmp = platform::Bitmap::Make(int(std::ceil(maxX - minX + 2 * pad)), int(std::ceil(maxY - minY + 2 * pad)), true, 0);
        if (bmp) {
          platform::classic::CairoCanvas c(*bmp);
          cairo_set_line_width(c.cr, 3 * sc);
          cairo_set_source_rgb(c.cr, 1, 1, 1);
          for (auto& rail : rails) {
            // Subtracting the minimum and adding the margin moves the rails' box into the bitmap,
            // which cannot hold negative coordinates.
            cairo_move_to(c.cr, rail[0].x - minX + pad, rail[0].y - minY + pad);
            for (auto& q : rail) cairo_line_to(c.cr, q.x - minX + pad, q.y - minY + pad);
            cairo_stroke(c.cr);
          }
        }
        img = MakeBitmap(bmp, "fork.highlight");
        if (img) {
          // Undoes that shift, and returns from pixels to design units, so the highlight lies on
          // its rails.
          img->_x((minX - pad) / sc);
          img->_y((minY - pad) / sc);
          v.sprite->addChild(img);
        }
      }
      // Pushed even when null: Sync compares the position in this list with currentBranch(), so a
      // skipped entry would light the wrong branch.
      v.highlights.push_back(img);
    }
    // The heading is in radians and sprites turn in degrees. The square alone is turned, since the
    // highlights were drawn along the real track directions.
    v.square->_rotation(f->heading() / SMath::deg);
    if (auto glow = Centred("rect_glow")) {
      glow->visible(false);
      v.square->addChild(glow);
    }
    if (auto blue = Centred("rect_blue")) v.square->addChild(blue);
    // Added after the highlights so that the square covers their shared start at the junction.
    v.sprite->addChild(v.square);
    v.sprite->_x(f->x());
    v.sprite->_y(f->y());
    v.sprite->mouseEnabled(false);
    iLayerTrain->addChild(v.sprite);
    iForks.push_back(std::move(v));
  }
}

void CBoardView::DrawTrack() {
  const double sc = Scale();
  const Screen s = VisibleScreen(iBoard);
  auto bmp = platform::Bitmap::Make(std::max(1, int(s.w * sc)), std::max(1, int(s.h * sc)), true, 0);
  if (!bmp) return;
  {
    platform::classic::CairoCanvas c(*bmp);
    // The shift is in pixels, so it comes before the scaling. From here on drawing uses board
    // coordinates: the point (-x, -y) falls on the bitmap's corner.
    cairo_translate(c.cr, s.x * sc, s.y * sc);
    cairo_scale(c.cr, sc, sc);
    cairo_set_line_width(c.cr, 2);
    SetColor(c.cr, CBoard::COLOR_PATH);
    // DS is cut from 6.25 to 6 because it counts race points here, giving a sleeper at every sixth
    // point.
    const int step = int(CBoard::DS);
    for (const auto& line : iBoard.simulation().GetListPath()) {
      const auto& r = line->iRace;
      const int n = int(r.size());
      for (int i = 0; i < n - 1; i += step) {
        // The last piece is shortened to end on the final point: with 15 points the pieces run 0
        // to 6, 6 to 12 and 12 to 14.
        const int j = std::min(i + step, n - 1);
        const double a = r[std::size_t(i)].u, up = a - SMath::deg * 90, down = a + SMath::deg * 90;
        const auto& p = r[std::size_t(i)];
        const auto& q = r[std::size_t(j)];
        // The sleeper reaches SPAL to both sides, 12.5 units in all, and so sticks out past the
        // rails, which are 9.375 apart.
        cairo_move_to(c.cr, p.x + CBoard::SPAL * std::cos(up), p.y + CBoard::SPAL * std::sin(up));
        cairo_line_to(c.cr, p.x + CBoard::SPAL * std::cos(down), p.y + CBoard::SPAL * std::sin(down));
        for (double side : {up, down}) {
          cairo_move_to(c.cr, p.x + CBoard::RELS * std::cos(side), p.y + CBoard::RELS * std::sin(side));
          cairo_line_to(c.cr, q.x + CBoard::RELS * std::cos(side), q.y + CBoard::RELS * std::sin(side));
        }
      }
    }
    // Paints all the lines collected above at once, as they share one width and colour.
    cairo_stroke(c.cr);
  }
  if (auto img = MakeBitmap(bmp, "board.track")) {
    img->_x(-s.x);
    img->_y(-s.y);
    iLayerPath->addChild(img);
  }
}

// Scatters random grass and trees into one bitmap, keeping their centres off the track. A mask of
// forbidden cells is built first, then random points are tried against it. The picks are random,
// so two boards of the same level look different.
void CBoardView::InitArt(double aArtScale) {
  auto* res = SDK::LOADER::SResource::instance();
  if (!res) return;
  aArtScale = std::min(aArtScale, 1.0);
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (!(aArtScale > 0)) return;
  const double sc = Scale();
  const Screen s = VisibleScreen(iBoard);
  // The scatter's top left corner on the board. A miniature board shows the scaled design
  // area: its scatter is offset by the scaled margins, or a wide screen would leave the
  // right of the board bare.
  const double ox = s.x * aArtScale, oy = s.y * aArtScale;
  const int mw = std::max(1, int(s.w)), mh = std::max(1, int(s.h));
  // Keep-out mask, one cell per design unit: true within 30 units of a sampled race point.
  std::vector<bool> mask(std::size_t(mw) * std::size_t(mh), false);
  for (const auto& line : iBoard.simulation().GetListPath())
    for (std::size_t i = 0; i < line->iRace.size(); i += 10) {
      // Moves the race point from board coordinates to mask cells, whose origin is the screen's
      // corner. The loops below are clipped to the mask, so points near or beyond its edge write
      // nothing outside it.
      const double cx = line->iRace[i].x + s.x, cy = line->iRace[i].y + s.y;
      for (int y = std::max(0, int(cy - 30)); y <= std::min(mh - 1, int(cy + 30)); ++y)
        for (int x = std::max(0, int(cx - 30)); x <= std::min(mw - 1, int(cx + 30)); ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 900) mask[std::size_t(y) * std::size_t(mw) + std::size_t(x)] = true;
    }
  // Removes random entries until `keep` are left, working on its own copy of the list. Keeping 5
  // of the 7 grass names, for example, drops two at random.
  auto pick = [](std::vector<std::string> ids, int keep) {
    while (int(ids.size()) > keep && !ids.empty()) ids.erase(ids.begin() + SMath::randInt(0, int(ids.size()) - 1));
    return ids;
  };
  struct Set {
    std::vector<std::string> ids;
    int tries;
    double size;
    double alphaMin, alphaMax;
  };
  std::vector<std::string> grass, trees;
  for (int i = 1; i <= 7; ++i) grass.push_back("grass_0" + std::to_string(i));
  for (int i = 1; i <= 11; ++i) trees.push_back("tree_" + std::to_string(i));
  grass = pick(grass, SMath::randInt(5, 7));
  const int grassTries = SMath::randInt(5000, 7000);
  trees = pick(trees, SMath::randInt(3, 5));
  const int treeTries = SMath::randInt(100, 200);
  // Grass comes first so that trees are painted over it. The size is half of the box a picture is
  // fitted to: 2 gives a box of 4 by 4, and 30 one of 60 by 60.
  Set sets[2] = {{grass, grassTries, 2, 0.1, 0.5}, {trees, treeTries, 30, 1, 1}};

  // A miniature board needs fewer pixels: a screen 1000 units wide at scale 2 and art scale 0.5
  // takes 1000 pixels, not 2000.
  auto bmp = platform::Bitmap::Make(std::max(1, int(s.w * sc * aArtScale)), std::max(1, int(s.h * sc * aArtScale)), true, 0);
  if (!bmp) return;
  int placed = 0;
  {
    platform::classic::CairoCanvas c(*bmp);
    for (auto& set : sets) {
      struct Art {
        SRef<platform::Bitmap> bmp;
        double w, h;
      };
      std::vector<Art> arts;
      for (auto& id : set.ids)
        if (auto img = res->GetBitmap(id))
          if (auto data = img->_texture() ? img->_texture()->bitmapData() : nullptr)
            if (img->_width() > 0 && img->_height() > 0) arts.push_back({data, img->_width(), img->_height()});
      // Without pictures there is nothing to choose from, and the random index below would have an
      // empty range.
      if (arts.empty()) continue;
      // Tries shrink with the art scale, 6000 becoming 3000 at 0.5. A try that hits the mask is
      // not repeated, so boards with much track get less scenery.
      const int tries = int(set.tries * aArtScale);
      for (int t = 0; t < tries; ++t) {
        const double rx = SMath::randInt(0, int(s.w)) * aArtScale, ry = SMath::randInt(0, int(s.h)) * aArtScale;
        // The mask cell of the board point (rx - ox, ry - oy).
        const int mx = int(rx - ox + s.x), my = int(ry - oy + s.y);
        // A point outside the mask counts as free. The bounds test is needed even at full scale,
        // where rx can equal the screen width, one past the last cell.
        if (mx >= 0 && my >= 0 && mx < mw && my < mh && mask[std::size_t(my) * std::size_t(mw) + std::size_t(mx)]) continue;
        const Art& art = arts[std::size_t(SMath::randInt(0, int(arts.size()) - 1))];
        const double alpha = SMath::randNum(set.alphaMin, set.alphaMax);
        const double k = SMath::RectInBorder(art.w, art.h, 2 * set.size, 2 * set.size) * SMath::randNum(0.5, 1);
        const double rot = SMath::randNum(0, 360);
        const auto src = platform::classic::Source(*art.bmp);
        // Saved and restored around the picture, or its shift, turn and scale would carry over to
        // the next one.
        cairo_save(c.cr);
        cairo_translate(c.cr, rx * sc, ry * sc);
        cairo_rotate(c.cr, rot * SMath::deg);
        // A bitmap's pixel count can differ from its display width. A picture 50 units wide held
        // in 100 pixels, with k 0.4 and scale 2, gets a factor of 0.4: it covers 40 pixels, or 20
        // units. The same factor serves both axes, so proportions are kept.
        const double px = k * sc * art.w / art.bmp->width();
        cairo_scale(c.cr, px, px);
        // Offset by half the bitmap, so the picture turns about its centre and that centre lands
        // on the chosen point.
        cairo_set_source_surface(c.cr, src.get(), -art.bmp->width() / 2.0, -art.bmp->height() / 2.0);
        cairo_paint_with_alpha(c.cr, alpha);
        cairo_restore(c.cr);
        ++placed;
      }
    }
  }
  if (!placed) return;
  if (auto img = MakeBitmap(bmp, "board.art")) {
    img->_x(-ox);
    img->_y(-oy);
    iLayerArt->addChild(img);
  }
}

void CBoardView::SyncCar(const CVagon& aCar, bool aEngine) {
  auto it = iCars.find(&aCar);
  if (it == iCars.end()) {
    // Two nested sprites keep two movements apart: the outer follows the car along the track, and
    // the inner adds the sway relative to it.
    CarView v{platform::Create<SSprite>(), platform::Create<SSprite>()};
    if (auto body = aEngine ? Centred("train_1", CTrain::TRAIN_LENGTH, CTrain::TRAIN_WIDTH)
                            : Centred("vagon_1", CVagon::VAGON_LENGTH, CVagon::VAGON_WIDTH))
      v.inner->addChild(body);
    v.car->addChild(v.inner);
    v.car->mouseEnabled(false);
    iLayerTrain->addChild(v.car);
    it = iCars.emplace(&aCar, std::move(v)).first;
  }
  // Marks the car as present in this pass; Sync removes cars whose mark is older.
  iSeen[&aCar] = iSyncMark;
  CarView& v = it->second;
  v.car->_x(aCar.x());
  v.car->_y(aCar.y());
  v.car->_rotation(aCar.rotation());
  v.inner->_y(aCar.viewY());
  v.inner->_rotation(aCar.viewRotation());
}

void CBoardView::SyncSmoke() {
  std::set<std::pair<const void*, unsigned>> live;
  for (const auto& t : iBoard.simulation().GetListTrain())
    for (const auto& p : t->smoke().particles()) {
      // The train's address is part of the key, so equal serials on two trains stay two puffs.
      auto key = std::make_pair(static_cast<const void*>(t.get()), p.serial);
      live.insert(key);
      auto it = iPuffs.find(key);
      if (it == iPuffs.end()) {
        if (!iPuff) continue;
        auto img = iPuff->Clone(true);
        iLayerTrain->addChild(img);
        it = iPuffs.emplace(key, img).first;
      }
      auto& img = it->second;
      // The puff image is centred by its offset, so the copy carries its own corner.
      const double s = p.scale;
      const double r = p.rotation * SMath::deg;
      // The corner offset has to be scaled and turned with the puff to keep its centre on the
      // particle. For an offset of -10, -10, scale 0.5 and a turn of 90 degrees, the scaled offset
      // is -5, -5 and the corner goes to +5, -5 from the particle.
      const double ox = iPuff->_x() * s, oy = iPuff->_y() * s;
      img->_scale(s);
      img->_rotation(p.rotation);
      img->_x(p.x + ox * std::cos(r) - oy * std::sin(r));
      img->_y(p.y + ox * std::sin(r) + oy * std::cos(r));
      img->_alpha(std::clamp(p.alpha, 0.0, 1.0));
    }
  for (auto it = iPuffs.begin(); it != iPuffs.end();) {
    if (!live.count(it->first)) {
      it->second->removeFromParent();
      // Erasing returns the next entry, so the walk goes on without touching the removed one.
      it = iPuffs.erase(it);
    } else {
      ++it;
    }
  }
}

void CBoardView::Sync() {
  // A new mark makes the marks of earlier passes stale, so nothing has to be cleared before the
  // cars are walked.
  ++iSyncMark;
  for (const auto& t : iBoard.simulation().GetListTrain()) {
    // Wagons first, so that a new engine is drawn above its wagons.
    for (const auto& w : t->iListVagon) SyncCar(*w, false);
    SyncCar(*t, true);
  }
  for (auto it = iCars.begin(); it != iCars.end();) {
    if (iSeen[it->first] != iSyncMark) {
      it->second.car->removeFromParent();
      // The mark goes with the car, or a later car at the same address would inherit it and the
      // map would keep dead entries.
      iSeen.erase(it->first);
      it = iCars.erase(it);
    } else {
      ++it;
    }
  }
  SyncSmoke();
  SyncCounters();
  for (auto& v : iSimafors) {
    const bool green = v.model->GetColor() == CSimafor::COLOR_GREEN;
    if (v.green) v.green->visible(green);
    if (v.red) v.red->visible(!green);
  }
  for (auto& v : iForks) {
    for (std::size_t i = 0; i < v.highlights.size(); ++i)
      if (v.highlights[i]) v.highlights[i]->visible(int(i) == v.model->currentBranch());
    v.square->_alpha(v.model->alpha());
    v.sprite->visible(v.model->visible());
  }
  // Waits for a stage because the calibration converts to global coordinates. Its result is static
  // and shared by later boards.
  if (!CBoard::FLAG_CALC_HIT_TEST_POINT && iBoard.stage()) CalcHitTestPoint(*iLayerTrain);
}

// The view keeps no reference to the flash: the train layer holds it from here on, above what the
// layer already contains.
void CBoardView::AddBang(double aX, double aY) {
  auto bang = platform::Create<EFFECT::CBang>();
  bang->_x(aX);
  bang->_y(aY);
  iLayerTrain->addChild(bang);
}

// Finds the shift that makes hitTestPoint agree with localToGlobal. It puts a small block at a
// known place and tests its centre without a shift, then shifted by the application's offset, then
// over a grid. The flag is set first, so Sync does not start it again.
void CBoardView::CalcHitTestPoint(SSprite& aLayer) {
  CBoard::FLAG_CALC_HIT_TEST_POINT = true;
  const double sc = Scale();
  auto probe = platform::Create<SSprite>();
  auto block = MakeBitmap(platform::Bitmap::Make(std::max(1, int(5 * sc)), std::max(1, int(5 * sc)), false, 0xFF000000),
                          "board.probe");
  if (block) {
    block->_width(5);
    block->_height(5);
    probe->addChild(block);
  }
  probe->_x(150);
  probe->_y(150);
  aLayer.addChild(probe);
  // The centre of the 5 by 5 block at 150, 150 is 152.5, 152.5 in design units, turned into pixels
  // for the conversion.
  const platform::Point g = aLayer.localToGlobal({(150 + 2.5) * sc, (150 + 2.5) * sc});
  const double X = SApplication::X * sc, Y = SApplication::Y * sc;
  // Starts from the present value, which stays in force if none of the tests hits.
  platform::Point offset = CBoard::OFFSET_HIT_TEST_POINT;
  if (probe->hitTestPoint(g.x, g.y)) {
    offset = {0, 0};
    SLoger::LOG("!!! CBoard.CalcHitTestPoint (1) - not offset");
  } else if (probe->hitTestPoint(g.x - X, g.y - Y)) {
    offset = {-X, -Y};
    SLoger::LOG("!!! CBoard.CalcHitTestPoint (2) - offset");
  } else {
    SLoger::LOG("!!! CBoard.CalcHitTestPoint (3) - none");
    bool found = false;
    // Tries up to 500 by 500 shifts, 250000 tests, and stops both loops at the first hit. At scale
    // 1 the step of 2 cannot jump over a block 5 wide. The shift found lies where the scan first
    // meets the block, not at its centre.
    for (int dy = -500; dy <= 498 && !found; dy += 2)
      for (int dx = -500; dx <= 498 && !found; dx += 2)
        if (probe->hitTestPoint(g.x + dx, g.y + dy)) {
          offset = {double(dx), double(dy)};
          found = true;
        }
  }
  CBoard::OFFSET_HIT_TEST_POINT = offset;
  // The probe is a visible child of a live layer, so it must be taken out again before the next
  // frame is drawn.
  probe->removeFromParent();
  SLoger::LOG("!!! CBoard.CalcHitTestPoint -> " + std::to_string(offset.x) + ", " + std::to_string(offset.y));
}

}  // namespace APPLICATION::GAME
