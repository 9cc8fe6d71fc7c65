/*
 * Checks the static helpers of SMath with tables of worked values and with properties that must
 * hold over many inputs: geometry, curves, random numbers, rounding, conversions and arrays. The
 * helpers are mostly called on plain values, but the random source is shared by the whole process,
 * so tests that replace or seed it use a fixture that puts the default back. The curve helpers are
 * tested alone and then chained, with Bezier samples joined into one line and passed to
 * splitCurve. Results that involve rounding are compared with a tolerance, while end points and
 * limits that must come through unchanged are compared exactly.
 */
#include "SDK/MATH/SMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comma_locale.h"

using SDK::MATH::SMath;
using Point = SMath::Point;
using Pair = SMath::Pair;

namespace {

constexpr double PI = 3.141592653589793;
// NaN is unequal even to itself, so results that should be NaN are tested with isnan and not with
// EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// Restores the default random source after a test that replaced it.
class RandomSource : public ::testing::Test {
 protected:
  void TearDown() override { SMath::SetRandomSourceForTests({}); }
  // Makes each draw return v, so a test can place the source at either end of its range or outside
  // it. A later call replaces the earlier value.
  static void Fixed(double v) {
    SMath::SetRandomSourceForTests([v] { return v; });
  }
};

// The largest double below 1, which is the highest value a source with range [0, 1) can give.
const double JUST_BELOW_1 = std::nextafter(1.0, 0.0);

void ExpectPairs(const std::vector<Pair>& got, const std::vector<Pair>& want) {
  // A fatal failure leaves only this helper, which is enough to keep the loop from reading past
  // the shorter list; the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-12) << "pair " << i;
    EXPECT_NEAR(got[i][1], want[i][1], 1e-12) << "pair " << i;
  }
}

// Sums at most upTo segments. Writing i + 1 < size rather than i < size - 1 keeps an empty list
// from wrapping the unsigned size, so it gives 0.
double PathLength(const std::vector<Point>& pts, size_t upTo) {
  double s = 0;
  for (size_t i = 0; i + 1 <= upTo && i + 1 < pts.size(); ++i)
    s += SMath::Distance(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  return s;
}

}  // namespace

// ---- angles, distances ----

TEST(SMath, DegIsRadiansPerDegree) { EXPECT_DOUBLE_EQ(SMath::deg, PI / 180); }

// Angles run from 0 up to 2 PI, so (1, -1) is 7 PI / 4 and not -PI / 4. The one exception is
// straight along negative y, which gives -PI / 2. A zero vector gives 0, and negative zeros count
// as plain zeros.
TEST(SMath, ArctanTable) {
  struct Case {
    double dx, dy, want;
  } cases[] = {
      {0, -1, -PI / 2},  {-1, 0, PI},         {0, 0, 0},           {1, -1, 7 * PI / 4}, {1, 1, PI / 4},
      {-1, 1, 3 * PI / 4}, {-1, -1, 5 * PI / 4}, {0, 1, PI / 2},      {1, 0, 0},           {-0.0, -0.0, 0},
      {-0.0, 2, PI / 2}, {3, -0.0, 0},        {-3, -0.0, PI},      {2, 2 * std::sqrt(3.0), PI / 3},
  };
  for (const auto& c : cases) EXPECT_NEAR(SMath::arctan(c.dx, c.dy), c.want, 1e-12) << c.dx << "," << c.dy;
}

TEST(SMath, DistanceAndSign) {
  EXPECT_DOUBLE_EQ(SMath::Distance(0, 0, 3, 4), 5);
  EXPECT_DOUBLE_EQ(SMath::Distance(1, 1, 1, 1), 0);
  EXPECT_EQ(SMath::Sign(2.5), 1);
  EXPECT_EQ(SMath::Sign(-0.001), -1);
  EXPECT_EQ(SMath::Sign(0), 0);
  EXPECT_EQ(SMath::Sign(-0.0), 0);
  // NaN is neither above nor below zero, so it has no sign.
  EXPECT_EQ(SMath::Sign(NaN), 0);
  EXPECT_EQ(SMath::Sign(-INF), -1);
}

TEST(SMath, LineToPointIsSignedDistance) {
  // Beside the segment: positive; beyond its end: negative.
  EXPECT_NEAR(SMath::LineToPoint({0, 0}, {10, 0}, {5, 3}), 3, 1e-12);
  EXPECT_NEAR(SMath::LineToPoint({0, 0}, {10, 0}, {5, -3}), 3, 1e-12);
  // The size is the distance to the endless line, 3, and not to the nearer end (10, 0), which is
  // about 10.4 away. The minus sign alone tells that the foot of the perpendicular misses the
  // segment.
  EXPECT_NEAR(SMath::LineToPoint({0, 0}, {10, 0}, {20, 3}), -3, 1e-12);
}

TEST(SMath, RectInBorder) {
  // The result is the largest factor at which the first rectangle still fits into the second, the
  // smaller of the two side ratios: min(200 / 100, 200 / 50) = 2, and in the last case min(1.6,
  // 1.2) = 1.2.
  EXPECT_DOUBLE_EQ(SMath::RectInBorder(100, 50, 200, 200), 2);
  EXPECT_DOUBLE_EQ(SMath::RectInBorder(100, 50, 150, 50), 1);
  EXPECT_DOUBLE_EQ(SMath::RectInBorder(800, 600, 1280, 720), 1.2);
}

