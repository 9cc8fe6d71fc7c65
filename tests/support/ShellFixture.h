#pragma once
// Test fixtures: a fake platform with clean framework statics, a log recorder, and a
// running application shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SRootLayer.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SResource.h"
#include "platform/FakePlatform.h"

namespace testing_support {

struct LogLine {
  SDK::DEBUG::SLoger::Channel channel;
  std::string text;
  bool panel;
};

// Records every line handed to the logging facade while it lives.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  std::vector<LogLine> lines;
  bool Has(SDK::DEBUG::SLoger::Channel c, const std::string& text) const;
  bool HasContaining(SDK::DEBUG::SLoger::Channel c, const std::string& part) const;
  size_t Count(const std::string& text) const;
};

// Clean statics and a fake platform, without a shell.
class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest();
  ~FrameworkTest() override;
  std::unique_ptr<platform::FakePlatform> fp;
  LogRecorder log;
};

// A shell of the plain base kind, as the game's entry class makes it.
class TestApplication : public SDK::CORE::SApplicationBase {
 public:
  using SApplicationBase::SApplicationBase;
  int initApplicationCalls = 0;
  std::vector<std::string> uncaught;
  using SApplicationBase::getLayerAPI;

 protected:
  void InitApplication() override {
    SApplicationBase::InitApplication();
    ++initApplicationCalls;
  }
  void OnUncaughtError(const std::string& msg) override { uncaught.push_back(msg); }
};

// A running shell on a fake stage of the given size.
class ShellTest : public FrameworkTest {
 protected:
  // Makes the shell, puts it on the stage and runs frames until it is running.
  void StartShell(int stageW = 800, int stageH = 600, double fps = 60);
  platform::SRef<TestApplication> app;
};

}  // namespace testing_support
