/*
 * Exercises the on-screen log console: opening and closing it by key or button, copying, clearing,
 * pausing, scrolling, resizing and saving to a file. The console is a single static instance, so
 * both fixtures reset it before and after a test, and a second creation must throw. Tests fill its
 * log strings directly, press its buttons through stage events and read the result from its
 * fields, the clipboard, recorded log lines or a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DEBUG/SSimpleButton.h"
#include "ShellFixture.h"
#include "platform/classic/TextView.h"

using namespace SDK::DEBUG;
using platform::classic::KeyboardEvent;
using platform::classic::MouseEvent;
using platform::classic::NativeStage;

namespace {

class ConsoleTest : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    // The instance is static and would outlive a test, and creating a console while one exists
    // throws, so the reset comes first.
    SLoger::ResetForTests();
    StartShell();
  }
  void TearDown() override { SLoger::ResetForTests(); }
  void Mouse(const std::string& type, double x, double y) {
    MouseEvent e(type, x, y);
    fp->stage().dispatchEvent(e);
  }
  // Looks the button up by caption and clicks 5 pixels inside its corner. The assertion leaves
  // this helper alone, so the calling test goes on after a missing button.
  void ClickOn(const std::string& caption) {
    auto* b = console->button(caption);
    ASSERT_TRUE(b) << caption;
    // Adds one parent's position, which is enough for buttons that sit on the panel or straight on
    // the stage.
    double gx = b->x() + (b->parent() ? b->parent()->x() : 0), gy = b->y() + (b->parent() ? b->parent()->y() : 0);
    Mouse(NativeStage::MOUSE_DOWN, gx + 5, gy + 5);
    Mouse(NativeStage::MOUSE_UP, gx + 5, gy + 5);
  }
  void Key(int code) {
    KeyboardEvent e(NativeStage::KEY_DOWN, code);
    fp->stage().dispatchEvent(e);
  }
  static std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + (i < n ? "\n" : "");
    return s;
  }
  platform::SRef<SLoger> console;
};

TEST_F(ConsoleTest, FacadeFindsNoConsoleUntilOneIsMade) {
  EXPECT_FALSE(SLoger::visible());
  // With no console made yet, the static calls must simply do nothing.
  SLoger::ShowConsole();
  SLoger::HideClearButton();
  EXPECT_FALSE(SLoger::visible());
  console = SLoger::CreateConsole(800, 600);
  EXPECT_FALSE(SLoger::visible()) << "made hidden";
  auto* log = console->button("[LOG]");
  EXPECT_EQ(log->parent(), &fp->stage());
  // The button stands 50 in from the right edge: 800 - 50 = 750.
  EXPECT_DOUBLE_EQ(log->_x(), 750);
  try {
    SLoger::CreateConsole(800, 600);
    // Reached when nothing was thrown; FAIL records the failure and leaves the test.
    FAIL() << "a second console";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "SLoger is created");
  }
}

TEST_F(ConsoleTest, KeyOpensShowsTheLastLinesAndClosingKeepsTheLog) {
  console = SLoger::CreateConsole(800, 600);
  // The two strings are separate: iLogVisible is what the panel shows, while iLogMessage is what
  // copying and saving take. Different contents here prove that closing keeps both.
  console->iLogVisible = Lines(200);
  console->iLogMessage = "all";
  // Some other key must not open the console.
  Key(65);
  EXPECT_FALSE(SLoger::visible());
  Key(192);
  EXPECT_TRUE(SLoger::visible());
  EXPECT_EQ(console->parent(), &fp->stage());
  EXPECT_EQ(console->textField()->text(), console->iLogVisible);
  EXPECT_EQ(console->textField()->scrollV(), console->textField()->maxScrollV()) << "scrolled to the last line";
  EXPECT_GT(console->textField()->maxScrollV(), 1);
  EXPECT_FALSE(console->button("[LOG]")->visible());
  EXPECT_DOUBLE_EQ(console->scroller()->y(), console->scrollMaxY()) << "the thumb follows the text";
  ClickOn("[X]");
  EXPECT_FALSE(SLoger::visible());
  EXPECT_EQ(console->parent(), nullptr);
  // Closing empties the text field but not the string behind it, so the next opening can fill the
  // field again.
  EXPECT_EQ(console->textField()->text(), "");
  EXPECT_EQ(console->iLogVisible, Lines(200));
  EXPECT_EQ(console->iLogMessage, "all");
  EXPECT_TRUE(console->button("[LOG]")->visible());
  // Closing hands the keyboard focus back to the stage.
  EXPECT_EQ(fp->stage().focus.lock().get(), &fp->stage());
  ClickOn("[LOG]");
  EXPECT_TRUE(SLoger::visible());
  Key('`');  // the desktop's backquote is the same key
  EXPECT_FALSE(SLoger::visible());
}

TEST_F(ConsoleTest, AButtonUnderTheOpenPanelTakesNoClick) {
  int calls = 0;
  auto b = platform::Create<SDK::DEBUG::SSimpleButton>("under", [&](const platform::SValue&) { ++calls; });
  b->_x(300);
  b->_y(300);
  // Added before the console opens, so the panel comes to lie over it.
  fp->stage().addChild(b);
  console = SLoger::CreateConsole(800, 600);
  Key(192);
  ASSERT_TRUE(SLoger::visible());
  Mouse(NativeStage::MOUSE_DOWN, 310, 305);
  Mouse(NativeStage::MOUSE_UP, 310, 305);
  EXPECT_EQ(calls, 0);
  ClickOn("[X]");
  Mouse(NativeStage::MOUSE_DOWN, 310, 305);
  Mouse(NativeStage::MOUSE_UP, 310, 305);
  EXPECT_EQ(calls, 1);
  // The callback holds a reference to the local counter, so the button is released and taken off
  // the stage before that counter goes out of scope.
  b->Free();
  fp->stage().removeChild(b.get());
}

TEST_F(ConsoleTest, CopyPutsTheWholeLogOnTheClipboard) {
  console = SLoger::CreateConsole(800, 600);
  SLoger::ShowConsole();
  fp->clipboard = "before";
  ClickOn("[COPY]");
  // An empty log is copied too and replaces what the clipboard held.
  EXPECT_EQ(fp->clipboard, "");
  console->iLogMessage = "first\nsecond";
  ClickOn("[COPY]");
  EXPECT_EQ(fp->clipboard, "first\nsecond");
}

TEST_F(ConsoleTest, ClearWhilePausedEmptiesTheHeldLinesToo) {
  console = SLoger::CreateConsole(800, 600);
  SLoger::ShowConsole();
  EXPECT_TRUE(console->button("[PAUSE]")->visible());
  EXPECT_FALSE(console->button("[RESUME]")->visible());
  ClickOn("[PAUSE]");
  EXPECT_TRUE(console->isPause());
  EXPECT_TRUE(console->button("[RESUME]")->visible());
  // Stands in for lines that arrived during the pause, which are held apart from the main log.
  console->iLogPause = "held";
  console->iLogMessage = "kept";
  ClickOn("[CLEAR]");
  EXPECT_EQ(console->iLogMessage, "");
  // Drops what was recorded so far, so that the single line expected below can come from the
  // resume alone.
  log.lines.clear();
  ClickOn("[RESUME]");
  EXPECT_FALSE(console->isPause());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].channel, SLoger::Channel::DebugPanel);
  // Resuming writes the held text to the debug panel channel; it is empty here because the clear
  // reached the held lines as well.
  EXPECT_EQ(log.lines[0].text, "");
  SLoger::HideClearButton();
  SLoger::HideCloseButton();
  EXPECT_FALSE(console->button("[CLEAR]")->visible());
  EXPECT_FALSE(console->button("[X]")->visible());
}

TEST_F(ConsoleTest, ResizeMovesThePanelButtonsButNotTheLogButton) {
  console = SLoger::CreateConsole(800, 600);
  fp->SetStageSize(1000, 700);
  // The scale is the smaller of 1000 / 800 = 1.25 and 700 / 600 = 7/6. In scaled units the stage
  // is then about 857.14 wide and 600 high, which puts [X] at about 807.14.
  double S = SDK::CORE::SApplication::SCALE, w = 1000 / S, h = 700 / S;
  ASSERT_NEAR(S, 7.0 / 6, 1e-9);
  EXPECT_DOUBLE_EQ(console->button("[X]")->_x(), w - 50);
  EXPECT_DOUBLE_EQ(console->button("[SAVE]")->_x(), w - 300);
  EXPECT_DOUBLE_EQ(console->button("[SAVE]")->_y(), h - 50);
  // The scroller is checked in stage pixels, so its margins are multiplied by the scale: 1000 - 50
  // x 7/6 is about 941.67.
  EXPECT_DOUBLE_EQ(console->scroller()->x(), 1000 - 50 * S);
  EXPECT_DOUBLE_EQ(console->scrollMaxY(), 700 - 70 * S - 115 * S);
  EXPECT_DOUBLE_EQ(console->button("[LOG]")->x(), 750) << "the log button keeps its place";
}

TEST_F(ConsoleTest, ThumbDragScrollsAndClosingEndsIt) {
  console = SLoger::CreateConsole(800, 600);
  console->iLogVisible = Lines(300);
  SLoger::ShowConsole();
  auto& tf = *console->textField();
  double thumbX = console->scroller()->x() + 10;
  Mouse(NativeStage::MOUSE_DOWN, thumbX, console->scroller()->y() + 10);
  EXPECT_TRUE(console->isMouseScroll());
  double mid = (console->scrollMinY() + console->scrollMaxY()) / 2;
  // The thumb's top goes 35 above the pointer, even though the press was 10 below the top, so a
  // pointer at mid + 35 puts the thumb exactly halfway and the text at half its scroll range.
  Mouse(NativeStage::MOUSE_MOVE, thumbX, mid + 35);
  EXPECT_DOUBLE_EQ(console->scroller()->y(), mid);
  EXPECT_EQ(tf.scrollV(), tf.maxScrollV() / 2);
  // A pointer far above the track leaves the thumb at its upper limit.
  Mouse(NativeStage::MOUSE_MOVE, thumbX, -500);
  EXPECT_DOUBLE_EQ(console->scroller()->y(), console->scrollMinY());
  Key(192);  // closing ends the drag
  EXPECT_FALSE(console->isMouseScroll());
  double y = console->scroller()->y();
  // With the drag ended, a further move must leave the thumb where it was.
  Mouse(NativeStage::MOUSE_MOVE, thumbX, 400);
  EXPECT_EQ(console->scroller()->y(), y);
}

TEST(LogFileName, SecondOfTheDayInFiveDigits) {
  // The number is hours x 3600 + minutes x 60 + seconds, padded to five digits: 5 gives 00005, and
  // 82800 + 3540 + 59 gives 86399.
  struct Case {
    int year, mon, day, h, m, s;
    const char* name;
  } cases[] = {{2015, 1, 7, 0, 0, 5, "log_2015-01-07_00005.txt"}, {2015, 12, 31, 23, 59, 59, "log_2015-12-31_86399.txt"}};
  for (auto c : cases) {
    // std::tm counts years from 1900 and months from 0, hence the subtractions.
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.mon - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.h;
    t.tm_min = c.m;
    t.tm_sec = c.s;
    EXPECT_EQ(SLoger::LogFileName(t), c.name);
  }
}

// A mobile shell, whose file system the save writes through, on a temporary documents folder.
class ConsoleSaveTest : public testing_support::FrameworkTest {
 protected:
  void SetUp() override {
    SLoger::ResetForTests();
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("tolvaran_console_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "doc");
    // The overrides are static state, so TearDown has to clear them or later tests would write to
    // a deleted folder.
    SDK::GAME::SFileSystem::SetFolderOverrides({(dir / "app").string(), (dir / "storage").string(), (dir / "doc").string()});
  }
  void TearDown() override {
    SLoger::ResetForTests();
    SDK::GAME::SFileSystem::ClearFolderOverrides();
    std::filesystem::remove_all(dir);
  }
  std::vector<std::filesystem::path> Saved() {
    std::vector<std::filesystem::path> r;
    for (auto& e : std::filesystem::directory_iterator(dir / "doc")) r.push_back(e.path());
    return r;
  }
  // Goes through the static instance, so a console must exist. It uses the button's own position
  // without adding the panel's.
  void ClickSave() {
    auto* b = SLoger::sInstance->button("[SAVE]");
    MouseEvent down(NativeStage::MOUSE_DOWN, b->x() + 5, b->y() + 5), up(NativeStage::MOUSE_UP, b->x() + 5, b->y() + 5);
    fp->stage().dispatchEvent(down);
    fp->stage().dispatchEvent(up);
  }
  std::filesystem::path dir;
};

TEST_F(ConsoleSaveTest, SaveWritesTheLogIntoTheDocumentsFolder) {
  auto shell = platform::Create<SDK::CORE::SApplicationMobile>(800, 600, 800, 600, false);
  fp->stage().addChild(shell);
  fp->Frames(15);
  auto console = SLoger::CreateConsole(800, 600);
  SLoger::ShowConsole();
  console->iLogMessage = "é first\nsecond";
  ClickSave();
  ClickSave();  // the same second replaces the file; a second apart makes a second file
  auto files = Saved();
  ASSERT_GE(files.size(), 1u);
  ASSERT_LE(files.size(), 2u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(log_\d{4}-\d\d-\d\d_\d{5}\.txt)")))
      << files[0];
  // Read as binary so that the bytes are compared without newline translation; the accented letter
  // checks that text beyond ASCII survives.
  std::ifstream in(files[0], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "é first\nsecond");
}

TEST_F(ConsoleSaveTest, OtherShellsSaveNothing) {
  auto shell = platform::Create<testing_support::TestApplication>(800, 600, 800, 600);
  fp->stage().addChild(shell);
  fp->Frames(15);
  SLoger::CreateConsole(800, 600);
  SLoger::ShowConsole();
  // The same click under a shell that is not the mobile one must leave the folder empty.
  ClickSave();
  EXPECT_TRUE(Saved().empty());
}

}  // namespace
