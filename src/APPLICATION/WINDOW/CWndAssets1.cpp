/*
 * Runs the base window's initialisation, then at once replaces itself with the loading screen.
 */
#include "APPLICATION/WINDOW/CWndAssets1.h"

#include "APPLICATION/WINDOW/CWndLoader.h"

namespace APPLICATION::WINDOW {

void CWndAssets1::Init() {
  SWindow::Init();
  CloseAndOpen(CWndLoader::StaticClass());
}

}  // namespace APPLICATION::WINDOW
