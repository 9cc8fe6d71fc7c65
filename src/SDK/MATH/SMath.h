#pragma once
// Class-wide math helpers: plane geometry, cubic Bezier sampling and polyline
// resampling, random numbers, rounding to decimal digits, the boolean reading of
// configuration values and small array operations.
//
// Points are platform::Point; a pair is std::array<double, 2> ([x, y]), the form in which
// splitCurve returns its samples. Angles are radians from the +x axis toward +y.
//
// Where this differs from a literal reading of the rules, it is to mend these faults:
// - randNum never returns its higher bound, not even when the product random * (hi - lo)
//   rounds up to it (it then gives the largest real below hi).
// - splitCurve never yields NaN: a polyline of one point gives that point, an empty one
//   gives nothing, zero-length segments (also a zero-length first segment) yield no sample,
//   and a non-positive or NaN step S gives the first and last points only.
// - RoundTo, FloorTo and CmpNumber do not overflow for many digits: the factor 10^aDigit is a
//   real (exact up to 10^22, exactly the plain value for 0 to 9 digits), and a value that
//   has no digits left to round at that precision (or would overflow) is returned unchanged.
// - No NaN or out-of-range real is converted to an integer: every such conversion goes
//   through ToInt (NaN and infinities give 0, others are cut toward zero and clamped).
// - Number texts are read without regard to the machine's locale (TextToNumber).
//
// Random numbers come from one uniform source of reals in [0, 1) (a std::mt19937_64 seeded
// from std::random_device on first use); tests can replace it (SetRandomSourceForTests).
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"

namespace SDK::MATH {

class SMath {
 public:
  using Point = platform::Point;
  using Pair = std::array<double, 2>;

  SMath() = delete;

  // Radians per degree (pi / 180).
  static constexpr double deg = 0.017453292519943295;

  // Direction angle of (dx, dy) in 0 to 2pi; straight toward -y gives -pi/2; (0, 0) gives 0.
  static double arctan(double dx, double dy);

  // Resamples the polyline every S of its length (pairs [x, y]); the last sample is moved to
  // the polyline's end point. The input is not changed. See the header comment for the
  // degenerate inputs.
  static std::vector<Pair> splitCurve(const std::vector<Point>& aCurve, double S);

  static double Distance(double x1, double y1, double x2, double y2);

  // 1 above 0, -1 below 0, else 0 (also for NaN).
  static int Sign(double aNumber);

  // countPoint + 1 points of an arch of height aHeight from (x1, y1) to (x2, y2), the last
  // exactly (x2, y2). A countPoint below 1, NaN or infinite gives the single point (x2, y2).
  static std::vector<Point> getPointTraect(double x1, double y1, double x2, double y2, double aHeight,
                                           double countPoint);

  // Damped oscillation A * cos(Amega * t + Fi) * e^(-Betta * t).
  static double ZakonKoleb(double A, double Amega, double t, double Fi, double Betta);

  // Piecewise linear speed ramp: [aStartSpeed] followed, for each [target, steps], by the
  // values v + j * (target - v) / steps for j = 1, 2, ... while j < steps + 1.
  static std::vector<double> calcMotionSpeed(double aStartSpeed, const std::vector<Pair>& aParamSpeed);

  // Whether segment p1-p2 crosses segment p3-p4 (bounds included). Like getPointKrest, the
  // lvalue overload shifts vertical segments' points by 1e-7 in place.
  static bool isKrestLine(Point& p1, Point& p2, Point& p3, Point& p4);
  static bool isKrestLine(const Point& p1, const Point& p2, const Point& p3, const Point& p4);

  // Crossing point of line p1p2 with line p3p4, each coordinate rounded to 4 digits;
  // (10000000, 10000000) for parallel lines. A vertical line's two points are shifted by
  // 1e-7 (p1.x and p3.x up, p2.x and p4.x down): the lvalue overload changes the given points,
  // the const overload works on copies.
  static Point getPointKrest(Point& p1, Point& p2, Point& p3, Point& p4);
  static Point getPointKrest(const Point& p1, const Point& p2, const Point& p3, const Point& p4);

  // Even-odd test of (mx, my) against the polygon T (corners in order, closed). False for an
  // empty T.
  static bool inContour(double mx, double my, const std::vector<Point>& T);

  // numPoint points of the cubic Bezier from a to d with control points b and c; the first is
  // a and the last d. numPoint 1 gives [a], 0 or less gives nothing.
  static std::vector<Point> makeBezier(const Point& a, const Point& b, const Point& c, const Point& d, int numPoint);
  static std::vector<Point> makeSpline(const Point& pb, const Point& pc, const Point& pe, int numPoint);

  // Random whole number from the smaller to the larger bound, both included, equally likely.
  // Reals are cut toward zero (NaN gives 0); any integer type is taken (clamped to int).
  static int randInt(int aMin, int aMax);
  template <class A, class B,
            class = std::enable_if_t<std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                                     !(std::is_same_v<A, int> && std::is_same_v<B, int>)>>
  static int randInt(A aMin, B aMax) {
    return randInt(ToInt(aMin), ToInt(aMax));
  }

  // Random real from the smaller bound (included) to the larger (excluded); the bound itself
  // when both are equal.
  static double randNum(double aMin, double aMax);

  // round(aValue * 10^aDigit) / 10^aDigit with halves toward +infinity; 10^aDigit is 1 for
  // aDigit 0 or less.
  static double RoundTo(double aValue, int aDigit);
  // floor(aValue * 10^aDigit) / 10^aDigit.
  static double FloorTo(double aValue, int aDigit);

