#pragma once
// The classic display layer: cairo-drawn nodes, composited above the GPU tree. Its stage is
// the native stage, which also carries the stage events; every node can listen to the
// per-frame broadcast.
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/LoopService.h"
#include "platform/Object.h"
#include "platform/classic/Filters.h"

// The cairo context, declared as cairo declares it, so that users need no cairo header.
typedef struct _cairo cairo_t;

namespace platform::classic {

inline const std::string ENTER_FRAME = "enterFrame";
inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";

class Container;
class NativeStage;

class Node : public Object, public EventDispatcher, public FrameListener {
  S_CLASS(Node, Object, "")

  ~Node() override;

  double x() const { return iX; }
  void x(double v) { iX = v; invalidate(); }
  double y() const { return iY; }
  void y(double v) { iY = v; invalidate(); }
  double scaleX() const { return iScaleX; }
  void scaleX(double v) { iScaleX = v; invalidate(); }
  double scaleY() const { return iScaleY; }
  void scaleY(double v) { iScaleY = v; invalidate(); }
  double alpha() const { return iAlpha; }
  void alpha(double v) { iAlpha = v; invalidate(); }
  bool visible() const { return iVisible; }
  void visible(bool v) { iVisible = v; invalidate(); }
  Container* parent() const { return iParent; }
  NativeStage* stage() const;
  // A point of the stage in this node's own coordinates, through every parent's position and
  // scale, as the stage's hit test reaches it.
  void globalToLocal(double& x, double& y) const;

  std::string name;
  // Applied where the node is drawn into a bitmap.
  FilterList filters;

  // Keyboard-focus flags; stored, the desktop runtime has no tab focus.
  bool tabEnabled = false, tabChildren = true, focusRect = true, buttonMode = false, useHandCursor = true;
  // Whether the node takes pointer input; the layer has no routing, so hit tests read it.
  bool mouseEnabled = true;

  // Draws the node's own content, in its own coordinates.
  virtual void draw(cairo_t*) {}
  // Whether the node's own area holds a point of its coordinates; nodes without an area of
  // their own hold none.
  virtual bool hitTestLocal(double x, double y) const {
    (void)x;
    (void)y;
    return false;
  }
  // Marks what this node shows as changed, so the layer is drawn again.
  void invalidate();

  ListenerId addEventListener(const std::string& type, Listener listener) override;
  void removeEventListener(const std::string& type, ListenerId id) override;

  // The per-frame event, for nodes that listen to it; they join the running platform's frame
  // listeners when they begin to listen.
  void OnEnterFrame() override;

 protected:
  friend class Container;
  virtual void onStageChanged(bool added);
  Container* iParent = nullptr;

 private:
  void updateBroadcast();
  double iX = 0, iY = 0, iScaleX = 1, iScaleY = 1, iAlpha = 1;
  bool iVisible = true;
  bool iInBroadcast = false;
};

class Container : public Node {
  S_CLASS(Container, Node, "")

  const std::vector<SRef<Node>>& children() const { return iChildren; }
  int numChildren() const { return int(iChildren.size()); }
  Node* addChild(const SRef<Node>& child);
  void removeChild(Node* child);
  bool contains(const Node* n) const;
  // The topmost node under a point of this container's coordinates that takes pointer input:
  // the last drawn whose area holds it (a container that keeps its children from the pointer
  // stands for them); null when none does.
  Node* nodeAt(double x, double y) const;
  // Whether the children take pointer input.
  bool mouseChildren = true;

  void draw(cairo_t* cr) override;

 protected:
  void onStageChanged(bool added) override;

 private:
  std::vector<SRef<Node>> iChildren;
};

// The runtime's stage: size, frame rate, pointer position and the stage events.
class NativeStage : public Container {
  S_CLASS(NativeStage, Container, "")

  inline static const std::string RESIZE = "resize";
  inline static const std::string ACTIVATE = "activate";
  inline static const std::string DEACTIVATE = "deactivate";
  inline static const std::string KEY_DOWN = "keyDown";
  inline static const std::string KEY_UP = "keyUp";
  inline static const std::string MOUSE_DOWN = "mouseDown";
  inline static const std::string MOUSE_UP = "mouseUp";
  inline static const std::string MOUSE_MOVE = "mouseMove";
  // A completed press anywhere: raised right after its "mouseUp".
  inline static const std::string CLICK = "click";

  int stageWidth = 0, stageHeight = 0;
  double frameRate = 60;
  double mouseX = 0, mouseY = 0;
  // The node with the keyboard focus: the stage itself, a text field, or none.
  SWeak<Node> focus;

  // Whether anything shown changed since the layer was last drawn.
  bool dirty() const { return iDirty; }
  bool takeDirty() {
    bool d = iDirty;
    iDirty = false;
    return d;
  }

 private:
  friend class Node;
  bool iDirty = true;
};

struct KeyboardEvent : Event {
  KeyboardEvent(const std::string& type, int aKeyCode, bool aCtrl = false, bool aShift = false)
      : Event(type), keyCode(aKeyCode), ctrlKey(aCtrl), shiftKey(aShift) {}
  int keyCode;
  bool ctrlKey, shiftKey;  // Ctrl (or Command) and Shift held
};

struct MouseEvent : Event {
  MouseEvent(const std::string& type, double x, double y, bool aShift = false)
      : Event(type), stageX(x), stageY(y), shiftKey(aShift) {}
  double stageX, stageY;
  bool shiftKey;  // Shift held, as the last key event told
};

}  // namespace platform::classic
