#pragma once
// The keyboard focus of the classic layer: the one node that typed text and editing keys go
// to. Taking it releases the node that had it and starts the platform's text input.
#include <functional>
#include <string>

#include "platform/classic/Node.h"

namespace platform::classic {

class KeyboardFocus {
 public:
  using OnText = std::function<void(const std::string&)>;
  using OnKey = std::function<void(const KeyboardEvent&)>;
  using OnLost = std::function<void()>;

  // The node with the focus, or null.
  static Node* Current();
  // Gives `n` the focus; the functions are called while it keeps it. `onLost` runs when
  // another node takes it.
  static void Take(Node& n, OnText onText, OnKey onKey, OnLost onLost = nullptr);
  // Releases the focus when `n` has it.
  static void Release(Node& n);
  // Drops the focus of a node that is going, without calling it.
  static void Forget(const Node* n);
};

}  // namespace platform::classic