  // Signed distance of pc from the line p1p2.
  static double LineToPoint(const Point& p1, const Point& p2, const Point& pc);

  // The largest uniform scale at which a rect_width x rect_height rectangle fits into the
  // gran_width x gran_height border box.
  static double RectInBorder(double rect_width, double rect_height, double gran_width, double gran_height);

  // Boolean reading of a configuration value: true for the boolean true, a number equal to 1,
  // the text "true" (lower case only), or a text that reads as the number 1 (TextToNumber:
  // "1", "01", " 1.0 "); false for everything else ("TRUE", "yes", 2, null ...).
  static bool IsBool(bool value) { return value; }
  template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
  static bool IsBool(T value) {
    return static_cast<double>(value) == 1.0;
  }
  static bool IsBool(std::string_view value);
  static bool IsBool(const std::string& value) { return IsBool(std::string_view(value)); }
  static bool IsBool(const char* value) { return value != nullptr && IsBool(std::string_view(value)); }
  static bool IsBool(std::nullptr_t) { return false; }
  static bool IsBool(const platform::SValue& value);

  // True when aValue1 and aValue2, each passed through RoundTo with aDigit, are equal.
  static bool CmpNumber(double aValue1, double aValue2, int aDigit);

  // ---- helpers the operations rest on, public for the framework ----

  // The number value of a text, not depending on the locale: white space around it is
  // ignored; an empty or blank text gives 0; decimal notation with an optional sign, fraction
  // and exponent gives its value (overflow gives an infinity); "0x" or "0X" followed by
  // hexadecimal digits gives that value; anything else gives NaN.
  static double TextToNumber(std::string_view text);

  // A real as a whole number without undefined behaviour: NaN and infinities give 0, other
  // values are cut toward zero and clamped to the int range. Integer arguments are clamped.
  template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
  static int ToInt(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      return ToIntReal(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, bool>) {
      return v ? 1 : 0;
    } else if constexpr (std::is_signed_v<T>) {
      long long x = static_cast<long long>(v);
      return x < kIntMin ? kIntMin : (x > kIntMax ? kIntMax : static_cast<int>(x));
    } else {
      unsigned long long x = static_cast<unsigned long long>(v);
      return x > static_cast<unsigned long long>(kIntMax) ? kIntMax : static_cast<int>(x);
    }
  }

  // ---- arrays ----

  // True for the same array; false when either is null or the lengths differ; otherwise
  // whether the elements are equal pairwise in order.
  template <class T>
  static bool CmpArray(const std::vector<T>* a, const std::vector<T>* b) {
    if (a == b) return true;
    if (!a || !b || a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i)
      if (!((*a)[i] == (*b)[i])) return false;
    return true;
  }
  template <class T>
  static bool CmpArray(const std::vector<T>& a, const std::vector<T>& b) {
    return CmpArray(&a, &b);
  }

  // A new array of v's elements in order (shared elements stay shared).
  template <class T>
  static std::vector<T> CloneArray(const std::vector<T>& v) {
    return v;
  }
  template <class T>
  static std::vector<T> VectorToArray(const std::vector<T>& v) {
    return v;
  }

  // Appends d num times to arr (or to a new array) and returns it.
  template <class T>
  static std::vector<T>& PushArray(int num, const T& d, std::vector<T>& arr) {
    for (int i = 0; i < num; ++i) arr.push_back(d);
    return arr;
  }
  template <class T>
  static std::vector<T> PushArray(int num, const T& d) {
    std::vector<T> arr;
    PushArray(num, d, arr);
    return arr;
  }

  // Shuffles T in place: n rounds, in each every element i is swapped with the element at
  // randInt(0, length - 1). Nothing when T is null or empty.
  template <class T>
  static void RandArray(std::vector<T>* list, int n = 5) {
    if (!list || list->empty()) return;
    const int last = ToInt(list->size() - 1);
    for (int round = 0; round < n; ++round)
      for (std::size_t i = 0; i < list->size(); ++i) {
        int j = randInt(0, last);
        using std::swap;
        swap((*list)[i], (*list)[static_cast<std::size_t>(j)]);
      }
  }
  template <class T>
  static void RandArray(std::vector<T>& list, int n = 5) {
    RandArray(&list, n);
  }

  // Removes in place every element equal to one before it (first occurrences stay, in order).
  // Elements compare with ==, so a NaN never matches, and with platform::SValue the number 1
  // and the text "1" differ.
  template <class T>
  static std::vector<T>& ClearArrayDublicate(std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size();) {
      bool removed = false;
      for (std::size_t j = i + 1; j < list.size(); ++j)
        if (list[j] == list[i]) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
          removed = true;
          break;
        }
      if (!removed) ++i;
    }
    return list;
  }

  // ---- test seam ----

  // Replaces the uniform source of reals in [0, 1) (an empty function restores the default
  // generator). Values outside [0, 1) are tolerated: the operations keep their ranges.
  static void SetRandomSourceForTests(std::function<double()> source);
  // Reseeds the default generator, making its sequence repeatable.
  static void SeedRandomForTests(unsigned long long seed);
  // The next value of the source, in [0, 1).
  static double Random();

 private:
  static constexpr int kIntMin = -2147483647 - 1;
  static constexpr int kIntMax = 2147483647;
  static int ToIntReal(double v);
  static double Power10(int aDigit);
};

}  // namespace SDK::MATH
