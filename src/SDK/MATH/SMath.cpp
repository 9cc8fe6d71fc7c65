/*
 * Works out plane geometry, curve sampling, random values, decimal rounding and the reading of
 * numbers from text. Apart from the random part, the functions keep nothing between calls and work
 * on their arguments alone. Random draws share one process-wide state: randInt and randNum go
 * through Random, which reads either the generator or a replacement source. The line-crossing
 * functions build on each other, and their non-const forms may move the caller's points.
 * Degenerate input such as NaN, infinities, empty lists or zero lengths is mostly sorted out at
 * the top of a function, before any division or loop relies on it.
 */
#include "SDK/MATH/SMath.h"

#include "platform/Xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <system_error>

namespace SDK::MATH {

namespace {

constexpr double PI = 3.141592653589793;
// From 2^52 on, every real is a whole number: nothing is left to round.
constexpr double WHOLE = 4503599627370496.0;

struct RandomState {
  std::mt19937_64 generator;
  std::function<double()> source;  // test seam; empty: the generator
  RandomState() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    generator.seed(seq);
  }
};

// The state is built on the first call, so the random device is not read until a random function
// or one of the test hooks is used.
RandomState& Rng() {
  static RandomState state;
  return state;
}

// A fixed set of characters; std::isspace would follow the C locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Gives -1 for a character that is no hexadecimal digit, which TextToNumber turns into NaN.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- geometry ----

double SMath::arctan(double dx, double dy) {
  // The axis cases come first, so the division below never has a zero divisor. The quotient of
  // absolute values gives an angle between 0 and pi/2, which the signs then place in a quadrant:
  // (-1, 1) gives pi - pi/4 = 3pi/4, and (1, -1) gives 2pi - pi/4 = 7pi/4.
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  if (ax == 0 && ay == 0) return 0;
  if (ax == 0) return dy > 0 ? PI / 2 : -PI / 2;
  if (ay == 0) return dx > 0 ? 0 : PI;
  const double a = std::atan(ay / ax);
  if (dx > 0 && dy > 0) return a;
  if (dx < 0 && dy > 0) return PI - a;
  if (dx < 0 && dy < 0) return PI + a;
  if (dx > 0 && dy < 0) return 2 * PI - a;
  return a;  // NaN components
}

std::vector<SMath::Pair> SMath::splitCurve(const std::vector<Point>& aCurve, double S) {
  std::vector<Pair> out;
  if (aCurve.empty()) return out;
  const Point first = aCurve.front(), last = aCurve.back();
  if (aCurve.size() == 1) return {{first.x, first.y}};
  if (S == std::numeric_limits<double>::infinity()) return {{last.x, last.y}};  // shorter than S
  if (!(S > 0)) return {{first.x, first.y}, {last.x, last.y}};                  // no step: the ends

  // Example: from (0, 0) to (10, 0) with S = 4, need is 0, rest is 10 and count is 2, so samples
  // fall at 0, 4 and 8. Carry becomes 2, so a following segment would get its first sample 2 units
  // in. If the line ends here, the sample at 8 is moved to 10.
  double carry = S;  // length run since the last sample; S puts the first sample on the first point
  for (std::size_t k = 0; k + 1 < aCurve.size(); ++k) {
    const Point a = aCurve[k], b = aCurve[k + 1];  // splitLine works on copies
    const double len = Distance(a.x, a.y, b.x, b.y);
    // A segment of length 0 (a point repeated at a joint) yields no sample and leaves carry
    // unchanged; so does one whose length cannot be measured.
    if (!(len > 0) || !std::isfinite(len)) continue;
    const double need = S - carry;
    // Only a strictly longer need skips the segment. When need equals len, the joint itself is
    // sampled and carry returns to 0, so the next segment does not sample it again.
    if (need > len) {
      carry += len;
      continue;
    }
    const double rest = len - need;
    const double count = std::floor(rest / S);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    for (double j = 0; j <= count; ++j) {
      const double along = need + j * S;
      out.push_back({a.x + ux * along, a.y + uy * along});
    }
    carry = rest - S * count;
  }
  // The end point replaces the last sample (a polyline of only repeated points yields it alone).
  if (out.empty())
    out.push_back({last.x, last.y});
  else
    out.back() = {last.x, last.y};
  return out;
}

double SMath::Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

int SMath::Sign(double aNumber) {
  if (aNumber > 0) return 1;
  if (aNumber < 0) return -1;
  return 0;
}

std::vector<SMath::Point> SMath::getPointTraect(double x1, double y1, double x2, double y2, double aHeight,
                                                double countPoint) {
  // Written as a negated comparison so that NaN is caught too; an infinite count would keep the
  // loop below from ending.
  if (!(countPoint >= 1) || !std::isfinite(countPoint)) return {Point{x2, y2}};
  const double dx = x2 - x1, dy = y2 - y1;
  const double a = arctan(dx, dy);
  const double sa = std::sin(a), ca = std::cos(a);
  std::vector<Point> out;
  for (double i = 0; i <= countPoint; ++i) {
    // The height follows half a sine wave, zero at both ends and aHeight in the middle, and is
    // laid off at right angles to the chord. From (0, 0) to (10, 0) with height 5 and countPoint
    // 2, the middle point is (5, -5), so a positive height bends toward -y here.
    const double h = aHeight * std::sin(PI * i / countPoint);
    out.push_back({x1 + dx * i / countPoint + h * sa, y1 + dy * i / countPoint - h * ca});
  }
  out.back() = {x2, y2};
  return out;
}

double SMath::ZakonKoleb(double A, double Amega, double t, double Fi, double Betta) {
  return A * std::cos(Amega * t + Fi) * std::exp(-Betta * t);
}

std::vector<double> SMath::calcMotionSpeed(double aStartSpeed, const std::vector<Pair>& aParamSpeed) {
  std::vector<double> out{aStartSpeed};
  for (const Pair& p : aParamSpeed) {
    const double target = p[0], steps = p[1];
    if (!std::isfinite(steps)) continue;  // a ramp without end (or NaN steps) appends nothing
    const double v = out.back();
    const double d = (target - v) / steps;
    // Each ramp starts from the last value already in the list. Start 0 with the pair [10, 2]
    // appends 5 and 10; with 0 steps the loop does not run, so the infinite or NaN d is never
    // used.
    for (double j = 1; j < steps + 1; ++j) out.push_back(v + j * d);
  }
  return out;
}

SMath::Point SMath::getPointKrest(Point& p1, Point& p2, Point& p3, Point& p4) {
  // Equal x values would make the slope divide by zero. Moving the two points apart turns the
  // vertical line into a very steep one.
  if (p1.x == p2.x) {
    p1.x += 1e-7;
    p2.x -= 1e-7;
  }
  if (p3.x == p4.x) {
    p3.x += 1e-7;
    p4.x -= 1e-7;
  }
  const double k1 = (p2.y - p1.y) / (p2.x - p1.x);
  const double k2 = (p4.y - p3.y) / (p4.x - p3.x);
  // Equal slopes would make the divisor below zero, so callers get this far point as the mark for
  // parallel lines.
  if (k1 == k2) return {10000000, 10000000};
  const double x = (p1.y - p1.x * k1 - p3.y + p3.x * k2) / (k2 - k1);
  double y = p1.y + (x - p1.x) * k1;
  // When y equals p1.y, as on a horizontal first line, the height is taken from the second line
  // instead, which passes through the same crossing.
  if (y == p1.y) y = p3.y + (x - p3.x) * k2;
  return {RoundTo(x, 4), RoundTo(y, 4)};
}

SMath::Point SMath::getPointKrest(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  Point a = p1, b = p2, c = p3, d = p4;
  // The copies are non-const, so this call picks the overload that modifies its points and does
  // not call itself.
  return getPointKrest(a, b, c, d);
}

bool SMath::isKrestLine(Point& p1, Point& p2, Point& p3, Point& p4) {
  // This call has to come before the range checks, because it may shift the points and the checks
  // use the shifted coordinates. Parallel segments, overlapping ones included, yield the far
  // point, which fails the checks while coordinates stay below 10000000.
  const Point c = getPointKrest(p1, p2, p3, p4);
  auto between = [](double v, double e1, double e2) { return std::min(e1, e2) <= v && v <= std::max(e1, e2); };
  return between(c.x, p1.x, p2.x) && between(c.y, p1.y, p2.y) && between(c.x, p3.x, p4.x) &&
         between(c.y, p3.y, p4.y);
}

bool SMath::isKrestLine(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  Point a = p1, b = p2, c = p3, d = p4;
  return isKrestLine(a, b, c, d);
}

bool SMath::inContour(double mx, double my, const std::vector<Point>& T) {
  if (T.empty()) return false;
  const Point& first = T.front();
  const Point& last = T.back();
  if ((my == first.y || my == last.y) && mx != first.x) return false;
  int count = 0;
  auto edge = [&](const Point& a, const Point& b) {
    if (!(a.x > mx || b.x > mx)) return;
    // A horizontal edge meets neither condition, so the division below never has a zero divisor.
    // An edge starting at height my can count while one ending there does not, so a contour
    // passing through such a corner is counted once.
    if (!((a.y >= my && b.y < my) || (a.y <= my && b.y > my))) return;
    if (a.x + (b.x - a.x) * (my - a.y) / (b.y - a.y) >= mx) ++count;
  };
  edge(last, first);
  for (std::size_t i = 0; i + 1 < T.size(); ++i) edge(T[i], T[i + 1]);
  // In the square (0, 0), (10, 0), (10, 10), (0, 10), the point (5, 5) has one edge crossing to
  // its right, at x = 10, so the count is odd and the point is inside.
  return count % 2 == 1;
}

std::vector<SMath::Point> SMath::makeBezier(const Point& a, const Point& b, const Point& c, const Point& d,
                                            int numPoint) {
  if (numPoint <= 0) return {};
  if (numPoint == 1) return {a};
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(numPoint));
  // The early return for a single point keeps this divisor from being zero.
  const double step = 1.0 / (numPoint - 1);
  for (int i = 0; i < numPoint; ++i) {
    const double t = i * step;
    // The cubic is written as offsets from a, so t = 0 gives exactly a. With x values 0, 10, 20,
    // 30 and t = 0.5 this is 0.5 * (0.25 * 30 + 1.5 * 15) = 15.
    const double x = a.x + t * (t * t * (d.x - a.x) + 3 * (1 - t) * (t * (c.x - a.x) + (1 - t) * (b.x - a.x)));
    const double y = a.y + t * (t * t * (d.y - a.y) + 3 * (1 - t) * (t * (c.y - a.y) + (1 - t) * (b.y - a.y)));
    out.push_back({x, y});
  }
  return out;
}

