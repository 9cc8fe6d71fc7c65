#pragma once
// Places rectangles into one bin by maximal free rectangles: best area fit, ties broken by
// list order, no rotation. The caller keeps what was placed.
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace SDK::UTIL {

class MaxRectPacker {
 public:
  MaxRectPacker(double width, double height) { init(width, height); }
  // Empties the bin.
  void init(double width, double height);
  // The placed rectangle, or empty when no free rectangle takes it (the bin is unchanged).
  std::optional<platform::Rect> quickInsert(double width, double height);

  std::vector<platform::Rect> freeRectangles;

 protected:
  platform::Rect quickFindPositionForNewNodeBestAreaFit(double width, double height) const;
  // Appends the pieces of `freeNode` left around `usedNode`; true when they overlap.
  bool splitFreeNode(const platform::Rect& freeNode, const platform::Rect& usedNode);
  void pruneFreeList();
  static bool isContainedIn(const platform::Rect& a, const platform::Rect& b);

  double binWidth = 0, binHeight = 0;
};

}  // namespace SDK::UTIL
