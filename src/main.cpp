// Starts the game in a window: --size WxH (800x600 by default); --screenshot FILE saves a
// PNG of frame --frames N (60 by default, counted from the first frame that shows the
// scene) and quits; --log prints the log lines to standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/CommandLine.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
  platform::LaunchOptions opt;
  std::string error;
  if (!platform::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (opt.log)
    SDK::DEBUG::SLoger::SetSink([](SDK::DEBUG::SLoger::Channel, const std::string& text, bool) {
      std::printf("%s\n", text.c_str());
      std::fflush(stdout);
    });
  auto sdl = platform::sdl::SdlPlatform::Open(opt.width, opt.height, &error);
  if (!sdl) {
    std::fprintf(stderr, "tolvaran: cannot open the window: %s\n", error.c_str());
    return 1;
  }
  // Without an output the game runs silent.
  auto audio = platform::sdl::SdlAudioDevice::Open(&error);
  if (audio) {
    platform::AudioDevice::SetCurrent(audio.get());
    sdl->AddLoopService(audio);
  } else {
    std::fprintf(stderr, "tolvaran: no sound: %s\n", error.c_str());
  }
  if (!opt.screenshot.empty()) sdl->ScheduleScreenshot(opt.frames, opt.screenshot, true, true);
  auto app = platform::Create<GameApp>();
  sdl->stage().addChild(app);
  int rc = sdl->Run();
  app->Free();
  if (opt.log) std::printf("tolvaran: closed\n");
  return rc;
}