std::vector<SMath::Point> SMath::makeSpline(const Point& pb, const Point& pc, const Point& pe, int numPoint) {
  // With pc as both control points, the curve at t = 0.5 lies at pb/8 + 3pc/4 + pe/8: pulled
  // strongly toward pc, but in general not through it.
  return makeBezier(pb, pc, pc, pe, numPoint);
}

// ---- random numbers ----

double SMath::Random() {
  RandomState& s = Rng();
  // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, so the largest result
  // is 1 - 2^-53. The two checks below matter for a replaced source.
  double v = s.source ? s.source() : static_cast<double>(s.generator() >> 11) * 0x1.0p-53;
  if (!(v >= 0)) v = 0;  // also NaN
  if (v >= 1) v = std::nextafter(1.0, 0.0);
  return v;
}

void SMath::SetRandomSourceForTests(std::function<double()> source) { Rng().source = std::move(source); }

void SMath::SeedRandomForTests(unsigned long long seed) { Rng().generator.seed(seed); }

int SMath::randInt(int aMin, int aMax) {
  const long long lo = std::min(aMin, aMax), hi = std::max(aMin, aMax);
  const long long span = hi - lo;  // up to 2^32 - 1: no overflow in 64 bits
  // For bounds 1 and 6 the span is 5, so the product lies in [0, 6) and its floor is 0 to 5,
  // giving 1 to 6.
  double r = std::floor(Random() * static_cast<double>(span + 1));
  if (r > static_cast<double>(span)) r = static_cast<double>(span);
  if (!(r >= 0)) r = 0;
  return static_cast<int>(lo + static_cast<long long>(r));
}

