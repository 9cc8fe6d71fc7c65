// contact_sheet: pictures of the packaged art, drawn the way the game draws it.
//
// Usage
//   contact_sheet [--data DIR] --sheet FILE
//       Every picture of the three image libraries (DIR/locale/en/LoaderLib.zip,
//       DIR/files/ArtLib.zip, DIR/locale/en/TxtLib.zip) at SCALE 1 on one PNG, each with its id,
//       read by the framework's library reader and rasterised by its registry.
//   contact_sheet [--data DIR] --boards DIR2 [--size WxH]
//       Four playing boards (levels of packs 1, 3 and 5 and a tutorial board) drawn by the
//       game's board over the game background, with the art of the packaged art library,
//       mid-run on their hard records; written as DIR2/board-<name>.png.
// DIR defaults to build/data, the built app folder. Exits 1 when a library or picture is
// missing or a board does not draw.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SRootLayer.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/classic/CairoCanvas.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/LOADER/SAssetLibrary.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "platform/FakePlatform.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

using platform::SRef;
using SDK::CORE::SApplication;
using SDK::LOADER::SAssetLibrary;
using SDK::LOADER::SResource;

namespace {

// The name heads the library's section on the sheet and names it in the registry. The stem is its
// path under the data folder without the extension; stem plus ".zip" is also the key under which
// Sheet registers the library and asks for its pictures, so both uses must build it the same way.
struct Library {
  const char* name;
  const char* stem;
};
const Library kImageLibraries[] = {
    {"LoaderLib", "locale/en/LoaderLib"}, {"ArtLib", "files/ArtLib"}, {"TxtLib", "locale/en/TxtLib"}};

// In pixels. Rows wrap 10 short of it, which leaves the same margin on the right as on the left.
constexpr int kSheetWidth = 1800;
constexpr unsigned kSheetBackground = 0x7F9C63;

// Reads the whole archive into memory and parses it from there. An unreadable file and a failed
// parse both print their reason here and give null, so callers only test the result.
SRef<SAssetLibrary> OpenLibrary(const std::string& data, const std::string& stem) {
  const std::string path = data + "/" + stem + ".zip";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "contact_sheet: cannot read %s\n", path.c_str());
    return nullptr;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::string error;
  auto lib = SAssetLibrary::FromZip(bytes, &error);
  if (!lib) std::fprintf(stderr, "contact_sheet: %s: %s\n", path.c_str(), error.c_str());
  return lib;
}