TEST(SMath, ZakonKoleb) {
  // The values fit a damped cosine A * cos(w * t) * e^(-k * t), with A, w and t first and k last;
  // the fourth argument is 0 throughout. The second case is 2 * cos(PI) * e^(-ln 2) = -1. At t = 0
  // the damping has no effect, so the third gives A.
  EXPECT_NEAR(SMath::ZakonKoleb(2, PI, 1, 0, 0), -2, 1e-12);
  EXPECT_NEAR(SMath::ZakonKoleb(2, PI, 1, 0, std::log(2.0)), -1, 1e-12);
  EXPECT_NEAR(SMath::ZakonKoleb(3, 1, 0, 0, 5), 3, 1e-12);
}

// ---- Bezier ----

TEST(SMath, MakeBezierWithTwoPointsIsItsEnds) {
  // The count includes both ends, so with 2 the control points leave no trace in the result.
  auto p = SMath::makeBezier({1, 2}, {5, 9}, {-3, 4}, {7, 8}, 2);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].x, 1);
  EXPECT_EQ(p[0].y, 2);
  EXPECT_EQ(p[1].x, 7);
  EXPECT_EQ(p[1].y, 8);
}

TEST(SMath, MakeBezierSamplesTheCubic) {
  const Point a{0, 0}, b{0, 1}, c{1, 1}, d{1, 0};
  auto p = SMath::makeBezier(a, b, c, d, 5);
  ASSERT_EQ(p.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Five points divide the parameter into four equal steps, t = i / (count - 1). At t = 0.5 the
    // cubic gives y = 0.375 + 0.375 = 0.75.
    const double t = i / 4.0, u = 1 - t;
    const double x = u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
    const double y = u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
    EXPECT_NEAR(p[i].x, x, 1e-12) << i;
    EXPECT_NEAR(p[i].y, y, 1e-12) << i;
  }
  EXPECT_DOUBLE_EQ(p[2].x, 0.5);
  EXPECT_DOUBLE_EQ(p[2].y, 0.75);
  EXPECT_EQ(p.front().x, a.x);
  EXPECT_EQ(p.back().x, d.x);
  EXPECT_EQ(p.back().y, d.y);
}

TEST(SMath, MakeBezierOnAVerticalLineKeepsXExactly) {
  auto p = SMath::makeBezier({3.3, 0}, {3.3, 5}, {3.3, 7.7}, {3.3, 10}, 25);
  ASSERT_EQ(p.size(), 25u);
  // The comparison is exact on purpose: the Bernstein weights need not add up to precisely 1 in
  // floating point, so a plain weighted sum may miss 3.3 by a last bit.
  for (const auto& q : p) EXPECT_EQ(q.x, 3.3);
  EXPECT_EQ(p.back().y, 10);
}

TEST(SMath, MakeBezierDegenerateCounts) {
  // One point cannot be spaced by 1 / (count - 1), since that divides by zero; the curve's start
  // is returned. Zero and negative counts give an empty list.
  auto one = SMath::makeBezier({1, 2}, {3, 4}, {5, 6}, {7, 8}, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, 1);
  EXPECT_EQ(one[0].y, 2);
  EXPECT_TRUE(SMath::makeBezier({1, 2}, {3, 4}, {5, 6}, {7, 8}, 0).empty());
  EXPECT_TRUE(SMath::makeBezier({1, 2}, {3, 4}, {5, 6}, {7, 8}, -4).empty());
}

TEST(SMath, MakeSplineIsBezierWithTheMiddlePointTwice) {
  auto s = SMath::makeSpline({0, 0}, {5, 10}, {10, 0}, 9);
  auto b = SMath::makeBezier({0, 0}, {5, 10}, {5, 10}, {10, 0}, 9);
  ASSERT_EQ(s.size(), b.size());
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].x, b[i].x);
    EXPECT_EQ(s[i].y, b[i].y);
  }
}

// ---- splitCurve ----

