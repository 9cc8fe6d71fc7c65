/*
 * Keeps one table of the window classes' records and searches it by full qualified name. The
 * accessor and the lookup share that table, so a class has to be listed here before a name can
 * lead to it.
 */
#include "APPLICATION/WINDOW/CWindowClasses.h"

#include <algorithm>

#include "APPLICATION/WINDOW/CWndAssets1.h"
#include "APPLICATION/WINDOW/CWndLoader.h"
#include "APPLICATION/WINDOW/CWndAssets2.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndOptions.h"
#include "APPLICATION/WINDOW/CWndChangePlayer.h"
#include "APPLICATION/WINDOW/CWndNewPlayer.h"
#include "APPLICATION/WINDOW/CWndHighScores.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndDifficulty.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "APPLICATION/WINDOW/CWndRateApp.h"

namespace APPLICATION::WINDOW {

const std::vector<const platform::ClassInfo*>& WindowClasses() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays good
  // and no static object elsewhere can read the table before it is filled.
  static const std::vector<const platform::ClassInfo*> classes = {
      &CWndAssets1::StaticClass(),   &CWndLoader::StaticClass(),    &CWndAssets2::StaticClass(),
      &CWndMenu::StaticClass(),      &CWndOptions::StaticClass(),   &CWndChangePlayer::StaticClass(),
      &CWndNewPlayer::StaticClass(), &CWndHighScores::StaticClass(), &CWndHowToPlay::StaticClass(),
      &CWndLevels::StaticClass(),    &CWndDifficulty::StaticClass(), &CWndGame::StaticClass(),
      &CWndMenuGame::StaticClass(),  &CWndResult::StaticClass(),    &CWndRateApp::StaticClass(),
  };
  return classes;
}

const platform::ClassInfo* FindWindowClass(std::string_view aQualifiedName) {
  const auto& all = WindowClasses();
  // The whole name has to match, package included: "APPLICATION.WINDOW::CWndMenu" finds the menu,
  // "CWndMenu" alone gives null.
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const platform::ClassInfo* c) { return c->QualifiedName() == aQualifiedName; });
  return it == all.end() ? nullptr : *it;
}

}  // namespace APPLICATION::WINDOW
