/*
 * Checks the easing tables of STransit as plain data: their lengths, end values, stored decimals,
 * extremes, and agreement with formulas written out here. All() gives the tests a list of names
 * and table pointers to loop over, ByName() searches that list, and Curves() builds reference
 * functions keyed by the same names, so a misspelt name surfaces as a failed lookup. Two constants
 * are taken from LINEAR before main starts and compared in the last test. No test changes a table,
 * so they can run in any order.
 */
#include "SDK/ANIMATORS/STransit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using SDK::ANIMATORS::STransit;

namespace {

constexpr double PI = 3.141592653589793;

// Read during static initialisation, before main: the tables are already built then.
const size_t kLinearSizeAtStaticInit = STransit::LINEAR.size();
// The size test keeps index 1 from being read in a table that is still empty. The constant then
// becomes -1, which cannot equal the 0.022 expected by the last test, so a table built too late
// shows up as a failed comparison.
const double kLinearFirstStepAtStaticInit = STransit::LINEAR.size() > 1 ? STransit::LINEAR[1] : -1;

struct Named {
  const char* name;
  const std::vector<double>* table;
};

// All 44 tables in declaration order.
const std::vector<Named>& All() {
  static const std::vector<Named> all = {
      {"LINEAR", &STransit::LINEAR},
      {"EASE_IN_SINE", &STransit::EASE_IN_SINE},
      {"EASE_OUT_SINE", &STransit::EASE_OUT_SINE},
      {"EASE_IN_OUT_SINE", &STransit::EASE_IN_OUT_SINE},
      {"EASE_OUT_IN_SINE", &STransit::EASE_OUT_IN_SINE},
      {"EASE_IN_QUAD", &STransit::EASE_IN_QUAD},
      {"EASE_OUT_QUAD", &STransit::EASE_OUT_QUAD},
      {"EASE_IN_OUT_QUAD", &STransit::EASE_IN_OUT_QUAD},
      {"EASE_OUT_IN_QUAD", &STransit::EASE_OUT_IN_QUAD},
      {"EASE_IN_CUBIC", &STransit::EASE_IN_CUBIC},
      {"EASE_OUT_CUBIC", &STransit::EASE_OUT_CUBIC},
      {"EASE_IN_OUT_CUBIC", &STransit::EASE_IN_OUT_CUBIC},
      {"EASE_OUT_IN_CUBIC", &STransit::EASE_OUT_IN_CUBIC},
      {"EASE_IN_QUART", &STransit::EASE_IN_QUART},
      {"EASE_OUT_QUART", &STransit::EASE_OUT_QUART},
      {"EASE_IN_OUT_QUART", &STransit::EASE_IN_OUT_QUART},
      {"EASE_OUT_IN_QUART", &STransit::EASE_OUT_IN_QUART},
      {"EASE_IN_QUINT", &STransit::EASE_IN_QUINT},
      {"EASE_OUT_QUINT", &STransit::EASE_OUT_QUINT},
      {"EASE_IN_OUT_QUINT", &STransit::EASE_IN_OUT_QUINT},
      {"EASE_OUT_IN_QUINT", &STransit::EASE_OUT_IN_QUINT},
      {"EASE_IN_EXPO", &STransit::EASE_IN_EXPO},
      {"EASE_OUT_EXPO", &STransit::EASE_OUT_EXPO},
      {"EASE_IN_OUT_EXPO", &STransit::EASE_IN_OUT_EXPO},
      {"EASE_OUT_IN_EXPO", &STransit::EASE_OUT_IN_EXPO},
      {"EASE_IN_CIRC", &STransit::EASE_IN_CIRC},
      {"EASE_OUT_CIRC", &STransit::EASE_OUT_CIRC},
      {"EASE_IN_OUT_CIRC", &STransit::EASE_IN_OUT_CIRC},
      {"EASE_OUT_IN_CIRC", &STransit::EASE_OUT_IN_CIRC},
      {"EASE_IN_ELASTIC", &STransit::EASE_IN_ELASTIC},
      {"EASE_OUT_ELASTIC", &STransit::EASE_OUT_ELASTIC},
      {"EASE_OUT_ELASTIC2", &STransit::EASE_OUT_ELASTIC2},
      {"EASE_OUT_ELASTIC3", &STransit::EASE_OUT_ELASTIC3},
      {"EASE_OUT_ELASTIC4", &STransit::EASE_OUT_ELASTIC4},
      {"EASE_IN_OUT_ELASTIC", &STransit::EASE_IN_OUT_ELASTIC},
      {"EASE_OUT_IN_ELASTIC", &STransit::EASE_OUT_IN_ELASTIC},
      {"EASE_IN_BACK", &STransit::EASE_IN_BACK},
      {"EASE_OUT_BACK", &STransit::EASE_OUT_BACK},
      {"EASE_IN_OUT_BACK", &STransit::EASE_IN_OUT_BACK},
      {"EASE_OUT_IN_BACK", &STransit::EASE_OUT_IN_BACK},
      {"EASE_IN_BOUNCE", &STransit::EASE_IN_BOUNCE},
      {"EASE_OUT_BOUNCE", &STransit::EASE_OUT_BOUNCE},
      {"EASE_IN_OUT_BOUNCE", &STransit::EASE_IN_OUT_BOUNCE},
      {"EASE_OUT_IN_BOUNCE", &STransit::EASE_OUT_IN_BOUNCE},
  };
  return all;
}

bool IsWobble(const std::string& n) {
  return n == "EASE_OUT_ELASTIC2" || n == "EASE_OUT_ELASTIC3" || n == "EASE_OUT_ELASTIC4";
}

// The named curves, to check that each table follows the curve its name names.
using Curve = std::function<double(double)>;
// Four parabolas, picked by t in units of 1/2.75. Since 7.5625 is 2.75 squared, neighbouring
// pieces meet at 1: at t = 1/2.75 the first gives 1 and the second 0.25 + 0.75. At t = 1 the last
// gives 0.015625 + 0.984375 = 1.
double BounceOut(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
Curve InOut(Curve in, Curve out) {
  // Each half runs at double speed and half height. With the QUAD pair, t = 0.25 gives in(0.5) / 2
  // = 0.125 and t = 0.75 gives 0.5 + 0.75 / 2 = 0.875. The capture is by value because the
  // returned function outlives the parameters.
  return [=](double t) { return t < 0.5 ? in(2 * t) / 2 : 0.5 + out(2 * t - 1) / 2; };
}
Curve OutIn(Curve in, Curve out) {
  return [=](double t) { return t < 0.5 ? out(2 * t) / 2 : 0.5 + in(2 * t - 1) / 2; };
}
// Builds 40 named functions from ten in/out pairs. The two combined forms are derived from the
// pair, except that EXPO, ELASTIC and BACK get an in-out formula of their own; their out-in form
// still uses the plain pair. LINEAR and the three ELASTIC tables with a digit in their names have
// no entry.
std::vector<std::pair<std::string, Curve>> Curves() {
  const double s = 1.70158;
  std::vector<std::pair<std::string, std::pair<Curve, Curve>>> fam = {
      {"SINE", {[](double t) { return 1 - std::cos(PI * t / 2); }, [](double t) { return std::sin(PI * t / 2); }}},
      {"QUAD", {[](double t) { return t * t; }, [](double t) { return 1 - (1 - t) * (1 - t); }}},
      {"CUBIC", {[](double t) { return t * t * t; }, [](double t) { return 1 - std::pow(1 - t, 3); }}},
      {"QUART", {[](double t) { return std::pow(t, 4); }, [](double t) { return 1 - std::pow(1 - t, 4); }}},
      {"QUINT", {[](double t) { return std::pow(t, 5); }, [](double t) { return 1 - std::pow(1 - t, 5); }}},
      {"EXPO",
       {[](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)) - 0.001; },
        [](double t) { return t == 1 ? 1 : 1.001 * (1 - std::pow(2, -10 * t)); }}},
      {"CIRC",
       {[](double t) { return 1 - std::sqrt(1 - t * t); }, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }}},
      {"ELASTIC",
       {[](double t) { return t == 0 ? 0 : t == 1 ? 1 : -std::pow(2, 10 * (t - 1)) * std::sin((t - 1.075) * 2 * PI / 0.3); },
        [](double t) { return t == 0 ? 0 : t == 1 ? 1 : std::pow(2, -10 * t) * std::sin((t - 0.075) * 2 * PI / 0.3) + 1; }}},
      {"BACK",
       {[s](double t) { return t * t * ((s + 1) * t - s); },
        [s](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; }}},
      {"BOUNCE", {[](double t) { return 1 - BounceOut(1 - t); }, BounceOut}},
  };
  std::vector<std::pair<std::string, Curve>> out;
  for (auto& [name, io] : fam) {
    auto [in, o] = io;
    out.push_back({"EASE_IN_" + name, in});
    out.push_back({"EASE_OUT_" + name, o});
    Curve inOut = InOut(in, o);
    if (name == "EXPO")
      inOut = [](double t) {
        return t == 0 ? 0 : t == 1 ? 1 : t < 0.5 ? std::pow(2, 10 * (2 * t - 1)) / 2 - 0.0005
                                                 : 1.0005 * (2 - std::pow(2, -10 * (2 * t - 1))) / 2;
      };
    if (name == "ELASTIC")
      inOut = [](double t) {
        // The combined curve swings with a period of 0.45 in u, not the 0.3 of the separate
        // halves, so InOut cannot produce it. The phase shift p / 4 is 0.1125, and the two
        // branches meet at 0.5 where u = 1.
        const double p = 0.45, u = 2 * t;
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        if (u < 1) return -0.5 * std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p);
        return 0.5 * std::pow(2, -10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p) + 1;
      };
    if (name == "BACK")
      inOut = [](double t) {
        // The overshoot factor is raised to about 2.595 because halving the plain curve would
        // shrink its dip from 0.1 to 0.05, while the table still dips to -0.1.
        const double s2 = 1.70158 * 1.525, u = 2 * t;
        if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
        const double v = u - 2;
        return (v * v * ((s2 + 1) * v + s2) + 2) / 2;
      };
    out.push_back({"EASE_IN_OUT_" + name, inOut});
    out.push_back({"EASE_OUT_IN_" + name, OutIn(in, o)});
  }
  return out;
}

