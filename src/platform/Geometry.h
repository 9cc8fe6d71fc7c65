/*
 * Plain value types for 2D geometry in doubles: points, rectangles given by corner and size, and
 * affine matrices that map them. Matrices combine with then, go back with inverted, and carry a
 * rectangle over as its bounding box.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Left and top edges inside, right and bottom edges outside.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  Rect intersection(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that only touch share nothing: 0 to 10 and 10 to 20 give the zero rectangle, not
    // an empty one at 10.
    if (r <= l || b <= t) return {0, 0, 0, 0};
    return {l, t, r - l, b - t};
  }
  // Empty rectangles count by position: a zero one united with {5, 5, 2, 2} gives {0, 0, 7, 7}.
  Rect united(const Rect& o) const {
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  bool operator==(const Rect&) const = default;
};

// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point apply(Point p) const { return apply(p.x, p.y); }
  // this followed by m (m * this).
  Matrix then(const Matrix& m) const {
    // Order matters: scaling by 2 and then moving by 10 takes 3 to 16, the reverse to 26.
    return {a * m.a + b * m.c,         a * m.b + b * m.d,         c * m.a + d * m.c,
            c * m.b + d * m.d,         tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
  }
  Matrix inverted() const {
    double det = a * d - b * c;
    // A flattening matrix has no inverse; this result sends every point to (-tx, -ty) and avoids
    // dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted factors: scale 2 with tx 10 gives 0.5 and -5, so
    // 16 returns to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect transformRect(const Rect& r) const {
    // All four corners are needed since rotation or mirroring changes which are outermost: a
    // quarter turn (b 1, c -1) takes {0, 0, 4, 2} to {-2, 0, 2, 4}.
    Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

}  // namespace platform