TEST(SMath, SplitCurveWorkedCases) {
  // Samples lie at multiples of S along the path, and the last one is moved to the path's end, so
  // the count is floor(length / S) + 1. For length 10 and S = 3 the multiples are 0, 3, 6 and 9,
  // and the one at 9 becomes 10. A path shorter than S keeps a single sample, its end.
  struct Case {
    std::vector<Point> curve;
    double S;
    std::vector<Pair> want;
  } cases[] = {
      {{{0, 0}, {10, 0}}, 3, {{0, 0}, {3, 0}, {6, 0}, {10, 0}}},
      {{{0, 0}, {4, 0}, {4, 4}}, 3, {{0, 0}, {3, 0}, {4, 4}}},
      {{{0, 0}, {3, 0}, {3, 0}, {6, 0}}, 1.5, {{0, 0}, {1.5, 0}, {3, 0}, {4.5, 0}, {6, 0}}},
      {{{0, 0}, {2, 0}}, 3, {{2, 0}}},
      {{{0, 0}, {9, 0}}, 3, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
      // Across a corner the step is measured along the path: (0,0)-(2,0)-(2,4), S = 3.
      {{{0, 0}, {2, 0}, {2, 4}}, 3, {{0, 0}, {2, 1}, {2, 4}}},
      {{{0, 0}, {2, 0}, {2, 5}}, 3, {{0, 0}, {2, 1}, {2, 5}}},
  };
  for (const auto& c : cases) {
    // The step is added to failure messages, which otherwise would name only a line inside the
    // shared helper.
    SCOPED_TRACE(c.S);
    ExpectPairs(SMath::splitCurve(c.curve, c.S), c.want);
  }
}

TEST(SMath, SplitCurveDoesNotChangeItsInput) {
  const std::vector<Point> curve{{0, 0}, {10, 0}, {10, 10}};
  std::vector<Point> copy = curve;
  SMath::splitCurve(copy, 1.25);
  ASSERT_EQ(copy.size(), curve.size());
  for (size_t i = 0; i < curve.size(); ++i) EXPECT_EQ(copy[i].x, curve[i].x);
}

// Fault mended: a single point or a zero-length first segment gave NaN coordinates.
TEST(SMath, SplitCurveDegenerateInputsGiveARaceWithoutNaN) {
  // With no length to walk, the result is the point itself. Repeated points further down add zero
  // length, so they must neither produce a sample nor shift the later ones.
  ExpectPairs(SMath::splitCurve({{4, 5}}, 1.25), {{4, 5}});
  ExpectPairs(SMath::splitCurve({{0, 0}, {0, 0}, {3, 0}}, 1), {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  ExpectPairs(SMath::splitCurve({{0, 0}, {0, 0}, {0, 0}, {2.5, 0}}, 1.25), {{0, 0}, {1.25, 0}, {2.5, 0}});
  ExpectPairs(SMath::splitCurve({{7, 7}, {7, 7}}, 1.25), {{7, 7}});
  EXPECT_TRUE(SMath::splitCurve({}, 1.25).empty());
  // A step that is no length: the two ends; an infinite step: the end point.
  ExpectPairs(SMath::splitCurve({{0, 0}, {5, 0}, {5, 5}}, 0), {{0, 0}, {5, 5}});
  // Negative and NaN steps are treated as a step of 0.
  ExpectPairs(SMath::splitCurve({{0, 0}, {5, 0}, {5, 5}}, -2), {{0, 0}, {5, 5}});
  ExpectPairs(SMath::splitCurve({{0, 0}, {5, 0}, {5, 5}}, NaN), {{0, 0}, {5, 5}});
  // The path is 10 long and so shorter than the step, which leaves only the end, as for any path
  // shorter than S.
  ExpectPairs(SMath::splitCurve({{0, 0}, {5, 0}, {5, 5}}, INF), {{5, 5}});
  for (const auto& p : SMath::splitCurve({{1, 1}, {1, 1}, {4, 5}, {4, 5}, {4, 9}}, 1.25)) {
    EXPECT_FALSE(std::isnan(p[0]));
    EXPECT_FALSE(std::isnan(p[1]));
  }
}

// The track pipeline: Bezier curves sampled at 25 points, joined (the joint point repeated),
// resampled every 1.25 units of length.
TEST(SMath, SplitCurveResamplesATrackAtEqualArcLengthSteps) {
  auto c1 = SMath::makeBezier({0, 0}, {40, 0}, {60, 40}, {100, 40}, 25);
  auto c2 = SMath::makeBezier({100, 40}, {140, 40}, {140, 100}, {100, 120}, 25);
  std::vector<Point> line = c1;
  line.insert(line.end(), c2.begin(), c2.end());  // (100, 40) twice: a zero-length segment
  const double S = 1.25;
  auto samples = SMath::splitCurve(line, S);
  const double total = PathLength(line, line.size());
  ASSERT_GT(samples.size(), 10u);
  // The same count rule as in the worked cases, here on a path whose length is known only by
  // measuring it.
  EXPECT_EQ(samples.size(), static_cast<size_t>(std::floor(total / S)) + 1);
  EXPECT_EQ(samples.front()[0], 0);
  EXPECT_EQ(samples.front()[1], 0);
  EXPECT_EQ(samples.back()[0], 100);
  EXPECT_EQ(samples.back()[1], 120);

  // Sample k lies k * S along the polyline: locate each on the polyline and measure.
  auto arcOf = [&](const Pair& p) {
    // Projects the sample onto each segment, keeps the nearest hit and returns the path length
    // from the start to it. run is the length of the segments already passed.
    double run = 0, best = INF, bestArc = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Point a = line[i], b = line[i + 1];
      const double len = SMath::Distance(a.x, a.y, b.x, b.y);
      // The repeated joint has length 0 and would divide by zero in the projection. Skipping it
      // loses nothing, since it adds no length.
      if (len > 0) {
        double t = ((p[0] - a.x) * (b.x - a.x) + (p[1] - a.y) * (b.y - a.y)) / (len * len);
        // The projection may fall outside the segment; limiting it to 0..1 measures to the nearer
        // end instead.
        t = std::clamp(t, 0.0, 1.0);
        const double d = SMath::Distance(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), p[0], p[1]);
        if (d < best) {
          best = d;
          bestArc = run + t * len;
        }
      }
      run += len;
    }
    // The arc length means something only if the sample really lies on the polyline, so that is
    // checked first.
    EXPECT_LT(best, 1e-9);
    return bestArc;
  };
  // The last sample is left out because it sits at the path's end, which need not be a multiple of
  // S.
  for (size_t k = 0; k + 1 < samples.size(); ++k) EXPECT_NEAR(arcOf(samples[k]), k * S, 1e-9) << k;
  // The final step is at least S and below 2S.
  const double lastStep = total - (samples.size() - 2) * S;
  // The final step starts at sample size - 2. For length 10 and S = 3 there are four samples, so
  // it starts at 2 * 3 = 6 and is 4 long, within 3 to 6.
  EXPECT_GE(lastStep, S);
  EXPECT_LT(lastStep, 2 * S);
}

// ---- arch, speed ramp ----

TEST(SMath, GetPointTraectBulgesTowardMinusYForARightwardChord) {
  // The count is of steps, so 2 gives three points. The fifth argument is the height of the bulge
  // at the middle of the chord: 5 away from (5, 0).
  auto p = SMath::getPointTraect(0, 0, 10, 0, 5, 2);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0].x, 0, 1e-12);
  EXPECT_NEAR(p[0].y, 0, 1e-12);
  EXPECT_NEAR(p[1].x, 5, 1e-12);
  EXPECT_NEAR(p[1].y, -5, 1e-12);
  EXPECT_EQ(p[2].x, 10);
  EXPECT_EQ(p[2].y, 0);

  auto q = SMath::getPointTraect(3, 4, 3, 14, 2, 10);
  ASSERT_EQ(q.size(), 11u);
  EXPECT_EQ(q.back().x, 3);
  EXPECT_EQ(q.back().y, 14);
  EXPECT_NEAR(q[5].x, 3 + 2, 1e-12);  // heading +y: the bulge is toward +x
  EXPECT_NEAR(q[5].y, 9, 1e-12);
}

