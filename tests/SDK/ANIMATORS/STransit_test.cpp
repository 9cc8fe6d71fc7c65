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

// The three given tables in full, copied independently of the table data.
const std::vector<double> SPEC_LINEAR = {
    0,     0.022, 0.031, 0.036, 0.042, 0.047, 0.052, 0.057, 0.062, 0.072, 0.077, 0.087, 0.097, 0.102,
    0.113, 0.123, 0.128, 0.138, 0.144, 0.154, 0.164, 0.169, 0.18,  0.185, 0.195, 0.205, 0.212, 0.221,
    0.231, 0.236, 0.247, 0.252, 0.262, 0.272, 0.278, 0.288, 0.298, 0.303, 0.314, 0.319, 0.33,  0.335,
    0.347, 0.357, 0.363, 0.374, 0.379, 0.389, 0.395, 0.406, 0.411, 0.421, 0.431, 0.438, 0.448, 0.453,
    0.464, 0.475, 0.48,  0.49,  0.496, 0.506, 0.511, 0.522, 0.532, 0.538, 0.548, 0.553, 0.563, 0.574,
    0.579, 0.589, 0.594, 0.605, 0.615, 0.62,  0.63,  0.636, 0.646, 0.656, 0.661, 0.672, 0.682, 0.687,
    0.697, 0.703, 0.713, 0.723, 0.728, 0.739, 0.744, 0.754, 0.764, 0.77,  0.78,  0.785, 0.795, 0.807,
    0.812, 0.822, 0.827, 0.838, 0.849, 0.854, 0.865, 0.87,  0.88,  0.89,  0.896, 0.906, 0.911, 0.921,
    0.933, 0.937, 0.947, 0.952, 0.964, 0.973, 0.978, 0.988, 0.999, 1};
const std::vector<double> SPEC_IN_SINE = {
    0,     0.001, 0.001, 0.002, 0.002, 0.003, 0.003, 0.004, 0.005, 0.006, 0.007, 0.009, 0.012, 0.013,
    0.016, 0.019, 0.02,  0.023, 0.025, 0.029, 0.033, 0.035, 0.039, 0.042, 0.047, 0.051, 0.055, 0.059,
    0.065, 0.068, 0.074, 0.077, 0.083, 0.09,  0.094, 0.1,   0.108, 0.111, 0.119, 0.123, 0.131, 0.135,
    0.145, 0.153, 0.158, 0.167, 0.172, 0.18,  0.186, 0.196, 0.201, 0.21,  0.221, 0.227, 0.237, 0.242,
    0.254, 0.265, 0.27,  0.282, 0.288, 0.3,   0.306, 0.318, 0.329, 0.336, 0.348, 0.354, 0.366, 0.379,
    0.385, 0.398, 0.405, 0.418, 0.431, 0.438, 0.451, 0.458, 0.471, 0.486, 0.492, 0.507, 0.52,  0.528,
    0.542, 0.55,  0.564, 0.578, 0.586, 0.601, 0.608, 0.623, 0.638, 0.646, 0.661, 0.669, 0.684, 0.701,
    0.708, 0.724, 0.732, 0.748, 0.764, 0.773, 0.789, 0.796, 0.813, 0.828, 0.837, 0.852, 0.861, 0.876,
    0.894, 0.9,   0.917, 0.925, 0.943, 0.957, 0.965, 0.981, 0.998, 1};
const std::vector<double> SPEC_OUT_SINE = {
    0,     0.035, 0.049, 0.057, 0.065, 0.073, 0.081, 0.089, 0.097, 0.112, 0.12,  0.135, 0.152, 0.16,
    0.176, 0.192, 0.2,   0.215, 0.224, 0.239, 0.255, 0.262, 0.278, 0.286, 0.302, 0.316, 0.326, 0.339,
    0.355, 0.362, 0.378, 0.385, 0.4,   0.414, 0.422, 0.436, 0.451, 0.458, 0.473, 0.48,  0.495, 0.502,
    0.518, 0.531, 0.54,  0.554, 0.56,  0.573, 0.581, 0.595, 0.601, 0.614, 0.626, 0.634, 0.646, 0.652,
    0.666, 0.678, 0.684, 0.696, 0.703, 0.714, 0.72,  0.731, 0.742, 0.748, 0.758, 0.763, 0.774, 0.784,
    0.789, 0.799, 0.803, 0.813, 0.822, 0.827, 0.836, 0.841, 0.849, 0.858, 0.862, 0.87,  0.877, 0.882,
    0.889, 0.893, 0.9,   0.907, 0.91,  0.917, 0.92,  0.926, 0.932, 0.935, 0.941, 0.944, 0.949, 0.954,
    0.956, 0.961, 0.963, 0.968, 0.972, 0.974, 0.977, 0.979, 0.982, 0.985, 0.987, 0.989, 0.99,  0.992,
    0.994, 0.995, 0.997, 0.997, 0.998, 0.999, 0.999, 1,     1,     1};

// The named curves, to check that each table follows the curve its name names.
using Curve = std::function<double(double)>;
double BounceOut(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
Curve InOut(Curve in, Curve out) {
  return [=](double t) { return t < 0.5 ? in(2 * t) / 2 : 0.5 + out(2 * t - 1) / 2; };
}
Curve OutIn(Curve in, Curve out) {
  return [=](double t) { return t < 0.5 ? out(2 * t) / 2 : 0.5 + in(2 * t - 1) / 2; };
}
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
        const double p = 0.45, u = 2 * t;
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        if (u < 1) return -0.5 * std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p);
        return 0.5 * std::pow(2, -10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p) + 1;
      };
    if (name == "BACK")
      inOut = [](double t) {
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
  const double pos = time / duration * table.size();
  const size_t i = static_cast<size_t>(pos);
  if (i + 1 >= table.size()) return table.back();
  return table[i] + (table[i + 1] - table[i]) * (pos - i);
}

}  // namespace

TEST(STransit, FortyFourTablesOfTheStatedLengths) {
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

TEST(STransit, TheThreeGivenTablesAreThePartsValuesExactly) {
  EXPECT_EQ(STransit::LINEAR, SPEC_LINEAR);
  EXPECT_EQ(STransit::EASE_IN_SINE, SPEC_IN_SINE);
  EXPECT_EQ(STransit::EASE_OUT_SINE, SPEC_OUT_SINE);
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
    const double m = n == "EASE_OUT_ELASTIC2" ? 1e4 : (n == "EASE_OUT_ELASTIC3" || n == "EASE_OUT_ELASTIC4") ? 1e10 : 1e3;
    for (size_t i = 0; i < t.table->size(); ++i) {
      const double scaled = (*t.table)[i] * m;
      EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << n << "[" << i << "]";
    }
  }
}

TEST(STransit, ExtremesAndWhereTheyFall) {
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

TEST(STransit, SineTablesReachOneWhereStated) {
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
    for (size_t i = 1; i < 121; ++i) {
      bool fits = false;
      for (int k = 0; k <= 200 && !fits; ++k) {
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
  const double A = 0.9999999999 / (std::exp(-0.04 * 8) * std::sin(8 * 3.14 / 18));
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
