#pragma once
// Draws the GPU display list with an SDL_Renderer. Consecutive quads that share a texture,
// filter and clip go out as one SDL_RenderGeometry call. The renderer owns the uploaded copy
// of every root texture it has drawn; the pixels themselves stay in the texture's bitmap.
//
// The vertices of a frame are kept for the next one. When the tree keeps its shape (the same
// objects drawn in the same order, each handing over as many quads in the same batches), only
// the objects changed since (by their scene stamps), and those below a changed container,
// are placed and handed over again, written over their old vertices; anything else rebuilds
// the frame.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/QuadBatch.h"
#include "platform/gpu/Texture.h"
#include "platform/sdl/Handles.h"

namespace platform::sdl {

using gpu::Container;
using gpu::DisplayObject;
using gpu::Image;
using gpu::Texture;
using gpu::TextureFilter;

class Renderer final : private gpu::QuadBatch {
 public:
  // The renderer must outlive this object.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `root` and its subtree where the root sits on the stage. Alpha and clips of the
  // root's ancestors are not applied.
  void render(DisplayObject& root);

  // Reacts to a lost render device (SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET);
  // returns true when the event was one of those.
  bool handleEvent(const SDL_Event& e);
  // Forgets every upload; textures are uploaded again from their bitmaps when next drawn.
  void dropUploads();

  // True when premultiplied textures are blended as they are; false on renderers without
  // custom blend modes, where straight-alpha copies are uploaded and blended normally.
  bool premultipliedBlend() const { return iPremultiplied; }
  // The blend mode for content uploaded the way premultipliedBlend() says.
  SDL_BlendMode blendMode() const { return iBlendMode; }
  SDL_Renderer* sdlRenderer() const { return iR; }

  // Statistics of the last render(): SDL_RenderGeometry calls and quads drawn.
  int lastDrawCalls() const { return iDrawCalls; }
  int lastQuads() const { return iQuads; }
  // Root textures currently uploaded, and the number of uploads done since creation.
  int uploadedTextures() const { return int(iUploads.size()); }
  long uploadCount() const { return iUploadCount; }
  // Whether a snapshot of the flattened container `c` is kept.
  bool hasFlatCache(const Container& c) const { return iFlatCaches.count(&c) != 0; }
  // Whether the last render() kept the frame before it, rewriting only what changed.
  bool lastFrameReused() const { return iReused; }

 private:
  struct Upload {
    SWeak<Texture> owner;  // keeps a dead pointer from being taken for a new texture
    TexturePtr tex;
    uint64_t version = 0;
    int scaleMode = -1;
    uint64_t lastFrame = 0;
  };
  struct Clip {
    bool on = false;
    Rect r;              // in the space being drawn into (stage, or a flattened container)
    SDL_Rect px{};       // r in whole pixels, when drawing to the screen
    int index = -1;      // r's place in the cache being built
  };
  // Quads of a flattened subtree in the container's own coordinates, with their clips in
  // the same space.
  struct FlatCache {
    struct Quad {
      SRef<Texture> root;
      TextureFilter filter;
      int clip;  // index into clips, -1 for none
      float xs[4], ys[4];
      float u0, v0, u1, v1;
      float alpha;
      uint32_t tint;
    };
    std::vector<Quad> quads;
    std::vector<Rect> clips;
  };
  struct FlatEntry {
    SWeak<DisplayObject> owner;  // keeps a dead container's address from being taken for a new one
    unsigned generation = 0;
    FlatCache cache;
  };
  struct QuadSource {
    const SRef<Texture>* root;
    const Bitmap* bitmap;
    TextureFilter filter;
    float u0, v0, u1, v1;
  };
  // One SDL_RenderGeometry call of the frame: vertices [first, end) of iVerts.
  struct Batch {
    Upload* upload;
    SRef<Texture> root;  // keeps the texture, and so the upload's key, alive
    TextureFilter filter;
    bool clipOn;
    SDL_Rect clip;
    uint32_t first, end;
  };
  // An object drawn in the kept frame, in drawing order: its vertices [first, end) (those of
  // its subtree for a container) and the spans of its subtree up to spanEnd.
  struct Span {
    const DisplayObject* obj;  // compared, never followed
    uint32_t first, end, spanEnd;
    int32_t info;  // a container's place and clip in iInfos; -1 for other kinds
    double alpha;  // the alpha the object was drawn with
  };
  struct ContainerInfo {
    Matrix world;
    double alpha;
    Clip inner;
    bool shown;  // false when its clip hides it all
  };