TEST(SMath, GetPointTraectWithoutStepsGivesTheEndPoint) {
  // A step count below 1 or one that is not finite gives no arch. The single end point means a
  // caller still arrives at the target.
  for (double n : {0.0, -3.0, 0.5, NaN, INF}) {
    auto p = SMath::getPointTraect(0, 0, 10, 2, 5, n);
    ASSERT_EQ(p.size(), 1u) << n;
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 2);
  }
}

TEST(SMath, CalcMotionSpeed) {
  // Each pair is a target speed and a number of steps, and the start speed comes first in the
  // result. From 0 to 10 in 5 steps adds 2 each time; from 10 to 4 in 2 steps then takes off 3,
  // giving 7 and 4.
  auto v = SMath::calcMotionSpeed(0, {{10, 5}, {4, 2}});
  const std::vector<double> want{0, 2, 4, 6, 8, 10, 7, 4};
  ASSERT_EQ(v.size(), want.size());
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], want[i], 1e-12) << i;
  EXPECT_EQ(SMath::calcMotionSpeed(3, {}), std::vector<double>{3});
  // Pairs whose step count is 0, NaN or infinite add nothing, and their target is not jumped to.
  EXPECT_EQ(SMath::calcMotionSpeed(3, {{9, 0}}), std::vector<double>{3});
  EXPECT_EQ(SMath::calcMotionSpeed(3, {{9, NaN}, {9, INF}}), std::vector<double>{3});
}

// ---- crossings, polygon ----

TEST(SMath, GetPointKrest) {
  Point a{0, 0}, b{10, 10}, c{0, 10}, d{10, 0};
  Point k = SMath::getPointKrest(a, b, c, d);
  EXPECT_DOUBLE_EQ(k.x, 5);
  EXPECT_DOUBLE_EQ(k.y, 5);

  // Points that can be modified are written to when the line is vertical: the ends are moved apart
  // by 1e-7 each way, which gives the line a finite slope. A caller that reuses v1 and v2
  // afterwards sees the moved values.
  Point v1{5, 0}, v2{5, 10}, h1{0, 3}, h2{10, 3};
  k = SMath::getPointKrest(v1, v2, h1, h2);
  EXPECT_DOUBLE_EQ(k.x, 5);
  EXPECT_DOUBLE_EQ(k.y, 3);
  EXPECT_DOUBLE_EQ(v1.x, 5 + 1e-7);  // the vertical's points were shifted in place
  EXPECT_DOUBLE_EQ(v2.x, 5 - 1e-7);
  EXPECT_EQ(h1.x, 0);

  const Point cv1{5, 0}, cv2{5, 10};
  k = SMath::getPointKrest(cv1, cv2, Point{0, 3}, Point{10, 3});  // const: works on copies
  EXPECT_DOUBLE_EQ(k.x, 5);
  EXPECT_EQ(cv1.x, 5);

  // Both lines have slope 1 and never meet. The result is then 10000000 in both coordinates, which
  // callers have to tell apart from a real crossing.
  k = SMath::getPointKrest(Point{0, 0}, Point{1, 1}, Point{0, 1}, Point{1, 2});
  EXPECT_EQ(k.x, 10000000);
  EXPECT_EQ(k.y, 10000000);
}

TEST(SMath, IsKrestLine) {
  EXPECT_TRUE(SMath::isKrestLine(Point{0, 0}, Point{10, 10}, Point{0, 10}, Point{10, 0}));
  // The endless lines meet at (1.5, 1.5), which lies on the first segment but not on the second,
  // whose x runs from 3 to 4.
  EXPECT_FALSE(SMath::isKrestLine(Point{0, 0}, Point{2, 2}, Point{3, 0}, Point{4, -1}));
  EXPECT_FALSE(SMath::isKrestLine(Point{0, 0}, Point{1, 1}, Point{0, 1}, Point{1, 2}));  // parallel
  EXPECT_TRUE(SMath::isKrestLine(Point{0, 0}, Point{10, 0}, Point{5, 0}, Point{5, 5}));  // touching end
  EXPECT_TRUE(SMath::isKrestLine(Point{5, 0}, Point{5, 10}, Point{0, 3}, Point{10, 3}));
  // The crossing would be at (5, 3), but the vertical segment ends at y = 2, so its y range has to
  // be checked as well as x.
  EXPECT_FALSE(SMath::isKrestLine(Point{5, 0}, Point{5, 2}, Point{0, 3}, Point{10, 3}));
}

