#pragma once
// Windows whose screens have no code of their own yet. Each is a plain window of its own
// class, so it opens by class, loads the resource set named after it and builds its layout.
// A screen that gets its own code leaves this list for a header of its own.
#include "SDK/CORE/SWindow.h"

#define TOLVARAN_PLAIN_WINDOW(Name)                                       \
  class Name : public SDK::CORE::SWindow {                                \
    S_CLASS_FACTORY(Name, SDK::CORE::SWindow, "APPLICATION.WINDOW")       \
  };

namespace APPLICATION::WINDOW {

TOLVARAN_PLAIN_WINDOW(CWndAssets1)
TOLVARAN_PLAIN_WINDOW(CWndLoader)
TOLVARAN_PLAIN_WINDOW(CWndAssets2)
TOLVARAN_PLAIN_WINDOW(CWndMenu)
TOLVARAN_PLAIN_WINDOW(CWndOptions)
TOLVARAN_PLAIN_WINDOW(CWndChangePlayer)
TOLVARAN_PLAIN_WINDOW(CWndNewPlayer)
TOLVARAN_PLAIN_WINDOW(CWndHighScores)
TOLVARAN_PLAIN_WINDOW(CWndHowToPlay)
TOLVARAN_PLAIN_WINDOW(CWndLevels)
TOLVARAN_PLAIN_WINDOW(CWndDifficulty)
TOLVARAN_PLAIN_WINDOW(CWndGame)
TOLVARAN_PLAIN_WINDOW(CWndMenuGame)
TOLVARAN_PLAIN_WINDOW(CWndResult)
TOLVARAN_PLAIN_WINDOW(CWndRateApp)

}  // namespace APPLICATION::WINDOW

#undef TOLVARAN_PLAIN_WINDOW
