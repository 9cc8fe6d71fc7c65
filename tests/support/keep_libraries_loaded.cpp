// Sanitizer builds only: libraries stay loaded until exit, so that a leak report can name the
// library that leaked (Mesa's driver is unloaded by its loader before the report is made).
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

extern "C" int dlclose(void*) { return 0; }

namespace {
// Cairo's font caches and fontconfig's configuration (filled by the classic layer's text)
// live until exit and are freed by nobody; they are released here, after every test, so
// that the leak check sees only what the program itself lost.
struct ReleaseFontCaches {
  ReleaseFontCaches() {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
  }
} gReleaseFontCaches;
}  // namespace