double SMath::randNum(double aMin, double aMax) {
  if (std::isnan(aMin) || std::isnan(aMax)) return std::numeric_limits<double>::quiet_NaN();
  const double lo = std::min(aMin, aMax), hi = std::max(aMin, aMax);
  if (lo == hi) return lo;
  const double r = Random();
  double v = lo + r * (hi - lo);
  if (!std::isfinite(hi - lo)) v = lo * (1 - r) + hi * r;  // the span itself overflows
  // Infinite bounds can lead to infinity minus infinity or zero times infinity; the lower bound is
  // returned then.
  if (std::isnan(v)) return lo;
  // lo + r * (hi - lo) can round up to hi for r just below 1: hi stays excluded.
  if (v >= hi) v = std::nextafter(hi, lo);
  if (v < lo) v = lo;
  return v;
}

// ---- rounding ----

double SMath::Power10(int aDigit) {
  // Powers of ten up to 10^22 are exactly representable as doubles, so scaling by them adds no
  // error from the factor itself.
  static constexpr double EXACT[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (aDigit <= 0) return 1;
  if (aDigit <= 22) return EXACT[aDigit];
  if (aDigit > 400) return std::numeric_limits<double>::infinity();
  return std::pow(10.0, aDigit);
}

double SMath::RoundTo(double aValue, int aDigit) {
  if (!std::isfinite(aValue)) return aValue;
  const double m = Power10(aDigit);
  const double x = aValue * m;
  // Also covers zero with an infinite factor: the product is NaN, and the zero is returned as it
  // came.
  if (!std::isfinite(x) || std::fabs(x) >= WHOLE) return aValue;  // no digit left to round
  double r = std::floor(x);
  // Example: -2.5 with 0 digits has floor -3 and a remainder of 0.5, so it becomes -2; 1.25 with 1
  // digit becomes 12.5, then 13, then 1.3.
  if (x - r >= 0.5) r += 1;  // halves toward +infinity
  return r / m;
}

double SMath::FloorTo(double aValue, int aDigit) {
  if (!std::isfinite(aValue)) return aValue;
  const double m = Power10(aDigit);
  const double x = aValue * m;
  if (!std::isfinite(x) || std::fabs(x) >= WHOLE) return aValue;
  // Negative values move away from zero: -1.25 with 1 digit gives -13 / 10 = -1.3.
  return std::floor(x) / m;
}

bool SMath::CmpNumber(double aValue1, double aValue2, int aDigit) {
  // This compares rounded values, not the distance between them. With 1 digit, 0.06 and 0.14 both
  // become 0.1 and match, while the closer 0.04 and 0.06 become 0 and 0.1 and differ.
  return RoundTo(aValue1, aDigit) == RoundTo(aValue2, aDigit);
}

double SMath::LineToPoint(const Point& p1, const Point& p2, const Point& pc) {
  const double d = Distance(p1.x, p1.y, pc.x, pc.y);
  const double a1 = arctan(pc.x - p1.x, pc.y - p1.y) - arctan(p2.x - p1.x, p2.y - p1.y);
  const double a2 = arctan(pc.x - p2.x, pc.y - p2.y) - arctan(p1.x - p2.x, p1.y - p2.y);
  // What the angles at p1 and p2 leave of pi decides the sign. For p1 (0, 0) and p2 (10, 0), the
  // point (5, 1) leaves about 2.75, above pi/2, and gives 1; the point (5, 20) leaves about 0.49
  // and gives -20.
  double a3 = PI - std::fabs(a1) - std::fabs(a2);
  if (a3 > PI)
    a3 -= 2 * PI;
  else if (a3 < -PI)
    a3 += 2 * PI;
  // d is the hypotenuse from p1 to pc, so its product with the sine is the perpendicular distance.
  // Whole turns in a1 do not change the sine.
  const double v = std::fabs(d * std::sin(a1));
  return std::fabs(a3) > PI / 2 ? v : -v;
}

double SMath::RectInBorder(double rect_width, double rect_height, double gran_width, double gran_height) {
  // The tighter side decides: a 200 x 100 rectangle in a 100 x 100 box gives min(0.5, 1) = 0.5.
  return std::min(gran_width / rect_width, gran_height / rect_height);
}

// ---- configuration values ----

double SMath::TextToNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  const double NaN = std::numeric_limits<double>::quiet_NaN();

  // Hexadecimal is recognised only without a sign: "0x1F" gives 1 * 16 + 15 = 31, while "-0x10"
  // and a bare "0x" reach the decimal path and end as NaN.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    double v = 0;
    for (char c : text.substr(2)) {
      const int d = HexDigit(c);
      if (d < 0) return NaN;
      v = v * 16 + d;
    }
    return v;
  }

  bool negative = false;
  // std::from_chars does not accept a leading plus, so the sign is removed here and applied at the
  // end. A second sign fails the next check.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Plain decimal notation only: a digit or a full stop first (no "inf", "nan", "0x").
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return NaN;
  double v = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
  // Any unread remainder rejects the whole text, so "12px" is NaN and not 12.
  if (ptr != end) return NaN;
  // std::from_chars leaves v untouched on a range error, so the result has to be set here.
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a real: an infinity, or 0.
    v = platform::DecimalUnderflows(text) ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return NaN;
  }
  return negative ? -v : v;
}

bool SMath::IsBool(std::string_view value) { return value == "true" || TextToNumber(value) == 1; }

bool SMath::IsBool(const platform::SValue& value) {
  if (auto b = std::get_if<bool>(&value)) return *b;
  if (auto i = std::get_if<int>(&value)) return *i == 1;
  if (auto d = std::get_if<double>(&value)) return *d == 1;
  if (auto s = std::get_if<std::string>(&value)) return IsBool(std::string_view(*s));
  return false;
}

int SMath::ToIntReal(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  // The limits are checked before the cast, because converting an out-of-range double to int is
  // undefined: 3e9 gives kIntMax, while -2.7 is cut to -2.
  if (v <= static_cast<double>(kIntMin)) return kIntMin;
  if (v >= static_cast<double>(kIntMax)) return kIntMax;
  return static_cast<int>(v);
}

}  // namespace SDK::MATH