// Takes the colour as 0xRRGGBB and gives cairo fractions: 0x7F9C63 is 127, 156 and 99, so about
// 0.50, 0.61 and 0.39.
void SetColor(cairo_t* cr, unsigned rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// ------------------------------------------------------------------ the sheet

struct Cell {
  std::string id;
  SRef<platform::Bitmap> pixels;
  platform::Point corner;  // of the picture inside the texture's border
  double w, h;             // design units, one pixel each at SCALE 1
};

// Sheet's layout keeps pointers to these cells, so neither the cells nor the sections may be added
// to or sorted once it has begun.
struct Section {
  std::string title;
  std::vector<Cell> cells;
};

// Works in three passes: rasterise and sort the cells, lay them out to learn the height, then
// draw. A missing library ends the run at once, while a picture that fails is named and left out;
// the sheet is still written then, but the result is 1.
int Sheet(const std::string& data, const std::string& out) {
  platform::FakePlatform fp;
  SApplication::SCALE = 1;
  SResource::Initialize(800, 600, 800, 600, 1);
  auto& res = *SResource::instance();
  std::vector<Section> sections;
  bool ok = true;
  for (auto& l : kImageLibraries) {
    auto lib = OpenLibrary(data, l.stem);
    if (!lib) return 1;
    res.AddBitmapLibrary(lib, l.name, std::string(l.stem) + ".zip", false);
    Section s{std::string(l.name) + " (" + std::to_string(lib->members().size()) + ")", {}};
    for (auto& m : lib->members()) {
      auto img = res.GetBitmap(m->id, false, std::string(l.stem) + ".zip");
      // An id without an image and an image without a texture both end as null here and are
      // reported by the same message.
      auto px = img && img->_texture() ? img->_texture()->bitmapData() : nullptr;
      if (!px) {
        std::fprintf(stderr, "contact_sheet: %s: %s does not rasterise\n", l.name, m->id.c_str());
        ok = false;
        continue;
      }
      const auto dp = img->_texture()->dp.value_or(platform::Point{0, 0});
      s.cells.push_back({m->id, px, dp, img->_width(), img->_height()});
    }
    // Tallest first keeps the rows tight.
    std::stable_sort(s.cells.begin(), s.cells.end(), [](const Cell& a, const Cell& b) {
      // Equal heights fall back to the id, so the order does not depend on how the archive lists
      // its members.
      return a.h != b.h ? a.h > b.h : a.id < b.id;
    });
    sections.push_back(std::move(s));
  }

  // Lay the cells out in rows first, so the sheet is made at its height.
  struct Placed {
    // Points into the sections, which are complete by now and outlive the drawing.
    const Cell* cell;
    double x, y;
  };
  struct Title {
    std::string text;
    double y;
  };
  std::vector<Placed> placed;
  std::vector<Title> titles;
  // An estimate of 6.2 pixels a character for the 11-pixel label font, since no cairo context
  // exists yet to measure with. An id of 10 characters reserves 62 pixels, so a narrow picture
  // does not let its label run into the next one.
  auto labelWidth = [](const std::string& id) { return 6.2 * double(id.size()); };
  double y = 10;
  for (auto& s : sections) {
    // Cairo places text by its baseline, so the title sits 20 below the section's top and the
    // first row starts 34 below it.
    titles.push_back({s.title, y + 20});
    y += 34;
    double x = 10, row = 0;
    for (auto& c : s.cells) {
      const double cw = std::max(c.w, labelWidth(c.id));
      // A cell 100 wide at x 1700 would end at 1800, past 1790, and moves to the next row. The
      // test on x keeps a cell wider than the sheet from leaving an empty row before it.
      if (x + cw > kSheetWidth - 10 && x > 10) {
        x = 10;
        // The 22 pixels hold the label, whose baseline is 13 below its picture. A picture shorter
        // than its row has its label higher up, right under itself.
        y += row + 22;
        row = 0;
      }
      placed.push_back({&c, x, y});
      x += cw + 12;
      row = std::max(row, c.h);
    }
    y += row + 40;
  }

  // Taller than a bitmap may be: drawn on a cairo surface of its own.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, int(std::ceil(y)));
  cairo_t* cr = cairo_create(surface);
  SetColor(cr, kSheetBackground);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 22);
  SetColor(cr, 0x3B2616);
  for (auto& t : titles) {
    cairo_move_to(cr, 10, t.y);
    cairo_show_text(cr, t.text.c_str());
  }
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (auto& p : placed) {
    const Cell& cell = *p.cell;
    // A faint panel of the picture's nominal size, so that transparent margins and pictures drawn
    // beyond their size can be seen.
    cairo_rectangle(cr, p.x, p.y, cell.w, cell.h);
    SetColor(cr, 0xFFFFFF, 0.15);
    cairo_fill(cr);
    const auto src = platform::classic::Source(*cell.pixels);
    // Shifts the texture back by its border, so the picture's own corner lands on the cell: with a
    // corner at 2 and a cell at x 10 the texture starts at 8.
    cairo_set_source_surface(cr, src.get(), p.x - cell.corner.x, p.y - cell.corner.y);
    cairo_paint(cr);
    SetColor(cr, 0x1C1008);
    cairo_move_to(cr, p.x, p.y + cell.h + 13);
    cairo_show_text(cr, cell.id.c_str());
  }
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu pictures\n", out.c_str(), placed.size());
  // The sheet may be written and still count as failed, when a picture was left out above.
  return ok ? 0 : 1;
}

// ------------------------------------------------------------------ the boards

class Shell : public SDK::CORE::SApplicationBase {
 public:
  using SApplicationBase::SApplicationBase;
  // Polled by Scene::Open, which may not use the shell before it is set.
  bool started = false;

 protected:
  // The base goes first, so the flag means that its initialisation has finished.
  void InitApplication() override {
    SApplicationBase::InitApplication();
    started = true;
  }
};