  // Where the object being drawn stands while its kind hands over its geometry.
  struct Place {
    Matrix world;
    double alpha = 1;
    const Clip* clip = nullptr;
    FlatCache* building = nullptr;
  };

  void add(const SRef<Texture>& texture, const Rect& src, const Rect& dst, TextureFilter filter,
           uint32_t tint) override;
  void drawObject(const DisplayObject& obj, const Matrix& world, double alpha, const Clip& clip, FlatCache* building);
  void drawContainer(const Container& c, const Matrix& world, double alpha, const Clip& clip, FlatCache* building);
  void drawChildren(const Container& c, const Matrix& world, double alpha, const Clip& clip, FlatCache* building);
  bool enterClip(const Rect& r, const Clip& outer, Clip& inner, FlatCache* building) const;
  FlatCache& flatCacheOf(const Container& c);
  void drawFlatCache(const FlatCache& fc, const Matrix& world, double alpha, const Clip& clip, FlatCache* building);
  // Adds one quad (corners top-left, top-right, bottom-left, bottom-right).
  void emit(const QuadSource& src, const float* xs, const float* ys, double alpha, uint32_t tint, const Clip& clip,
            FlatCache* building);
  void keep(const QuadSource& src, const float* xs, const float* ys, double alpha, uint32_t tint, const Clip& clip,
            FlatCache& building);
  Upload* uploadFor(const SRef<Texture>& root, const Bitmap& bitmap);
  bool upload(Upload& u, const Bitmap& bitmap);
  void build(DisplayObject& root);
  bool refresh(DisplayObject& root);
  bool refreshContainer(const Container& c, const Matrix& w, double alpha, const Clip& outer, bool changed);
  bool quickChild(const DisplayObject& ch, const Matrix& cw, double a, const Span& cs);
  bool refreshChild(const DisplayObject& ch, const Matrix& cw, double alpha, const Clip& clip, bool changed);
  bool refreshLeaf(const DisplayObject& obj, const Matrix& w, double alpha, const Clip& clip, Span& s);
  template <class Draw>
  bool patch(uint32_t first, uint32_t end, Draw&& draw);
  static bool SameBatch(const Batch& b, const Upload* u, TextureFilter filter, const Clip& clip);
  void placeImage(const Image& img, const Matrix& w, uint32_t first);
  void startBatch(Upload* u, const QuadSource& src, const Clip& clip);
  void issue();
  void forgetFrame();
  void sweep();

  SDL_Renderer* iR;
  bool iPremultiplied = false;
  SDL_BlendMode iBlendMode = SDL_BLENDMODE_BLEND;

  std::unordered_map<const Texture*, Upload> iUploads;
  std::vector<uint32_t> iStraight;  // scratch for straight-alpha uploads
  long iUploadCount = 0;
  uint64_t iFrame = 0;
  const Texture* iLastRoot = nullptr;  // the last upload looked up, within one frame
  double iColAlpha = -1;                 // the vertex colour iCol is for this alpha and tint
  uint32_t iColTint = gpu::NO_TINT;
  SDL_Color iCol{};
  QuadSource iSrc{};                     // what iSrcTexture shows, within one frame
  const Texture* iSrcTexture = nullptr;
  float iSrcInvW = 0, iSrcInvH = 0;
  Place iPlace;
  Upload* iLastUpload = nullptr;

  // The frame: its vertices (the first iVertCount are in use), batches and spans.
  std::vector<SDL_Vertex> iVerts;
  size_t iVertCount = 0;
  std::vector<Batch> iBatches;
  std::vector<Span> iSpans;
  std::vector<ContainerInfo> iInfos;
  std::vector<int> iIndices;  // quad pattern, shared by every batch
  bool iAppliedClipOn = false;
  SDL_Rect iAppliedClip{};
  // What the kept frame was drawn from.
  bool iKept = false;
  const DisplayObject* iKeptRoot = nullptr;
  std::weak_ptr<Object> iKeptRootLife;
  const SceneStamps* iKeptScene = nullptr;
  Matrix iKeptWorld;
  double iKeptAlpha = 0;
  uint64_t iKeptStamp = 0;
  bool iReused = false;
  // While rewriting: the next span, the vertices the object being drawn may write, and the
  // batch they fall in.
  bool iPatching = false, iPatchFailed = false;
  size_t iSpan = 0;
  uint32_t iPatchVert = 0, iPatchEnd = 0;
  size_t iPatchBatch = 0;

  std::vector<Clip> iClipScratch;
  std::unordered_map<const Container*, FlatEntry> iFlatCaches;
  int iDrawCalls = 0, iQuads = 0;
};

}  // namespace platform::sdl
