/*
 * Keeps the tree of classic nodes: parent links, drawing, hit tests and news of joining or leaving
 * the stage. Changes climb the parent links to the stage and mark it dirty; drawing and stage news
 * go down from container to child. A node joins the platform's frame broadcast only while it has
 * an ENTER_FRAME listener.
 */
#include "platform/classic/Node.h"

#include <cairo.h>

#include <algorithm>

#include "platform/Platform.h"

namespace platform::classic {

Node::~Node() = default;

NativeStage* Node::stage() const {
  const Node* n = this;
  while (n->iParent) n = n->iParent;
  // Null when the topmost ancestor is no stage, which is how a detached subtree is told.
  return const_cast<NativeStage*>(dynamic_cast<const NativeStage*>(n));
}

void Node::globalToLocal(double& px, double& py) const {
  // The stage's own coordinates are the global ones.
  if (!iParent) return;
  // Outer transforms are undone first. With a parent at x 10, scale 2, and this node at x 5, scale
  // 1, stage x 30 becomes 10 and then 5.
  iParent->globalToLocal(px, py);
  px = (px - iX) / (iScaleX != 0 ? iScaleX : 1);
  py = (py - iY) / (iScaleY != 0 ? iScaleY : 1);
}

void Node::invalidate() {
  // Off the stage nothing shows; adding to the stage invalidates the parent.
  if (NativeStage* s = stage()) s->iDirty = true;
}

ListenerId Node::addEventListener(const std::string& type, Listener listener) {
  ListenerId id = EventDispatcher::addEventListener(type, std::move(listener));
  if (type == ENTER_FRAME) updateBroadcast();
  return id;
}

void Node::removeEventListener(const std::string& type, ListenerId id) {
  EventDispatcher::removeEventListener(type, id);
  if (type == ENTER_FRAME) updateBroadcast();
}

void Node::updateBroadcast() {
  bool listens = hasEventListener(ENTER_FRAME);
  // Only the first listener added or the last one removed gets past this.
  if (listens == iInBroadcast) return;
  Platform* p = Platform::Current();
  if (!p) return;  // without a running platform there are no frames to hear
  iInBroadcast = listens;
  if (listens) p->AddFrameListener(Self<Node>());
  else p->RemoveFrameListener(this);
}

void Node::OnEnterFrame() {
  if (hasEventListener(ENTER_FRAME)) dispatchEventWith(ENTER_FRAME);
}

void Node::onStageChanged(bool added) { dispatchEventWith(added ? ADDED_TO_STAGE : REMOVED_FROM_STAGE); }

Node* Container::addChild(const SRef<Node>& child) {
  if (!child || child.get() == this) return child.get();
  // A node cannot be put inside its own subtree: drawing the loop would never end.
  for (const Container* up = iParent; up; up = up->iParent)
    if (up == child.get()) return child.get();
  SRef<Node> keep = child;
  // A node has one parent. Adding it again to the same container moves it to the end, on top of
  // its siblings.
  if (child->iParent) child->iParent->removeChild(child.get());
  iChildren.push_back(child);
  child->iParent = this;
  invalidate();
  if (stage()) child->onStageChanged(true);
  return child.get();
}

void Container::removeChild(Node* child) {
  auto it = std::find_if(iChildren.begin(), iChildren.end(), [&](auto& c) { return c.get() == child; });
  if (it == iChildren.end()) return;
  // Keeps the node alive past the erase, which may drop its last owner.
  SRef<Node> keep = *it;
  bool onStage = stage() != nullptr;
  iChildren.erase(it);
  // Told while iParent is still set, so a listener can still reach the stage through it.
  if (onStage) keep->onStageChanged(false);
  keep->iParent = nullptr;
  invalidate();
}

bool Container::contains(const Node* n) const {
  for (; n; n = n->parent())
    if (n == this) return true;
  return false;
}

void Container::draw(cairo_t* cr) {
  for (auto& c : iChildren) {
    if (!c->visible()) continue;
    cairo_save(cr);
    cairo_translate(cr, c->x(), c->y());
    if (c->scaleX() != 1 || c->scaleY() != 1) cairo_scale(cr, c->scaleX(), c->scaleY());
    if (c->alpha() < 1) {
      // The subtree is drawn into a group and faded once as a whole; fading each part would let
      // overlapping children show through one another.
      cairo_push_group(cr);
      c->draw(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, c->alpha());
    } else {
      c->draw(cr);
    }
    cairo_restore(cr);
  }
}

void Container::onStageChanged(bool added) {
  Node::onStageChanged(added);
  // A copy, since listeners may add or remove children during the walk.
  auto children = iChildren;
  for (auto& c : children) c->onStageChanged(added);
}

Node* Container::nodeAt(double px, double py) const {
  // Children are drawn front to back of the list, so the search for the topmost runs backwards.
  for (auto it = iChildren.rbegin(); it != iChildren.rend(); ++it) {
    Node* c = it->get();
    if (!c->visible() || !c->mouseEnabled) continue;
    const double lx = (px - c->x()) / (c->scaleX() != 0 ? c->scaleX() : 1);
    const double ly = (py - c->y()) / (c->scaleY() != 0 ? c->scaleY() : 1);
    if (auto* box = dynamic_cast<Container*>(c))
      if (Node* hit = box->nodeAt(lx, ly)) return box->mouseChildren ? hit : box;
    // Reached by a container too when no child was hit, as it may have an area of its own.
    if (c->hitTestLocal(lx, ly)) return c;
  }
  return nullptr;
}

}  // namespace platform::classic
