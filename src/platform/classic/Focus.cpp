/*
 * Keeps one shared record of the focused node, its callbacks and the ids of its two stage
 * listeners. Take fills it and hooks the stage's text and key events; Release and Forget clear it,
 * but only when asked by the node that holds it.
 */
#include "platform/classic/Focus.h"

#include "platform/Platform.h"
#include "platform/classic/TextField.h"

namespace platform::classic {

namespace {
struct State {
  Node* node = nullptr;
  KeyboardFocus::OnText onText;
  KeyboardFocus::OnKey onKey;
  KeyboardFocus::OnLost onLost;
  ListenerId textListener = 0, keyListener = 0;
};
State& S() {
  static State s;
  return s;
}

void Unlisten() {
  State& s = S();
  if (Platform* p = Platform::Current()) {
    if (s.textListener) p->stage().removeEventListener(TextInputEvent::TEXT_INPUT, s.textListener);
    if (s.keyListener) p->stage().removeEventListener(NativeStage::KEY_DOWN, s.keyListener);
    if (s.node) {
      if (p->stage().focus.lock().get() == s.node) p->stage().focus.reset();
      p->StopTextInput();
    }
  }
  s = State{};
}
}  // namespace

Node* KeyboardFocus::Current() { return S().node; }

void KeyboardFocus::Take(Node& n, OnText onText, OnKey onKey, OnLost onLost) {
  if (S().node == &n) return;
  if (S().node) {
    // Moved out first because Unlisten wipes the record, and called after it, so onLost already
    // sees no focused node.
    auto lost = std::move(S().onLost);
    Unlisten();
    if (lost) lost();
  }
  State& s = S();
  s.node = &n;
  s.onText = std::move(onText);
  s.onKey = std::move(onKey);
  s.onLost = std::move(onLost);
  Platform* p = Platform::Current();
  // Without a platform the node is still recorded, with listener ids left at 0.
  if (!p) return;
  p->stage().focus = std::static_pointer_cast<Node>(n.shared_from_this());
  p->StartTextInput();
  // The stage calls through the state, so a node that released the focus hears nothing.
  s.textListener = p->stage().addEventListener(TextInputEvent::TEXT_INPUT, [](Event& e) {
    // The function is copied before the call, since it may release the focus and so reset the
    // record that holds it.
    if (auto fn = S().onText) fn(static_cast<TextInputEvent&>(e).text);
  });
  s.keyListener = p->stage().addEventListener(NativeStage::KEY_DOWN, [](Event& e) {
    if (auto fn = S().onKey) fn(static_cast<KeyboardEvent&>(e));
  });
}

void KeyboardFocus::Release(Node& n) {
  if (S().node == &n) Unlisten();
}

void KeyboardFocus::Forget(const Node* n) {
  if (S().node == n) Unlisten();
}

}  // namespace platform::classic