TEST(SMath, InContourSquare) {
  const std::vector<Point> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(SMath::inContour(5, 5, sq));
  // The border is not symmetric: a point on the left edge counts as inside, while points on the
  // right, top and bottom edges count as outside.
  EXPECT_TRUE(SMath::inContour(0, 5, sq));
  EXPECT_FALSE(SMath::inContour(10, 5, sq));
  EXPECT_FALSE(SMath::inContour(15, 5, sq));
  EXPECT_FALSE(SMath::inContour(-1, 5, sq));
  for (double x : {0.5, 5.0, 10.0, 12.0}) {
    EXPECT_FALSE(SMath::inContour(x, 0, sq)) << x;
    EXPECT_FALSE(SMath::inContour(x, 10, sq)) << x;
  }
  EXPECT_FALSE(SMath::inContour(1, 1, {}));
  const std::vector<Point> tri{{0, 0}, {10, 5}, {0, 10}};
  EXPECT_TRUE(SMath::inContour(2, 5, tri));
  // At y = 9 the slanted edge from (10, 5) to (0, 10) is at x = 2, so x = 9 is outside although it
  // lies within the triangle's bounding box.
  EXPECT_FALSE(SMath::inContour(9, 9, tri));
}

// ---- random numbers ----

TEST_F(RandomSource, RandIntCoversBothBoundsInEitherOrder) {
  // A fixed seed makes the draws the same on each run, so the demand that all three values turn up
  // cannot fail by chance.
  SMath::SeedRandomForTests(12345);
  std::set<int> seen, seenRev;
  for (int i = 0; i < 600; ++i) {
    seen.insert(SMath::randInt(5, 7));
    seenRev.insert(SMath::randInt(7, 5));
  }
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(seenRev, (std::set<int>{5, 6, 7}));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(SMath::randInt(7, 7), 7);
    int r = SMath::randInt(0, -1);
    EXPECT_TRUE(r == -1 || r == 0) << r;
  }
}

TEST_F(RandomSource, RandIntAtTheEndsOfTheSource) {
  Fixed(0);
  // Three values share the range: 5 + floor(0 * 3) = 5, and just below 1 the product stays under
  // 3, giving 7. A source value of 1 would give 8 without the upper limit.
  EXPECT_EQ(SMath::randInt(5, 7), 5);
  EXPECT_EQ(SMath::randInt(7, 5), 5);
  Fixed(JUST_BELOW_1);
  EXPECT_EQ(SMath::randInt(5, 7), 7);
  Fixed(1.0);  // a source that breaks its range: still limited to the higher bound
  EXPECT_EQ(SMath::randInt(5, 7), 7);
  Fixed(NaN);
  // A NaN draw falls back to the lower bound and does not reach an integer conversion, which would
  // be undefined.
  EXPECT_EQ(SMath::randInt(5, 7), 5);
  Fixed(JUST_BELOW_1);
  // The full int range holds 2^32 values, more than an int can count, so the span has to be
  // computed in a wider type.
  EXPECT_EQ(SMath::randInt(INT_MIN, INT_MAX), INT_MAX);  // no overflow of the span
  Fixed(0);
  EXPECT_EQ(SMath::randInt(INT_MAX, INT_MIN), INT_MIN);
}

TEST_F(RandomSource, RandIntCutsRealsTowardZeroAndNeverTakesNaN) {
  Fixed(JUST_BELOW_1);
  // Bounds are cut before drawing: 2.9 and 5.9 become 2 and 5. The negative pair becomes -2 and
  // -5, so the top is -2; rounding down would have made it -3.
  EXPECT_EQ(SMath::randInt(2.9, 5.9), 5);
  EXPECT_EQ(SMath::randInt(-2.9, -5.9), -2);
  // A NaN bound is taken as 0, so the range is 0 to 3: the top draw gives 3 and the bottom draw 0.
  // Negative infinity is treated the same way.
  EXPECT_EQ(SMath::randInt(NaN, 3), 3);
  Fixed(0);
  EXPECT_EQ(SMath::randInt(NaN, 3), 0);
  EXPECT_EQ(SMath::randInt(-INF, 3.0), 0);
  EXPECT_EQ(SMath::randInt(0, static_cast<size_t>(4)), 0);
}

