// Starts the game in a window: --size WxH (800x600 by default); --screenshot FILE saves a
// PNG of frame --frames N (60 by default) and quits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameApp.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
  int width = 800, height = 600, shotFrame = 60;
  std::string shot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 16384 ||
          height > 16384) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT, such as 1280x720\n");
        return 2;
      }
    } else if (a == "--screenshot" && i + 1 < argc) {
      shot = argv[++i];
    } else if (a == "--frames" && i + 1 < argc) {
      shotFrame = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: tolvaran [--size WxH] [--screenshot FILE [--frames N]]\n");
      return 2;
    }
  }
  std::string error;
  auto sdl = platform::sdl::SdlPlatform::Open(width, height, &error);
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
  if (!shot.empty()) sdl->ScheduleScreenshot(shotFrame, shot, true);
  auto app = platform::Create<GameApp>();
  sdl->stage().addChild(app);
  return sdl->Run();
}