// The step of a record at which most cars stand inside (0, 0, w, h) of the board, where the
// board tells most.
int BusiestStep(const std::shared_ptr<const APPLICATION::DATA::CInfoLevel>& level, const std::string& rec,
                int difficulty, platform::Rect view) {
  // Step 1 is the answer when no car is ever in view.
  int best = 1;
  int most = 0;
  // The right and bottom edges are outside: in a view from 0 with width 225, x 0 counts and x 225
  // does not.
  auto inView = [&](double x, double y) {
    return x >= view.x && y >= view.y && x < view.x + view.width && y < view.y + view.height;
  };
  // Plays the whole record without drawing and counts at each step the callback reports. The
  // caller then runs its own board for the returned number of steps, so level, record and
  // difficulty must be the same in both runs.
  auto r = APPLICATION::GAME::CSelfPlay::Play(level, difficulty, &rec, APPLICATION::GAME::CSelfPlay::MAX_STEPS,
                                              [&](const APPLICATION::GAME::CBoard& b, int step) {
                                                int cars = 0;
                                                for (auto& t : b.simulation().GetListTrain()) {
                                                  // The train itself counts as one car and each wagon
                                                  // as another, so a train with three wagons all in
                                                  // view adds 4.
                                                  cars += inView(t->x(), t->y());
                                                  for (auto& v : t->iListVagon) cars += inView(v->x(), v->y());
                                                }
                                                // Strictly more, so the earliest of equally busy
                                                // steps is kept.
                                                if (cars > most) most = cars, best = step;
                                              });
  // A record that does not win is only reported; the busiest step seen up to its end is still
  // returned.
  if (!r.won) std::fprintf(stderr, "contact_sheet: the record does not win (%s)\n", r.crashed ? "crash" : "stop");
  return best;
}

// A shell on a fake stage with the packaged image libraries in its registry.
struct Scene {
  // Declared before the shell, because members are destroyed in reverse order: when a scene is
  // left without Close, its reference to the shell goes before the platform does.
  std::unique_ptr<platform::FakePlatform> fp;
  SRef<Shell> app;