// Fault mended: randNum could return its higher bound when the product rounds up.
TEST_F(RandomSource, RandNumNeverYieldsItsHigherBound) {
  const double r = JUST_BELOW_1;
  // Without this the test could pass while proving nothing, because the rounding that reaches 0.2
  // would not occur.
  ASSERT_EQ(0.1 + r * (0.2 - 0.1), 0.2) << "precondition: the plain formula reaches the bound";
  Fixed(r);
  EXPECT_LT(SMath::randNum(0.1, 0.2), 0.2);
  EXPECT_GE(SMath::randNum(0.1, 0.2), 0.1);
  EXPECT_LT(SMath::randNum(0.2, 0.1), 0.2);
  EXPECT_LT(SMath::randNum(1, 2), 2);
  Fixed(1.0);
  EXPECT_LT(SMath::randNum(0.1, 0.2), 0.2);
  Fixed(0);
  EXPECT_EQ(SMath::randNum(0.1, 0.2), 0.1);
  EXPECT_EQ(SMath::randNum(0.2, 0.1), 0.1);
  // Equal bounds leave no value below the higher one, so the bound itself is returned.
  EXPECT_EQ(SMath::randNum(3, 3), 3);
}

TEST_F(RandomSource, RandNumStaysInItsRange) {
  SMath::SeedRandomForTests(7);
  double lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    double v = SMath::randNum(0.1, 0.2);
    ASSERT_GE(v, 0.1);
    ASSERT_LT(v, 0.2);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    double w = SMath::randNum(-3, 5);
    ASSERT_GE(w, -3);
    ASSERT_LT(w, 5);
  }
  // Over the 2000 draws both outer tenths of the range must be reached, so a generator stuck near
  // the middle would fail.
  EXPECT_LT(lo, 0.11);
  EXPECT_GT(hi, 0.19);
  // Unlike randInt, which takes a NaN bound as 0, randNum passes NaN on to the caller.
  EXPECT_TRUE(std::isnan(SMath::randNum(NaN, 1)));
}

TEST_F(RandomSource, SeedMakesTheSequenceRepeatable) {
  SMath::SeedRandomForTests(99);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(SMath::randInt(0, 1000));
  // Seeding again with the same number restarts the sequence, so the second twenty draws must
  // repeat the first.
  SMath::SeedRandomForTests(99);
  for (int i = 0; i < 20; ++i) b.push_back(SMath::randInt(0, 1000));
  EXPECT_EQ(a, b);
  for (int i = 0; i < 1000; ++i) {
    double v = SMath::Random();
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 1);
  }
}

// ---- rounding ----

TEST(SMath, RoundToAndFloorToTable) {
  // RoundTo sends halves upward, so 2.5 gives 3 but -2.5 gives -2. FloorTo goes toward minus
  // infinity, so -2.561 gives -2.6. The value 0.49999999999999994 must round to 0: adding 0.5 to
  // it already yields 1.0 in a double, so floor(v + 0.5) alone would return 1.
  struct Case {
    double v;
    int digits;
    double round, floor;
  } cases[] = {
      {2.5, 0, 3, 2},
      {-2.5, 0, -2, -3},
      {1.23456, 4, 1.2346, 1.2345},
      {2.567, 1, 2.6, 2.5},
      {-2.561, 1, -2.6, -2.6},
      {0.5, 0, 1, 0},
      {0.49999999999999994, 0, 0, 0},
      {7.25, -2, 7, 7},  // 0 digits or less: whole numbers
      {1234.5678, 2, 1234.57, 1234.56},
      {1.23456789012, 10, 1.2345678901, 1.2345678901},
      {1.23456789012, 9, 1.23456789, 1.23456789},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SMath::RoundTo(c.v, c.digits), c.round) << c.v << " " << c.digits;
    EXPECT_DOUBLE_EQ(SMath::FloorTo(c.v, c.digits), c.floor) << c.v << " " << c.digits;
  }
}

// Fault mended: 10^aDigit as a 32-bit integer overflowed from 10 digits on.
TEST(SMath, RoundToWithManyDigitsDoesNotOverflow) {
  // From 309 digits on, the power of ten itself exceeds the range of a double. With that many
  // digits there is nothing to round, so the number has to come back unchanged.
  for (int d : {10, 12, 15, 22, 23, 30, 100, 308, 309, 400, 401, INT_MAX}) {
    EXPECT_DOUBLE_EQ(SMath::RoundTo(1.23456, d), 1.23456) << d;
    EXPECT_DOUBLE_EQ(SMath::FloorTo(1.23456, d), 1.23456) << d;
    EXPECT_DOUBLE_EQ(SMath::RoundTo(-0.75, d), -0.75) << d;
    EXPECT_TRUE(SMath::CmpNumber(0.1 + 0.2, 0.1 + 0.2, d)) << d;
  }
  EXPECT_DOUBLE_EQ(SMath::RoundTo(1e300, 5), 1e300);
  // Scaled by 10^12 this is about 1.2e20, beyond a 64-bit integer, so the scaled value must stay a
  // real.
  EXPECT_DOUBLE_EQ(SMath::RoundTo(123456789.123456789, 12), 123456789.123456789);
  EXPECT_TRUE(std::isnan(SMath::RoundTo(NaN, 2)));
  EXPECT_EQ(SMath::FloorTo(INF, 2), INF);
  // Negative digit counts mean whole numbers, down to the lowest int, which cannot be negated
  // without overflow.
  EXPECT_DOUBLE_EQ(SMath::RoundTo(2.5, INT_MIN), 3);
}

TEST(SMath, CmpNumber) {
  // At five digits 1.000001 and 1.000002 are both 1.00000, while 1.00001 and 1.00002 still differ.
  // With 0 digits 2.4 and 2.0 are both 2.
  EXPECT_TRUE(SMath::CmpNumber(1.000001, 1.000002, 5));
  EXPECT_FALSE(SMath::CmpNumber(1.00001, 1.00002, 5));
  EXPECT_TRUE(SMath::CmpNumber(2.4, 2.0, 0));
  EXPECT_FALSE(SMath::CmpNumber(NaN, NaN, 3));
}

