/*
 * Captures log lines for tests, and brings a fake platform and an application shell up and down
 * between resets of the framework's statics. The recorder is a fixture member, so it already
 * listens when the constructor body runs those resets and still listens during the destructor's.
 */
#include "ShellFixture.h"

namespace testing_support {

using SDK::DEBUG::SLoger;

LogRecorder::LogRecorder() {
  SLoger::SetSinkForTests([this](SLoger::Channel c, const std::string& t, bool p) { lines.push_back({c, t, p}); });
}
LogRecorder::~LogRecorder() { SLoger::SetSinkForTests(nullptr); }

bool LogRecorder::Has(SLoger::Channel c, const std::string& text) const {
  for (auto& l : lines)
    if (l.channel == c && l.text == text) return true;
  return false;
}
bool LogRecorder::HasContaining(SLoger::Channel c, const std::string& part) const {
  for (auto& l : lines)
    if (l.channel == c && l.text.find(part) != std::string::npos) return true;
  return false;
}
size_t LogRecorder::Count(const std::string& text) const {
  size_t n = 0;
  for (auto& l : lines) n += l.text == text;
  return n;
}

FrameworkTest::FrameworkTest() {
  SDK::CORE::SApplication::ResetForTests();
  SDK::LOADER::SResource::ResetForTests();
  fp = std::make_unique<platform::FakePlatform>();
}

FrameworkTest::~FrameworkTest() {
  fp.reset();
  SDK::CORE::SApplication::ResetForTests();
  SDK::LOADER::SResource::ResetForTests();
}

void ShellTest::StartShell(int stageW, int stageH, double fps) {
  fp->stage().stageWidth = stageW;
  fp->stage().stageHeight = stageH;
  fp->SetFrameRate(fps);
  app = platform::Create<TestApplication>(800, 600, 800, 600, true, true);
  fp->stage().addChild(app);
  // Up to 20 frames of 16 ms may pass before InitApplication runs; the check for exactly 1 also
  // catches a second start within the same frame.
  for (int i = 0; i < 20 && app->initApplicationCalls == 0; ++i) fp->Frame(16);
  ASSERT_EQ(app->initApplicationCalls, 1) << "the shell did not start";
}

}  // namespace testing_support
