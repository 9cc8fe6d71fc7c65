/*
 * Keeps a list of free rectangles that may overlap one another, so each placement has to update
 * every free rectangle it touches. An insert picks the tightest fit, replaces the overlapped
 * entries by their leftover strips, then drops strips lying inside others. Calling init again
 * discards that state.
 */
#include "SDK/UTIL/MaxRectPacker.h"

namespace SDK::UTIL {

using platform::Rect;

void MaxRectPacker::init(double width, double height) {
  binWidth = width;
  binHeight = height;
  freeRectangles.assign(1, Rect{0, 0, width, height});
}

std::optional<Rect> MaxRectPacker::quickInsert(double width, double height) {
  Rect node = quickFindPositionForNewNodeBestAreaFit(width, height);
  // A zero height is the search's sign for no fit, so a request of zero height also comes back
  // empty.
  if (node.height == 0) return std::nullopt;
  // Only the first n entries are tested; strips appended by the split already lie outside the
  // node.
  size_t n = freeRectangles.size();
  for (size_t i = 0; i < n;) {
    // Copy: the split appends to the list it reads from.
    Rect freeNode = freeRectangles[i];
    if (splitFreeNode(freeNode, node)) {
      freeRectangles.erase(freeRectangles.begin() + long(i));
      --n;
    } else {
      ++i;
    }
  }
  pruneFreeList();
  return node;
}

Rect MaxRectPacker::quickFindPositionForNewNodeBestAreaFit(double width, double height) const {
  double best = 2147483647.0;
  Rect result{0, 0, 0, 0};
  for (const Rect& r : freeRectangles) {
    if (r.width >= width && r.height >= height) {
      double score = r.width * r.height - width * height;
      if (score < best) {
        result = {r.x, r.y, width, height};
        best = score;
      }
    }
  }
  return result;
}

bool MaxRectPacker::splitFreeNode(const Rect& f, const Rect& u) {
  double fr = f.x + f.width, fb = f.y + f.height, ur = u.x + u.width, ub = u.y + u.height;
  // Rectangles that merely share an edge do not overlap.
  if (u.x >= fr || ur <= f.x || u.y >= fb || ub <= f.y) return false;
  if (u.x < fr && ur > f.x) {
    // Strips keep the full width or height: 30x20 placed at the origin of 100x100 leaves 100x80
    // below and 70x100 to the right.
    if (u.y > f.y && u.y < fb) freeRectangles.push_back({f.x, f.y, f.width, u.y - f.y});
    if (ub < fb) freeRectangles.push_back({f.x, ub, f.width, fb - ub});
  }
  if (u.y < fb && ub > f.y) {
    if (u.x > f.x && u.x < fr) freeRectangles.push_back({f.x, f.y, u.x - f.x, f.height});
    if (ur < fr) freeRectangles.push_back({ur, f.y, fr - ur, f.height});
  }
  return true;
}

void MaxRectPacker::pruneFreeList() {
  for (size_t i = 0; i < freeRectangles.size(); ++i) {
    for (size_t j = i + 1; j < freeRectangles.size();) {
      if (isContainedIn(freeRectangles[i], freeRectangles[j])) {
        freeRectangles.erase(freeRectangles.begin() + long(i));
        // At i = 0 this wraps, and the loop's ++i brings it back to 0. Of two equal rectangles one
        // survives.
        --i;
        break;
      }
      if (isContainedIn(freeRectangles[j], freeRectangles[i])) {
        freeRectangles.erase(freeRectangles.begin() + long(j));
      } else {
        ++j;
      }
    }
  }
}

bool MaxRectPacker::isContainedIn(const Rect& a, const Rect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

}  // namespace SDK::UTIL