// ---- conversions ----

TEST(SMath, ToIntGuardsEveryRealToIntegerConversion) {
  // Infinities give 0 like NaN, whereas finite values out of range stop at the nearest int limit,
  // as 1e20 does.
  EXPECT_EQ(SMath::ToInt(NaN), 0);
  EXPECT_EQ(SMath::ToInt(INF), 0);
  EXPECT_EQ(SMath::ToInt(-INF), 0);
  EXPECT_EQ(SMath::ToInt(2.9), 2);
  EXPECT_EQ(SMath::ToInt(-2.9), -2);
  EXPECT_EQ(SMath::ToInt(1e20), INT_MAX);
  EXPECT_EQ(SMath::ToInt(-1e20), INT_MIN);
  EXPECT_EQ(SMath::ToInt(2147483647.5), INT_MAX);
  // Integers are limited as well: a plain cast of the largest size_t would typically come out as
  // -1.
  EXPECT_EQ(SMath::ToInt(std::numeric_limits<size_t>::max()), INT_MAX);
  EXPECT_EQ(SMath::ToInt(std::numeric_limits<long long>::min()), INT_MIN);
  EXPECT_EQ(SMath::ToInt(1.5f), 1);
}

TEST(SMath, TextToNumberTable) {
  // Surrounding white space is ignored, and blank text is 0. The rest must be a number to its last
  // character, so "12px" is NaN. Values too large become infinity and values too small 0, but the
  // words for infinity and NaN are not accepted. Hexadecimal is read as one integer: 0xffd361 is
  // 255 * 65536 + 211 * 256 + 97 = 16765793.
  struct Case {
    const char* text;
    double want;  // NaN: not a number
  } cases[] = {
      {"42", 42},       {"0x000000", 0}, {"0xffd361", 16765793}, {"0XFF", 255}, {"-2.5", -2.5},
      {"  7 ", 7},      {"\t1.5\n", 1.5}, {"", 0},               {"   ", 0},    {"+5", 5},
      {".5", 0.5},      {"5.", 5},       {"1e3", 1000},         {"-1.5E-2", -0.015},
      {"007", 7},       {"1e400", INF},  {"-1e400", -INF},      {"1e-400", 0},
      {"abc", NaN},     {"0x", NaN},     {"0xZZ", NaN},         {"inf", NaN},  {"nan", NaN},
      {"Infinity", NaN}, {"1,5", NaN},   {"1 2", NaN},          {"-0x10", NaN}, {"1e", NaN},
      {".", NaN},       {"-", NaN},      {"12px", NaN},         {"--1", NaN},
      {"+-5", NaN},     {"-+5", NaN},    {"1e-99999999999", 0}, {"-1e-400", 0},
      // A sign belongs to decimals only: a signed hexadecimal is no number, whichever sign.
      {"+0x10", NaN},   {"0x-10", NaN},  {" 0x10 ", 16},        {"-0X1", NaN},
  };
  for (const auto& c : cases) {
    const double got = SMath::TextToNumber(c.text);
    // EXPECT_EQ would fail on NaN even when NaN is the right answer, so those rows take their own
    // branch.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
    else
      EXPECT_EQ(got, c.want) << '"' << c.text << '"';
  }
  // A decimal too small for a real reads as 0 whether or not it has an exponent.
  EXPECT_EQ(SMath::TextToNumber("0." + std::string(400, '0') + "1"), 0);
  // This is 10^400 written out, above the largest double of about 1.8e308, so it must agree with
  // "1e400".
  EXPECT_EQ(SMath::TextToNumber("1" + std::string(400, '0')), INF);
}