  // Must succeed before Place or Save is called. The application and the registry are shared by
  // the whole process, so both are reset first and each picture starts from a new shell.
  bool Open(const std::string& data, int w, int h) {
    SApplication::ResetForTests();
    SResource::ResetForTests();
    fp = std::make_unique<platform::FakePlatform>();
    fp->stage().stageWidth = w;
    fp->stage().stageHeight = h;
    fp->SetFrameRate(60);
    app = platform::Create<Shell>(800, 600, 800, 600, true, true);
    fp->stage().addChild(app);
    // Runs frames until InitApplication has been through, but at most 20, so a shell that never
    // starts fails the scene and does not hang the tool.
    for (int i = 0; i < 20 && !app->started; ++i) fp->Frame(16);
    if (!app->started) return false;
    for (auto& l : kImageLibraries) {
      auto lib = OpenLibrary(data, l.stem);
      if (!lib) return false;
      SResource::instance()->AddBitmapLibrary(lib, l.name, std::string(l.stem) + ".zip", true);
    }
    return true;
  }
  // A picture of the registry, masked when it has a mask, at a design point.
  SRef<SDK::CORE::SBitmap> Place(const std::string& id, double x, double y, SDK::CORE::SSprite* into = nullptr) {
    auto& res = *SResource::instance();
    // A picture "x" is masked when the registry also holds "x_m"; otherwise it is taken as it is.
    auto img = res.GetRawFromLibrary(id + "_m") ? res.ApplyMask(id, id + "_m", true) : res.GetBitmap(id);
    if (!img) {
      std::fprintf(stderr, "contact_sheet: no picture %s\n", id.c_str());
      return nullptr;
    }
    // The point is relative to the parent: the given sprite, or the window layer when there is
    // none.
    img->_x(x);
    img->_y(y);
    (into ? *into : *app->layerWindow()).addChild(img);
    return img;
  }
  // Draws the stage into a hidden window and reads the pixels back while its renderer still
  // exists. The size should be the one given to Open, as both callers do. A failure at any step
  // ends in one message and false.
  bool Save(const std::string& path, int w, int h) {
    fp->Frame(16);
    SDL_Window* window = SDL_CreateWindow("board", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    bool ok = false;
    if (sdl) {
      platform::sdl::Renderer r(sdl);
      // Opaque black, which is what shows wherever the stage draws nothing.
      SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
      SDL_RenderClear(sdl);
      r.render(*fp->gpuStage());
      auto frame = platform::sdl::ReadScreenPixels(sdl);
      ok = frame && platform::sdl::SaveBitmapPng(*frame, path);
      SDL_DestroyRenderer(sdl);
    }
    if (window) SDL_DestroyWindow(window);
    if (!ok) std::fprintf(stderr, "contact_sheet: cannot draw %s: %s\n", path.c_str(), SDL_GetError());
    return ok;
  }
  // The shell leaves the stage before its reference and then the platform are dropped. Callers
  // free their boards before this.
  void Close() {
    fp->stage().removeChild(app.get());
    app.reset();
    fp.reset();
  }
};

// Counts from 0, so 2 is the third level. Past the end, or in a document without a root, the
// result is an empty node, which tests as false.
pugi::xml_node NthLevel(const pugi::xml_document& doc, int n) {
  int k = 0;
  for (auto l : doc.document_element().children("level"))
    if (k++ == n) return l;
  return {};
}

// A level of a pack on the whole screen over the game background, as the game screen shows it.
bool PackShot(const std::string& data, const std::string& out, int pack, int index, int w, int h) {
  using namespace APPLICATION;
  pugi::xml_document doc;
  const std::string file = data + "/config/levels/pack" + std::to_string(pack) + ".xml";
  // A file that does not load and an index past its end both give the empty node, so one message
  // covers them.
  pugi::xml_node node = doc.load_file(file.c_str()) ? NthLevel(doc, index) : pugi::xml_node();
  if (!node) {
    std::fprintf(stderr, "contact_sheet: %s has no level %d\n", file.c_str(), index);
    return false;
  }
  Scene sc;
  if (!sc.Open(data, w, h)) return false;
  auto level = std::make_shared<DATA::CInfoLevel>(node, true);
  const std::string rec = node.child("record").text().get();
  const auto screen = DATA::CScreen::Current();
  // The view starts at minus the screen's offset: with screen.x 133 it begins at -133, so cars in
  // the side margins count too. Difficulty 2 is used again for the board below, which must replay
  // the same run.
  const int steps = BusiestStep(level, rec, 2, {-screen.x, -screen.y, screen.stageWidth, screen.stageHeight});
  bool ok = true;
  if (auto bg = SResource::instance()->GetBitmap("bg_game")) {
    SDK::DISPLAY::SScaleUtil::ScaleToStage(*bg);
    sc.app->layerWindow()->addChild(bg);
  } else {
    ok = false;
  }
  // Seeded after the search for the step, so numbers drawn there cannot shift this run, and each
  // run of the tool draws the same picture.
  SDK::MATH::SMath::SeedRandomForTests(11);
  auto setup = GAME::CBoard::For(level, 2);
  setup.record = rec;
  auto board = platform::Create<GAME::CBoard>(setup);
  sc.app->layerWindow()->addChild(board);
  // The board is stepped by hand, to exactly the step that BusiestStep chose.
  for (int i = 0; i < steps; ++i) board->OnEnterFrame();
  ok = sc.Save(out, w, h) && ok;
  if (ok)
    std::printf("%s: pack %d level %d, step %d of the hard record, %zu trains on the board\n", out.c_str(), pack,
                index + 1, steps, board->simulation().GetListTrain().size());
  // Only after the message above, which still reads the board's trains.
  board->Free();
  sc.Close();
  return ok;
}

// The second tutorial page as its window lays it out: the boards side by side, clipped to
// their frames, each with its frame and arrow, mid-run.
bool TutorialShot(const std::string& data, const std::string& out, int w, int h) {
  using namespace APPLICATION;
  pugi::xml_document doc;
  if (!doc.load_file((data + "/config/tutorial.xml").c_str())) {
    std::fprintf(stderr, "contact_sheet: cannot read the tutorial boards\n");
    return false;
  }
  Scene sc;
  if (!sc.Open(data, w, h)) return false;
  // Over the main menu's background, which opens it.
  auto menu = sc.Place("bg_main_menu", 0, 0);
  if (menu) SDK::DISPLAY::SScaleUtil::ScaleToStage(*menu);
  // Placed in stacking order, the window before what lies on it. The chain stops at the first
  // missing picture; the boards are still drawn, but the result is false.
  bool ok = menu && sc.Place("wnd_howToPlay", 61, 39) &&
            sc.Place("title_howtoplay", 195, 61) && sc.Place("btn_close_out", 277, 495) &&
            sc.Place("point_out", 355, 329) && sc.Place("point_disable", 397, 329);
  // The frame, drawn once at the screen's density.
  const double S = SApplication::SCALE, t = 5 * S;
  // The size is cut to whole pixels: at SCALE 1.5 the frame is 337 by 250.
  auto frame = platform::Bitmap::Make(int(225 * S), int(167 * S), true, 0);
  {
    platform::classic::CairoCanvas c(*frame);
    cairo_set_line_width(c.cr, t);
    SetColor(c.cr, 0x3B2616);
    // Cairo centres a stroke on its path, so the path is inset by half the line. At SCALE 1 the
    // line is 5 wide and the path runs from 2.5 to 222.5, which puts the stroke between 0 and 225,
    // inside the bitmap.
    cairo_rectangle(c.cr, t / 2, t / 2, 225 * S - t, 167 * S - t);
    cairo_stroke(c.cr);
  }
  const double fit = SDK::MATH::SMath::RectInBorder(800, 600, 225, 167);
  std::vector<SRef<GAME::CBoard>> boards;
  int steps = 0;
  SDK::MATH::SMath::SeedRandomForTests(11);
  for (int i = 2; i < 4; ++i) {
    auto level = std::make_shared<DATA::CInfoLevel>(NthLevel(doc, i), false);
    // The step comes from a level that plays itself and serves both boards, so they show the same
    // moment. Without such a level it stays 0.
    if (level->iAutoPlay) steps = BusiestStep(level, level->iRec, 0, {0, 0, 225, 167});
    auto setup = GAME::CBoard::For(level, 0);
    setup.autoPlay = true;
    setup.artScale = fit;
    auto board = platform::Create<GAME::CBoard>(setup);
    // Index 2 goes to the left frame and index 3 to the right one.
    board->_x(i % 2 ? 406 : 168);
    board->_y(158);
    // Clips the board to its frame, the same 225 by 167 in which BusiestStep counts cars.
    board->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{0, 0, 225, 167}));
    if (auto img = SResource::instance()->MakeBitmap(frame, true)) board->addChild(img);
    // Place stands before the test of ok, so the arrow is added even after an earlier failure.
    ok = sc.Place("instr_arrow_2", 46, 108, board.get()) && ok;
    board->mouseEnabled(false);
    sc.app->layerWindow()->addChild(board);
    boards.push_back(board);
  }
  // Restarted only once both are built, then advanced in turn, one step each, so neither gets
  // ahead.
  for (auto& b : boards) b->Replay();
  for (int i = 0; i < steps; ++i)
    for (auto& b : boards) b->OnEnterFrame();
  ok = sc.Save(out, w, h) && ok;
  if (ok) std::printf("%s: tutorial page 2 at step %d\n", out.c_str(), steps);
  for (auto& b : boards) b->Free();
  sc.Close();
  return ok;
}