// An unknown name records a failure without stopping the test and yields an empty table, which the
// length check in CurveTablesFollowTheirCurves then turns into a stop. The empty vector is static
// so that the returned reference stays valid.
const std::vector<double>& ByName(const std::string& n) {
  for (const auto& t : All())
    if (n == t.name) return *t.table;
  static const std::vector<double> none;
  ADD_FAILURE() << "no table " << n;
  return none;
}

// The value a tween reaches at time `time` of `duration` along `table`: sample i is reached at
// i * duration / n, linear in between .
double Along(const std::vector<double>& table, double time, double duration) {
  // Counted in samples, with n of them for the whole duration. One tick into a 0.25 s tween over
  // 122 samples this is 122 / 15 = 8.133, so the result lies 0.133 of the way from sample 8 to
  // sample 9.
  const double pos = time / duration * table.size();
  const size_t i = static_cast<size_t>(pos);
  if (i + 1 >= table.size()) return table.back();
  return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

}  // namespace

TEST(STransit, FortyFourTablesAndTheirLengths) {
  ASSERT_EQ(All().size(), 44u);
  for (const auto& t : All()) {
    const std::string n = t.name;
    size_t want = 122;
    if (n == "EASE_OUT_ELASTIC2") want = 113;
    if (n == "EASE_OUT_ELASTIC3") want = 110;
    if (n == "EASE_OUT_ELASTIC4") want = 92;
    EXPECT_EQ(t.table->size(), want) << n;
  }
}

