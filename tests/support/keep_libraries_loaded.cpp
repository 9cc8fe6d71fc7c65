// Sanitizer builds only: libraries stay loaded until exit, so that a leak report can name the
// library that leaked (Mesa's driver is unloaded by its loader before the report is made).
extern "C" int dlclose(void*) { return 0; }
