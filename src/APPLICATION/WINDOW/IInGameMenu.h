#pragma once
// How the start-up controller asks a running game to pause and open its menu when the
// application loses focus, without depending on the game screen itself.
namespace APPLICATION::WINDOW {

class IInGameMenu {
 public:
  virtual ~IInGameMenu() = default;
  // Pauses a running, active game and opens its pause menu; nothing otherwise.
  virtual void OpenInGameMenu() = 0;
};

}  // namespace APPLICATION::WINDOW
