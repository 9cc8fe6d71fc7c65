#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

inline bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

template <class A, class B>
inline bool SameOwner(const SWeak<A>& a, const SRef<B>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// A kept frame reads a few fields of each child it visits, in objects spread over the heap:
// they are asked for some children ahead.
constexpr size_t kAhead = 12;

// The world transform of a child of a container at `w`.
[[gnu::always_inline]] inline Matrix ChildWorld(const DisplayObject& ch, const Matrix& w) {
  if (ch.rotation() != 0) return ch.transformationMatrix().then(w);
  // The local matrix has no skew: half the products of the general case.
  const double sx = ch.scaleX(), sy = ch.scaleY(), x = ch.x(), y = ch.y();
  return {sx * w.a, sx * w.b, sy * w.c, sy * w.d, x * w.a + y * w.c + w.tx, x * w.b + y * w.d + w.ty};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : iR(renderer) {
  SDL_BlendMode pm = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // Support for custom blend modes shows only when one is set on a texture.
  if (TexturePtr probe{SDL_CreateTexture(iR, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)}) {
    if (SDL_SetTextureBlendMode(probe.get(), pm) == 0) {
      iPremultiplied = true;
      iBlendMode = pm;
    }
  }
}

Renderer::~Renderer() { dropUploads(); }

bool Renderer::handleEvent(const SDL_Event& e) {
  if (e.type != SDL_RENDER_DEVICE_RESET && e.type != SDL_RENDER_TARGETS_RESET) return false;
  dropUploads();
  return true;
}

void Renderer::dropUploads() {
  forgetFrame();
  iUploads.clear();
  iLastRoot = nullptr;
  iLastUpload = nullptr;
}

void Renderer::forgetFrame() {
  iKept = false;
  iKeptRoot = nullptr;
  iBatches.clear();
  iSpans.clear();
  iInfos.clear();
  iVertCount = 0;
}

void Renderer::keep(const QuadSource& src, const float* xs, const float* ys, double alpha, uint32_t tint,
                    const Clip& clip, FlatCache& building) {
  FlatCache::Quad q{*src.root, src.filter, clip.on ? clip.index : -1, {}, {}, src.u0, src.v0, src.u1, src.v1,
                    float(alpha), tint};
  for (int i = 0; i < 4; ++i) q.xs[i] = xs[i], q.ys[i] = ys[i];
  building.quads.push_back(std::move(q));
}

bool Renderer::SameBatch(const Batch& b, const Upload* u, TextureFilter filter, const Clip& clip) {
  return b.upload == u && b.filter == filter && b.clipOn == clip.on && (!clip.on || SameRect(clip.px, b.clip));
}

void Renderer::startBatch(Upload* u, const QuadSource& src, const Clip& clip) {
  iBatches.push_back({u, *src.root, src.filter, clip.on, clip.px, uint32_t(iVertCount), uint32_t(iVertCount)});
}

[[gnu::always_inline]] inline void Renderer::emit(const QuadSource& src, const float* xs, const float* ys, double alpha,
                                                  uint32_t tint, const Clip& clip, FlatCache* building) {
  if (building) {
    keep(src, xs, ys, alpha, tint, clip, *building);
    return;
  }
  const Texture* key = src.root->get();
  Upload* u;
  if (key == iLastRoot) {
    u = iLastUpload;
  } else {
    u = uploadFor(*src.root, *src.bitmap);
    iLastRoot = key;
    iLastUpload = u;
  }
  SDL_Vertex* v;
  if (iPatching) {
    // The quad must land where the kept frame had one, in a batch of the same state.
    if (!u || iPatchVert + 4 > iPatchEnd) {
      iPatchFailed = true;
      return;
    }
    if (iPatchVert < iBatches[iPatchBatch].first || iPatchVert >= iBatches[iPatchBatch].end)
      iPatchBatch = size_t(std::upper_bound(iBatches.begin(), iBatches.end(), iPatchVert,
                                            [](uint32_t v, const Batch& b) { return v < b.end; }) -
                           iBatches.begin());
    if (!SameBatch(iBatches[iPatchBatch], u, src.filter, clip)) {
      iPatchFailed = true;
      return;
    }
    v = &iVerts[iPatchVert];
    iPatchVert += 4;
  } else {
    if (!u) return;
    if (iBatches.empty() || !SameBatch(iBatches.back(), u, src.filter, clip)) startBatch(u, src, clip);
    if (iVertCount + 4 > iVerts.size()) iVerts.resize(std::max<size_t>(iVerts.size() * 2, 4096));
    v = &iVerts[iVertCount];
    iVertCount += 4;
    iBatches.back().end = uint32_t(iVertCount);
  }

  if (alpha != iColAlpha || tint != iColTint) {
    // Premultiplied content takes the alpha into every channel; the tint multiplies either way.
    auto a = Uint8(alpha * 255 + 0.5);
    double k = iPremultiplied ? alpha : 1.0;
    auto ch = [k](uint32_t c) { return Uint8(double(c) * k + 0.5); };
    iCol = {ch(tint >> 16 & 255), ch(tint >> 8 & 255), ch(tint & 255), a};
    iColAlpha = alpha;
    iColTint = tint;
  }
  const SDL_Color col = iCol;
  v[0] = {{xs[0], ys[0]}, col, {src.u0, src.v0}};
  v[1] = {{xs[1], ys[1]}, col, {src.u1, src.v0}};
  v[2] = {{xs[2], ys[2]}, col, {src.u0, src.v1}};
  v[3] = {{xs[3], ys[3]}, col, {src.u1, src.v1}};
}

void Renderer::add(const SRef<Texture>& texture, const Rect& src, const Rect& dst, TextureFilter filter,
                   uint32_t tint) {
  const Texture* tex = texture.get();
  if (!tex || dst.width <= 0 || dst.height <= 0) return;
  if (tex != iSrcTexture) {
    // Neighbouring quads mostly show the same texture: its root and scale are kept.
    const SRef<Texture>* root = &texture;
    while ((*root)->parent()) root = &(*root)->parent();
    const Bitmap* bmp = (*root)->bitmap().get();
    if (!bmp) return;  // disposed
    iSrc.root = root;
    iSrc.bitmap = bmp;
    iSrcInvW = 1.0f / float(bmp->width());
    iSrcInvH = 1.0f / float(bmp->height());
    iSrcTexture = tex;
  }
  const Rect& reg = tex->region();
  iSrc.filter = filter;
  iSrc.u0 = float(reg.x + src.x) * iSrcInvW;
  iSrc.v0 = float(reg.y + src.y) * iSrcInvH;
  iSrc.u1 = float(reg.x + src.right()) * iSrcInvW;
  iSrc.v1 = float(reg.y + src.bottom()) * iSrcInvH;
  const Matrix& m = iPlace.world;
  double x0 = m.a * dst.x + m.c * dst.y + m.tx, y0 = m.b * dst.x + m.d * dst.y + m.ty;
  double rx = m.a * dst.width, ry = m.b * dst.width, dx = m.c * dst.height, dy = m.d * dst.height;
  float xs[4] = {float(x0), float(x0 + rx), float(x0 + dx), float(x0 + rx + dx)};
  float ys[4] = {float(y0), float(y0 + ry), float(y0 + dy), float(y0 + ry + dy)};
  emit(iSrc, xs, ys, iPlace.alpha, tint, *iPlace.clip, iPlace.building);
}

void Renderer::render(DisplayObject& root) {
  ++iFrame;
  iDrawCalls = 0;
  iQuads = 0;
  iLastRoot = nullptr;
  iLastUpload = nullptr;
  iSrcTexture = nullptr;
  // The stamps are those of the root's scene; the frame kept is of that scene only, and of
  // that very root (a dead root's address may be taken by another).
  SceneStamps& scene = root.sceneStamps();
  const uint64_t stamp = scene.current;
  scene.drawn = stamp;

  iReused = iKept && iKeptRoot == &root && iKeptScene == &scene && !iKeptRootLife.expired() && refresh(root);
  if (!iReused) build(root);
  iKept = true;
  iKeptRoot = &root;
  iKeptRootLife = root.weak_from_this();
  iKeptScene = &scene;
  iKeptStamp = stamp;
  issue();

  iLastRoot = nullptr;
  iLastUpload = nullptr;
  iSrcTexture = nullptr;
  sweep();
}

void Renderer::build(DisplayObject& root) {
  forgetFrame();
  iKeptWorld = root.getTransformationMatrix(nullptr);
  iKeptAlpha = root.alpha();
  if (root.visible() && root.alpha() > 0) drawObject(root, iKeptWorld, root.alpha(), Clip{}, nullptr);
}

bool Renderer::refresh(DisplayObject& root) {
  Matrix w = root.getTransformationMatrix(nullptr);
  bool moved = !(w.a == iKeptWorld.a && w.b == iKeptWorld.b && w.c == iKeptWorld.c && w.d == iKeptWorld.d &&
                 w.tx == iKeptWorld.tx && w.ty == iKeptWorld.ty) ||
               root.alpha() != iKeptAlpha;
  bool drawn = root.visible() && root.alpha() > 0;
  if (!drawn) return iSpans.empty();
  if (iSpans.empty() || iSpans[0].obj != &root) return false;
  // Pixels of a texture that went away leave quads that must go.
  for (const Batch& b : iBatches)
    if (!b.root->bitmap()) return false;
  iSpan = 0;
  iPatchBatch = 0;
  iPatchFailed = false;
  bool ok;
  if (root.isContainer()) {
    ok = refreshContainer(static_cast<const Container&>(root), w, root.alpha(), Clip{}, moved || root.changedAt() > iKeptStamp);
  } else {
    Span& s = iSpans[iSpan++];
    ok = s.info < 0 && (!(moved || root.changedAt() > iKeptStamp) || refreshLeaf(root, w, root.alpha(), Clip{}, s));
  }
  if (ok && iSpan == iSpans.size()) {
    iKeptWorld = w;
    iKeptAlpha = root.alpha();
    return true;
  }
  return false;
}

// Runs `draw` so that the quads it hands over are written over the kept vertices [first, end);
// true when they filled them exactly, in batches of the same state.
template <class Draw>
bool Renderer::patch(uint32_t first, uint32_t end, Draw&& draw) {
  iPatching = true;
  iPatchVert = first;
  iPatchEnd = end;
  draw();
  iPatching = false;
  return !iPatchFailed && iPatchVert == iPatchEnd;
}

bool Renderer::refreshLeaf(const DisplayObject& obj, const Matrix& w, double alpha, const Clip& clip, Span& s) {
  iPlace.world = w;
  iPlace.alpha = alpha;
  iPlace.clip = &clip;
  iPlace.building = nullptr;
  s.alpha = alpha;
  return patch(s.first, s.end, [&] { obj.draw(*this); });
}

// An Image that shows what it showed, with the same alpha and clip: only its corners move.
void Renderer::placeImage(const Image& img, const Matrix& m, uint32_t first) {
  const double w = img.frameWidth(), h = img.frameHeight();
  const double rx = m.a * w, ry = m.b * w, dx = m.c * h, dy = m.d * h;
  SDL_Vertex* v = &iVerts[first];
  v[0].position = {float(m.tx), float(m.ty)};
  v[1].position = {float(m.tx + rx), float(m.ty + ry)};
  v[2].position = {float(m.tx + dx), float(m.ty + dy)};
  v[3].position = {float(m.tx + rx + dx), float(m.ty + ry + dy)};
}

// The container's span is at iSpan. `changed`: it, or what stands above it, changed, so that
// everything below is placed again.
bool Renderer::refreshContainer(const Container& c, const Matrix& w, double alpha, const Clip& outer, bool changed) {
  const Span& s = iSpans[iSpan];
  if (s.obj != &c || s.info < 0) return false;
  const size_t spanEnd = s.spanEnd;
  ContainerInfo& info = iInfos[size_t(s.info)];
  ++iSpan;
  if (changed) {
    Clip inner = outer;
    bool shown = !c.clipRect() || enterClip(w.transformRect(*c.clipRect()), outer, inner, nullptr);
    if (shown != info.shown) return false;
    info.world = w;
    info.alpha = alpha;
    info.inner = inner;
  } else if (c.subtreeChangedAt() <= iKeptStamp || c.isFlattened()) {
    // Nothing below changed, or nothing below shows through the snapshot.
    iSpan = spanEnd;
    return true;
  }
  if (!info.shown) return iSpan == spanEnd;
  const Clip& clip = info.inner;
  if (c.isFlattened()) {
    if (spanEnd != iSpan) return false;
    FlatCache& fc = flatCacheOf(c);
    return patch(s.first, s.end, [&] { drawFlatCache(fc, w, alpha, clip, nullptr); });
  }
  const Matrix& cw = info.world;
  const size_t spanIndex = size_t(&s - iSpans.data());
  if (!changed && c.changedChildrenSince() <= iKeptStamp && !c.changedChildrenOverflowed()) {
    // Only the children listed as changed are visited, each at its own span. The list holds
    // live children only: taking one out changes the container.
    const auto& listed = c.changedChildren();
    for (size_t k = 0; k < listed.size(); ++k) {
      if (k + kAhead < listed.size()) listed[k + kAhead]->prefetch();
      const DisplayObject& ch = *listed[k];
      size_t slot = ch.drawSlot();
      bool had = slot > spanIndex && slot < spanEnd && iSpans[slot].obj == &ch;
      double a = alpha * ch.alpha();
      if (had != (ch.visible() && a > 0)) return false;
      if (!had) continue;
      iSpan = slot;
      if (!quickChild(ch, cw, a, iSpans[slot]) && !refreshChild(ch, cw, a, clip, false)) return false;
    }
    iSpan = spanEnd;
    return true;
  }
  const auto& kids = c.children();
  for (size_t k = 0; k < kids.size(); ++k) {
    if (k + kAhead < kids.size()) kids[k + kAhead]->prefetch();
    const DisplayObject& ch = *kids[k];
    if (!ch.visible()) continue;
    double a = alpha * ch.alpha();
    if (a <= 0) continue;
    if (iSpan >= spanEnd) return false;
    if (!changed && quickChild(ch, cw, a, iSpans[iSpan])) continue;
    if (!refreshChild(ch, cw, a, clip, changed)) return false;
  }
  return iSpan == spanEnd;
}

// The two common cases of a child of an unchanged container, without the call: the child
// and all below it unchanged, or an Image that only moved (its span `cs` is at iSpan). Under an
// unchanged container the clip is the one the kept quad was checked against. False when
// refreshChild must look.
[[gnu::always_inline]] inline bool Renderer::quickChild(const DisplayObject& ch, const Matrix& cw, double a,
                                                        const Span& cs) {
  if (cs.obj != &ch) return false;
  if (ch.subtreeChangedAt() <= iKeptStamp) {
    iSpan = cs.spanEnd;
    return true;
  }
  if (!ch.isImage() || cs.info >= 0 || cs.end - cs.first != 4 || cs.alpha != a) return false;
  const Image& img = static_cast<const Image&>(ch);
  if (img.contentChangedAt() > iKeptStamp) return false;
  placeImage(img, ChildWorld(ch, cw), cs.first);
  iSpan = cs.spanEnd;
  return true;
}

// The child's span is at iSpan; `cw` is its container's world transform. Under an unchanged
// container, quickChild() has taken the child first: what reaches here changed, or holds a change.
bool Renderer::refreshChild(const DisplayObject& ch, const Matrix& cw, double a, const Clip& clip, bool changed) {
  Span& cs = iSpans[iSpan];
  if (cs.obj != &ch) return false;
  // An object unchanged since the kept frame is the one that was drawn there (a new one at
  // a dead one's address carries a newer stamp), so only changed ones are checked for kind.
  bool chChanged = changed || ch.changedAt() > iKeptStamp;
  if (chChanged && (ch.isImage() ? cs.info >= 0 : ch.isContainer() != (cs.info >= 0))) return false;
  Matrix m;
  if (chChanged) m = ChildWorld(ch, cw);
  if (cs.info >= 0) {
    if (!chChanged) m = iInfos[size_t(cs.info)].world;
    return refreshContainer(static_cast<const Container&>(ch), m, a, clip, chChanged);
  }
  ++iSpan;
  return refreshLeaf(ch, m, a, clip, cs);
}
[[gnu::always_inline]] inline void Renderer::drawObject(const DisplayObject& obj, const Matrix& world, double alpha,
                                                        const Clip& clip, FlatCache* building) {
  if (obj.isContainer()) {
    drawContainer(static_cast<const Container&>(obj), world, alpha, clip, building);
    return;
  }
  iPlace.world = world;
  iPlace.alpha = alpha;
  iPlace.clip = &clip;
  iPlace.building = building;
  if (building) {
    obj.draw(*this);
    return;
  }
  size_t first = iVertCount;
  obj.draw(*this);
  obj.drawSlot(uint32_t(iSpans.size()));
  iSpans.push_back({&obj, uint32_t(first), uint32_t(iVertCount), uint32_t(iSpans.size() + 1), -1, alpha});
}

void Renderer::drawContainer(const Container& c, const Matrix& w, double alpha, const Clip& clip, FlatCache* building) {
  Clip inner = clip;
  bool shown = !c.clipRect() || enterClip(w.transformRect(*c.clipRect()), clip, inner, building);
  size_t span = iSpans.size();
  if (!building) {
    c.drawSlot(uint32_t(span));
    iSpans.push_back({&c, uint32_t(iVertCount), 0, 0, int32_t(iInfos.size()), alpha});
    iInfos.push_back({w, alpha, inner, shown});
  }
  if (shown) {
    if (c.isFlattened()) {
      FlatCache& fc = flatCacheOf(c);
      drawFlatCache(fc, w, alpha, inner, building);
    } else {
      drawChildren(c, w, alpha, inner, building);
    }
  }
  if (!building) {
    iSpans[span].end = uint32_t(iVertCount);
    iSpans[span].spanEnd = uint32_t(iSpans.size());
  }
}

void Renderer::drawChildren(const Container& c, const Matrix& w, double alpha, const Clip& clip, FlatCache* building) {
  for (const auto& child : c.children()) {
    const DisplayObject& ch = *child;
    if (!ch.visible()) continue;
    double a = alpha * ch.alpha();
    if (a <= 0) continue;
    drawObject(ch, ChildWorld(ch, w), a, clip, building);
  }
}

bool Renderer::enterClip(const Rect& r, const Clip& outer, Clip& inner, FlatCache* building) const {
  inner.on = true;
  inner.r = outer.on ? outer.r.intersection(r) : r;
  if (inner.r.isEmpty()) return false;
  if (building) {
    building->clips.push_back(inner.r);
    inner.index = int(building->clips.size()) - 1;
    return true;
  }
  // A pixel is inside when its centre is.
  int x0 = int(std::lround(inner.r.x)), y0 = int(std::lround(inner.r.y));
  int x1 = int(std::lround(inner.r.right())), y1 = int(std::lround(inner.r.bottom()));
  if (x1 <= x0 || y1 <= y0) return false;
  inner.px = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

Renderer::FlatCache& Renderer::flatCacheOf(const Container& c) {
  auto [it, added] = iFlatCaches.try_emplace(&c);
  FlatEntry& e = it->second;
  SRef<DisplayObject> self = const_cast<Container&>(c).Self<DisplayObject>();
  if (!added && SameOwner(e.owner, self) && e.generation == c.flattenGeneration()) return e.cache;
  e.owner = self;
  e.generation = c.flattenGeneration();
  e.cache = FlatCache{};
  // The children as they are now, in the container's own space; its own clip stays live.
  FlatCache building;
  Place outer = iPlace;
  drawChildren(c, Matrix{}, 1.0, Clip{}, &building);
  iPlace = outer;
  // The walk may have added entries: look the container up again.
  FlatCache& kept = iFlatCaches[&c].cache;
  kept = std::move(building);
  return kept;
}

void Renderer::drawFlatCache(const FlatCache& fc, const Matrix& m, double alpha, const Clip& clip,
                             FlatCache* building) {
  // The cache's clips, carried into the space being drawn into.
  iClipScratch.clear();
  for (const Rect& r : fc.clips) {
    Clip c;
    if (!enterClip(m.transformRect(r), clip, c, building)) c.on = false, c.index = -2;  // nothing shows
    iClipScratch.push_back(c);
  }
  for (const auto& q : fc.quads) {
    const Clip* qc = &clip;
    if (q.clip >= 0) {
      qc = &iClipScratch[size_t(q.clip)];
      if (qc->index == -2) continue;
    }
    const Bitmap* bmp = q.root->bitmap().get();
    if (!bmp) continue;
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
      xs[i] = float(m.a * q.xs[i] + m.c * q.ys[i] + m.tx);
      ys[i] = float(m.b * q.xs[i] + m.d * q.ys[i] + m.ty);
    }
    QuadSource src{&q.root, bmp, q.filter, q.u0, q.v0, q.u1, q.v1};
    emit(src, xs, ys, alpha * q.alpha, q.tint, *qc, building);
  }
}

void Renderer::issue() {
  SDL_RenderSetClipRect(iR, nullptr);
  iAppliedClipOn = false;
  for (Batch& b : iBatches) {
    if (b.end == b.first) continue;
    Upload& u = *b.upload;
    u.lastFrame = iFrame;
    // Pixels changed under quads that were kept; quads whose pixels cannot be sent are not
    // drawn, as when they were first handed over.
    if (const Bitmap* bmp = b.root->bitmap().get(); bmp && u.version != bmp->version() && !upload(u, *bmp)) continue;
    if (!u.tex) continue;
    int quads = int((b.end - b.first) / 4);
    if (iIndices.size() < size_t(quads) * 6) {
      size_t have = iIndices.size() / 6, want = std::max<size_t>(size_t(quads), have * 2);
      iIndices.reserve(want * 6);
      for (size_t q = have; q < want; ++q) {
        int v = int(q * 4);
        for (int i : {v, v + 1, v + 2, v + 2, v + 1, v + 3}) iIndices.push_back(i);
      }
    }
    if (b.clipOn != iAppliedClipOn || (b.clipOn && !SameRect(b.clip, iAppliedClip))) {
      SDL_RenderSetClipRect(iR, b.clipOn ? &b.clip : nullptr);
      iAppliedClipOn = b.clipOn;
      iAppliedClip = b.clip;
    }
    int mode = b.filter == TextureFilter::None ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (u.scaleMode != mode) {
      // The filter is texture state that takes effect at once, so quads already queued with
      // the other filter are drawn first.
      if (u.scaleMode >= 0) SDL_RenderFlush(iR);
      SDL_SetTextureScaleMode(u.tex.get(), SDL_ScaleMode(mode));
      u.scaleMode = mode;
    }
    SDL_RenderGeometry(iR, u.tex.get(), &iVerts[b.first], int(b.end - b.first), iIndices.data(), quads * 6);
    ++iDrawCalls;
    iQuads += quads;
  }
  if (iAppliedClipOn) SDL_RenderSetClipRect(iR, nullptr);
  iAppliedClipOn = false;
}

Renderer::Upload* Renderer::uploadFor(const SRef<Texture>& root, const Bitmap& bitmap) {
  auto [it, added] = iUploads.try_emplace(root.get());
  Upload& u = it->second;
  if (!added && !SameOwner(u.owner, root)) {
    // A new texture where a gone one was.
    u = Upload{};
    added = true;
  }
  if (added) u.owner = root;
  u.lastFrame = iFrame;
  if (u.version != bitmap.version() && !upload(u, bitmap)) return nullptr;
  return u.tex ? &u : nullptr;
}

bool Renderer::upload(Upload& u, const Bitmap& bitmap) {
  u.version = bitmap.version();  // a failed upload is not retried until the pixels change
  const bool first = !u.tex;
  if (!u.tex) {
    u.tex.reset(SDL_CreateTexture(iR, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width(), bitmap.height()));
    if (!u.tex) return false;
    SDL_SetTextureBlendMode(u.tex.get(), iBlendMode);
    u.scaleMode = -1;
  }
  ++iUploadCount;
  const int w = bitmap.width();
  // Band by band, so that packed pixels are never unpacked whole.
  bool ok = bitmap.forEachBand([&](int y, int rows, const uint32_t* pixels) {
    if (!iPremultiplied) {
      iStraight.resize(size_t(w) * size_t(rows));
      for (size_t i = 0; i < iStraight.size(); ++i) iStraight[i] = Bitmap::Unpremultiply(pixels[i]);
      pixels = iStraight.data();
    }
    SDL_Rect band{0, y, w, rows};
    return SDL_UpdateTexture(u.tex.get(), &band, pixels, w * 4) == 0;
  });
  // Scratch room is kept for small textures only, not for the largest one ever sent.
  if (iStraight.size() > size_t(1024) * 1024) std::vector<uint32_t>().swap(iStraight);
  // The renderer holds the pixels now; the kept copy, there for a lost device, can be packed.
  // Only on the first upload: a bitmap sent again has been drawn into, and may be again.
  if (ok && first) bitmap.pack();
  return ok;
}

void Renderer::sweep() {
  // Snapshots of containers that are gone or no longer flattened.
  if (!iFlatCaches.empty())
    std::erase_if(iFlatCaches, [](const auto& kv) {
      auto c = kv.second.owner.lock();
      return !c || c->isDisposed() || !static_cast<const Container*>(c.get())->isFlattened();
    });
  // Uploads of textures that are gone or disposed; those drawn this frame are alive.
  for (auto it = iUploads.begin(); it != iUploads.end();) {
    Upload& u = it->second;
    bool dead = false;
    if (u.lastFrame != iFrame) {
      auto t = u.owner.lock();
      dead = !t || t->disposed();
    }
    if (dead) {
      it = iUploads.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