TEST(SMath, IsBoolTable) {
  EXPECT_TRUE(SMath::IsBool(true));
  EXPECT_TRUE(SMath::IsBool(1));
  EXPECT_TRUE(SMath::IsBool(1.0));
  // Text is true if it is exactly "true" or reads as the number 1, so the spaces in " 1 " do no
  // harm. The word is compared as it stands, which is why "true " with a trailing space is false
  // below.
  for (const char* t : {"true", "1", "01", "1.0", " 1 ", "0x1", "1e0"}) EXPECT_TRUE(SMath::IsBool(t)) << t;
  EXPECT_TRUE(SMath::IsBool(std::string("true")));
  EXPECT_TRUE(SMath::IsBool(platform::SValue(std::string("1.0"))));
  EXPECT_TRUE(SMath::IsBool(platform::SValue(1)));
  EXPECT_TRUE(SMath::IsBool(platform::SValue(true)));

  EXPECT_FALSE(SMath::IsBool(false));
  EXPECT_FALSE(SMath::IsBool(0));
  EXPECT_FALSE(SMath::IsBool(2));
  EXPECT_FALSE(SMath::IsBool(NaN));
  for (const char* t : {"TRUE", "True", "yes", "false", "0", "", "  ", "2", "true "}) EXPECT_FALSE(SMath::IsBool(t)) << t;
  EXPECT_FALSE(SMath::IsBool(nullptr));
  // A null text pointer is a separate case from nullptr itself and must be answered without
  // reading through it.
  EXPECT_FALSE(SMath::IsBool(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(SMath::IsBool(platform::SValue()));
  EXPECT_FALSE(SMath::IsBool(platform::SValue(2.0)));
}

// Fault mended: number texts must not be read through the machine's locale.
TEST(SMath, TextToNumberIgnoresACommaDecimalLocale) {
  testing_support::CommaDecimalLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // Under this locale strtod stops at the dot. If it did not, the checks below would pass even for
  // a reader that follows the locale.
  ASSERT_EQ(std::strtod("2.5", nullptr), 2.0) << "precondition: the C library reads 2.5 as 2 here";
  EXPECT_EQ(SMath::TextToNumber("2.5"), 2.5);
  EXPECT_EQ(SMath::TextToNumber("-1.25e2"), -125);
  // The comma stays refused although it is the locale's own decimal sign, so the same text means
  // the same on each machine.
  EXPECT_TRUE(std::isnan(SMath::TextToNumber("2,5")));
  EXPECT_TRUE(SMath::IsBool("1.0"));
  EXPECT_FALSE(SMath::IsBool("1,0"));
}

// ---- arrays ----

TEST(SMath, CmpArray) {
  std::vector<int> a{1, 2, 3}, b{1, 2, 3}, c{1, 2}, d{1, 2, 4};
  EXPECT_TRUE(SMath::CmpArray(&a, &a));
  EXPECT_TRUE(SMath::CmpArray(a, b));
  EXPECT_FALSE(SMath::CmpArray(a, c));
  EXPECT_FALSE(SMath::CmpArray(a, d));
  // The element type is spelled out because it cannot be deduced from nullptr.
  EXPECT_FALSE(SMath::CmpArray<int>(&a, nullptr));
  EXPECT_FALSE(SMath::CmpArray<int>(nullptr, &a));
  EXPECT_TRUE(SMath::CmpArray<int>(nullptr, nullptr));  // the same (null) array
}

TEST(SMath, CloneArrayAndVectorToArrayShareElements) {
  auto e = std::make_shared<int>(5);
  std::vector<std::shared_ptr<int>> v{e, e};
  auto c = SMath::CloneArray(v);
  ASSERT_EQ(c.size(), 2u);
  // The clone has its own list but holds the same elements: a change to an element shows in both,
  // while adding to the clone leaves the original at two entries.
  EXPECT_EQ(c[0].get(), e.get());
  c.push_back(nullptr);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(SMath::VectorToArray(std::vector<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));
}

TEST(SMath, PushArray) {
  EXPECT_EQ(SMath::PushArray(3, std::string("x")), (std::vector<std::string>{"x", "x", "x"}));
  std::vector<int> arr{1};
  // Given a target, the copies are appended after its present content and that same vector is
  // returned; without one, a new vector is made.
  std::vector<int>& back = SMath::PushArray(2, 5, arr);
  EXPECT_EQ(&back, &arr);
  EXPECT_EQ(arr, (std::vector<int>{1, 5, 5}));
  EXPECT_TRUE(SMath::PushArray(0, 1).empty());
}

TEST_F(RandomSource, RandArrayShufflesInPlace) {
  SMath::SeedRandomForTests(3);
  std::vector<int> v;
  for (int i = 0; i < 20; ++i) v.push_back(i);
  auto original = v;
  SMath::RandArray(v);
  // The order can be compared like this only because the seed is fixed. The sorted comparison
  // after it shows that no element was lost or doubled.
  EXPECT_NE(v, original);
  auto sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original);
  SMath::RandArray<int>(nullptr);  // nothing
  std::vector<int> empty;
  SMath::RandArray(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{9};
  SMath::RandArray(one, 3);
  EXPECT_EQ(one, std::vector<int>{9});
}

TEST(SMath, ClearArrayDublicate) {
  std::vector<int> v{1, 2, 1, 3, 2};
  // The buffer address is kept to show that duplicates are removed inside the same storage. The
  // first occurrence of each value stays, in its old order.
  const int* data = v.data();
  auto& same = SMath::ClearArrayDublicate(v);
  EXPECT_EQ(&same, &v);
  EXPECT_EQ(v.data(), data);
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

  // When an element is removed, the next one moves into its place. A loop that stepped on
  // regardless would skip it and leave a second 4.
  std::vector<int> runs{4, 4, 4, 4};
  SMath::ClearArrayDublicate(runs);
  EXPECT_EQ(runs, std::vector<int>{4});

  std::vector<double> nans{NaN, NaN, 1, 1};
  SMath::ClearArrayDublicate(nans);
  ASSERT_EQ(nans.size(), 3u);  // NaN never matches
  EXPECT_TRUE(std::isnan(nans[0]) && std::isnan(nans[1]));

  std::vector<platform::SValue> mixed{platform::SValue(1), platform::SValue(std::string("1")), platform::SValue(1),
                                      platform::SValue(1.0)};
  // Two variants are equal only if they hold the same type and value, so just the second int 1 is
  // removed.
  SMath::ClearArrayDublicate(mixed);
  ASSERT_EQ(mixed.size(), 3u);  // 1, "1" and 1.0 differ by type
  EXPECT_TRUE(std::holds_alternative<int>(mixed[0]));
  EXPECT_TRUE(std::holds_alternative<std::string>(mixed[1]));
  EXPECT_TRUE(std::holds_alternative<double>(mixed[2]));
}