// Each shot is called before ok is tested, so one failed board does not keep the others from being
// drawn.
int Boards(const std::string& data, const std::string& outDir, int w, int h) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "contact_sheet: no video: %s\n", SDL_GetError());
    return 1;
  }
  // The level index counts from 0: 5 is level 6 in the printed message.
  bool ok = PackShot(data, outDir + "/board-pack1.png", 1, 5, w, h);
  ok = PackShot(data, outDir + "/board-pack3.png", 3, 8, w, h) && ok;
  ok = PackShot(data, outDir + "/board-pack5.png", 5, 11, w, h) && ok;
  ok = TutorialShot(data, outDir + "/board-tutorial.png", w, h) && ok;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok ? 0 : 1;
}

// Exits with 2, which tells a wrong command line from the 1 of a failed picture.
[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "contact_sheet: %s\nusage: contact_sheet [--data DIR] (--sheet FILE | --boards DIR [--size WxH])\n",
               why);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = "build/data", sheet, boards;
  int w = 1066, h = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves i past it, so the loop does not read the value as an
    // option.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--data") data = next();
    else if (a == "--sheet") sheet = next();
    else if (a == "--boards") boards = next();
    else if (a == "--size") {
      std::string s = next();
      // Both numbers must be read and lie between 1 and 8192; "640x" yields only one and is
      // refused.
      if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
        Usage("--size takes WxH");
    } else Usage(("unknown argument " + a).c_str());
  }
  // The two are equal in emptiness both when neither is given and when both are, so exactly one
  // gets through.
  if (sheet.empty() == boards.empty()) Usage("give one of --sheet and --boards");
  // Installed before either mode runs; of the framework's log only the error channel reaches
  // standard error.
  SDK::DEBUG::SLoger::SetSinkForTests([](SDK::DEBUG::SLoger::Channel c, const std::string& t, bool) {
    if (c == SDK::DEBUG::SLoger::Channel::Error) std::fprintf(stderr, "error: %s\n", t.c_str());
  });
  return sheet.empty() ? Boards(data, boards, w, h) : Sheet(data, sheet);
}