TEST(STransit, EndsOfEveryTable) {
  for (const auto& t : All()) {
    const std::string n = t.name;
    EXPECT_EQ(t.table->front(), 0) << n;
    EXPECT_EQ(t.table->back(), IsWobble(n) ? 0 : 1) << n;
  }
}

TEST(STransit, StoredPrecision) {
  for (const auto& t : All()) {
    const std::string n = t.name;
    // The scale that turns the stored decimals into whole numbers. ELASTIC2 needs a fourth decimal
    // because its first swing is multiplied by 1.5: 0.131 becomes 0.1965, which is 1965 at 1e4 but
    // 196.5 at 1e3.
    const double m = n == "EASE_OUT_ELASTIC2" ? 1e4 : (n == "EASE_OUT_ELASTIC3" || n == "EASE_OUT_ELASTIC4") ? 1e10 : 1e3;
    for (size_t i = 0; i < t.table->size(); ++i) {
      const double scaled = (*t.table)[i] * m;
      EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << n << "[" << i << "]";
    }
  }
}

TEST(STransit, ExtremesAndWhereTheyFall) {
  // The positions mirror each other around the table: 104 and 17 add up to 121 for the ELASTIC in
  // and out tables, as do 49 and 72 within the in-out table. ELASTIC2 peaks at 8 because it is
  // taken nine samples further into the out table, and its 0.558 is 0.372 * 1.5.
  struct Case {
    const char* name;
    double lo;
    int loAt;  // -1: anywhere
    double hi;
    int hiAt;
  } cases[] = {
      {"EASE_IN_ELASTIC", -0.373, 104, 1, 121},
      {"EASE_OUT_ELASTIC", 0, 0, 1.372, 17},
      {"EASE_OUT_ELASTIC2", -0.132, 26, 0.558, 8},
      {"EASE_OUT_ELASTIC3", -0.4866143792, 26, 0.9999999999, 8},
      {"EASE_OUT_ELASTIC4", -0.4866143792, 26, 0.9999999999, 8},
      {"EASE_IN_OUT_ELASTIC", -0.118, 49, 1.118, 72},
      {"EASE_IN_BACK", -0.1, -1, 1, 121},
      {"EASE_OUT_BACK", 0, 0, 1.1, -1},
      {"EASE_IN_OUT_BACK", -0.1, -1, 1.1, -1},
  };
  for (const auto& c : cases) {
    const auto& t = ByName(c.name);
    auto mn = std::min_element(t.begin(), t.end());
    auto mx = std::max_element(t.begin(), t.end());
    EXPECT_NEAR(*mn, c.lo, 1e-12) << c.name;
    EXPECT_NEAR(*mx, c.hi, 1e-12) << c.name;
    if (c.loAt >= 0) {
      EXPECT_EQ(mn - t.begin(), c.loAt) << c.name;
    }
    if (c.hiAt >= 0) {
      EXPECT_EQ(mx - t.begin(), c.hiAt) << c.name;
    }
  }
  // Every other table stays within 0 to 1.
  for (const auto& t : All()) {
    // The out-in tables of ELASTIC and BACK belong here too, since their overshoot is halved and
    // falls around the middle: 1.372 / 2 = 0.686 and 0.5 - 0.373 / 2 = 0.3135 for ELASTIC.
    const std::string n = t.name;
    bool listed = false;
    for (const auto& c : cases) listed = listed || n == c.name;
    if (listed) continue;
    for (size_t i = 0; i < t.table->size(); ++i) {
      EXPECT_GE((*t.table)[i], 0) << n << "[" << i << "]";
      EXPECT_LE((*t.table)[i], 1) << n << "[" << i << "]";
    }
  }
}

