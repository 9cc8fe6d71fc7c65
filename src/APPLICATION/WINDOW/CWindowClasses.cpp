#include "APPLICATION/WINDOW/CWindowClasses.h"

#include <algorithm>

#include "APPLICATION/WINDOW/CPlainWindows.h"

namespace APPLICATION::WINDOW {

const std::vector<const platform::ClassInfo*>& WindowClasses() {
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
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const platform::ClassInfo* c) { return c->QualifiedName() == aQualifiedName; });
  return it == all.end() ? nullptr : *it;
}

}  // namespace APPLICATION::WINDOW