TEST(STransit, SineTablesReachOneOnlyAtTheirEnds) {
  const auto& out = STransit::EASE_OUT_SINE;
  EXPECT_LT(out[118], 1);
  EXPECT_EQ(out[119], 1);
  EXPECT_EQ(out[120], 1);
  EXPECT_EQ(out[121], 1);
  const auto& in = STransit::EASE_IN_SINE;
  for (size_t i = 0; i < 121; ++i) EXPECT_LT(in[i], 1) << i;
  EXPECT_EQ(in[121], 1);
}

TEST(STransit, LinearIsNotEvenlySpaced) {
  const auto& l = STransit::LINEAR;
  EXPECT_DOUBLE_EQ(l[1] - l[0], 0.022);
  for (size_t i = 2; i < l.size(); ++i) {
    EXPECT_GE(l[i] - l[i - 1], 0.001 - 1e-12) << i;
    EXPECT_LE(l[i] - l[i - 1], 0.012 + 1e-12) << i;
  }
  // A 0.25 s tween at 60 ticks per second: 0.0633 after the first tick, 0.9457 after the
  // fourteenth (an even pace would give 0.0667 and 0.9333).
  EXPECT_NEAR(Along(l, 1 / 60.0, 0.25), 0.0633, 5e-5);
  EXPECT_NEAR(Along(l, 14 / 60.0, 0.25), 0.9457, 5e-5);
}

// Each 122-sample curve table is its named curve at one instant per sample that rounds to the
// LINEAR sample, rounded to three decimals (sample 121 is 1 in every table).
TEST(STransit, CurveTablesFollowTheirCurves) {
  const auto& l = STransit::LINEAR;
  for (const auto& [name, f] : Curves()) {
    const auto& t = ByName(name);
    ASSERT_EQ(t.size(), 122u) << name;
    // Samples 0 and 121 are left out because the search below would step to -0.0005 and 1.0005
    // there, and past 1 the root in the CIRC in curve has no real value.
    for (size_t i = 1; i < 121; ++i) {
      bool fits = false;
      for (int k = 0; k <= 200 && !fits; ++k) {
        // LINEAR holds rounded instants, so the true one may lie up to 0.0005 to either side. The
        // 201 tries cover that span in steps of 0.000005: for a sample of 0.022 they run from
        // 0.0215 to 0.0225, with k = 100 on the sample itself.
        const double at = l[i] - 0.0005 + 0.001 * k / 200;
        fits = std::fabs(f(at) - t[i]) <= 0.0005 + 1e-9;
      }
      EXPECT_TRUE(fits) << name << "[" << i << "] = " << t[i] << ", curve at " << l[i] << " is " << f(l[i]);
    }
  }
}

TEST(STransit, Elastic2IsTheOvershootOfOutElastic) {
  const auto& e2 = STransit::EASE_OUT_ELASTIC2;
  const auto& out = STransit::EASE_OUT_ELASTIC;
  const std::vector<double> first{0, 0.027, 0.1965, 0.3405, 0.396};
  for (size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(e2[k], first[k], 1e-12) << k;
  for (size_t k = 107; k <= 112; ++k) EXPECT_EQ(e2[k], 0) << k;
  // The first run above 1 of EASE_OUT_ELASTIC is samples 10 to 27.
  EXPECT_LE(out[9], 1);
  for (size_t i = 10; i <= 27; ++i) EXPECT_GT(out[i], 1) << i;
  EXPECT_LE(out[28], 1);
  for (size_t k = 1; k <= 112; ++k) {
    // Sample k is taken from sample k + 9 of the out table, less 1. The first swing, up to k = 18,
    // is made 1.5 times higher, so 0.018 becomes 0.027 at k = 1. Sample 0 is checked against a
    // plain 0 above.
    const double want = (out[k + 9] - 1) * (k <= 18 ? 1.5 : 1);
    EXPECT_NEAR(e2[k], want, 1e-12) << k;
  }
}

TEST(STransit, Elastic3And4AreTheDampedSine) {
  const auto& e3 = STransit::EASE_OUT_ELASTIC3;
  const auto& e4 = STransit::EASE_OUT_ELASTIC4;
  const double first[] = {0, 0.233215579, 0.4413407286, 0.6199148315};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(e3[k], first[k], 1.01e-10) << k;  // last digit may differ by one
  EXPECT_EQ(e3[8], 0.9999999999);
  EXPECT_EQ(e3[26], -0.4866143792);
  EXPECT_EQ(e3[109], 0);
  // Scales the curve so that sample 8 comes out at 0.9999999999, which makes A about 1.3985. The
  // 3.14 matters: a more exact pi would move the samples by more than the tolerance allows.
  const double A = 0.9999999999 / (std::exp(-0.04 * 8) * std::sin(8 * 3.14 / 18));
  // Stops at 108 because the closing 0 at sample 109 is not on the curve, which would give about
  // 0.0029 there. EASE_OUT_ELASTIC4 shares the samples up to 90 and then closes with a 0 of its
  // own.
  for (int k = 0; k <= 108; ++k) EXPECT_NEAR(e3[k], A * std::exp(-0.04 * k) * std::sin(k * 3.14 / 18), 1.01e-10) << k;
  for (size_t k = 0; k <= 90; ++k) EXPECT_EQ(e4[k], e3[k]) << k;
  EXPECT_EQ(e4[91], 0);
}

TEST(STransit, TablesAreSharedAndReadyBeforeMain) {
  EXPECT_EQ(kLinearSizeAtStaticInit, 122u);
  EXPECT_EQ(kLinearFirstStepAtStaticInit, 0.022);
  const std::vector<double>& a = STransit::EASE_OUT_SINE;
  const std::vector<double>& b = STransit::EASE_OUT_SINE;
  EXPECT_EQ(&a, &b);
}
