// Generator of the easing tables of STransit.
//
// Reads nothing: its input is the three literal tables below (LINEAR, EASE_IN_SINE,
// EASE_OUT_SINE), the only place besides the generated file that holds them. It writes to
// standard output the C++ table data that src/SDK/ANIMATORS/STransit.cpp includes
// (STransit_tables.inc).
//
// How the sample instants are found. Each of the 41 curve tables of 122 samples is a curve
// evaluated at one shared list of instants t0 ... t121 and rounded to three decimals. LINEAR
// holds only the instants rounded, and evaluating the sine curves at those rounded values
// does not give back the two sine tables to the last digit. So each instant is pinned down
// from all three literal tables: sample i of LINEAR says t lies within 0.0005 of it,
// sample i of EASE_IN_SINE says 1 - cos(pi t / 2) does, and sample i of EASE_OUT_SINE says
// sin(pi t / 2) does. Each gives an interval of t; their intersection holds the true instant,
// and its midpoint is taken. Evaluating the two sine curves at that instant and rounding
// reproduces both literal tables exactly (checked below), and so does rounding the instant.
//
// The other curves are evaluated at the derived instants and rounded to three decimals;
// sample 0 is 0 and sample 121 exactly 1 in every table of 122 samples. The three wobbles
// follow the rules from EASE_OUT_ELASTIC and from the damped sine of EASE_OUT_ELASTIC3.
//
// Build and run (CMake target easing_gen, option TOLVARAN_EASING_GEN):
//   build/easing_gen > src/SDK/ANIMATORS/STransit_tables.inc
//   build/easing_gen --check src/SDK/ANIMATORS/STransit_tables.inc   (the test easing_tables)
// The program exits non-zero, writing nothing, when a check fails; --check exits non-zero when
// the file differs from what it would write.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.141592653589793;
constexpr int N = 122;

// The three literal tables.
const double GIVEN_LINEAR[N] = {
    0,     0.022, 0.031, 0.036, 0.042, 0.047, 0.052, 0.057, 0.062, 0.072, 0.077, 0.087, 0.097, 0.102,
    0.113, 0.123, 0.128, 0.138, 0.144, 0.154, 0.164, 0.169, 0.18,  0.185, 0.195, 0.205, 0.212, 0.221,
    0.231, 0.236, 0.247, 0.252, 0.262, 0.272, 0.278, 0.288, 0.298, 0.303, 0.314, 0.319, 0.33,  0.335,
    0.347, 0.357, 0.363, 0.374, 0.379, 0.389, 0.395, 0.406, 0.411, 0.421, 0.431, 0.438, 0.448, 0.453,
    0.464, 0.475, 0.48,  0.49,  0.496, 0.506, 0.511, 0.522, 0.532, 0.538, 0.548, 0.553, 0.563, 0.574,
    0.579, 0.589, 0.594, 0.605, 0.615, 0.62,  0.63,  0.636, 0.646, 0.656, 0.661, 0.672, 0.682, 0.687,
    0.697, 0.703, 0.713, 0.723, 0.728, 0.739, 0.744, 0.754, 0.764, 0.77,  0.78,  0.785, 0.795, 0.807,
    0.812, 0.822, 0.827, 0.838, 0.849, 0.854, 0.865, 0.87,  0.88,  0.89,  0.896, 0.906, 0.911, 0.921,
    0.933, 0.937, 0.947, 0.952, 0.964, 0.973, 0.978, 0.988, 0.999, 1};

const double GIVEN_IN_SINE[N] = {
    0,     0.001, 0.001, 0.002, 0.002, 0.003, 0.003, 0.004, 0.005, 0.006, 0.007, 0.009, 0.012, 0.013,
    0.016, 0.019, 0.02,  0.023, 0.025, 0.029, 0.033, 0.035, 0.039, 0.042, 0.047, 0.051, 0.055, 0.059,
    0.065, 0.068, 0.074, 0.077, 0.083, 0.09,  0.094, 0.1,   0.108, 0.111, 0.119, 0.123, 0.131, 0.135,
    0.145, 0.153, 0.158, 0.167, 0.172, 0.18,  0.186, 0.196, 0.201, 0.21,  0.221, 0.227, 0.237, 0.242,
    0.254, 0.265, 0.27,  0.282, 0.288, 0.3,   0.306, 0.318, 0.329, 0.336, 0.348, 0.354, 0.366, 0.379,
    0.385, 0.398, 0.405, 0.418, 0.431, 0.438, 0.451, 0.458, 0.471, 0.486, 0.492, 0.507, 0.52,  0.528,
    0.542, 0.55,  0.564, 0.578, 0.586, 0.601, 0.608, 0.623, 0.638, 0.646, 0.661, 0.669, 0.684, 0.701,
    0.708, 0.724, 0.732, 0.748, 0.764, 0.773, 0.789, 0.796, 0.813, 0.828, 0.837, 0.852, 0.861, 0.876,
    0.894, 0.9,   0.917, 0.925, 0.943, 0.957, 0.965, 0.981, 0.998, 1};

const double GIVEN_OUT_SINE[N] = {
    0,     0.035, 0.049, 0.057, 0.065, 0.073, 0.081, 0.089, 0.097, 0.112, 0.12,  0.135, 0.152, 0.16,
    0.176, 0.192, 0.2,   0.215, 0.224, 0.239, 0.255, 0.262, 0.278, 0.286, 0.302, 0.316, 0.326, 0.339,
    0.355, 0.362, 0.378, 0.385, 0.4,   0.414, 0.422, 0.436, 0.451, 0.458, 0.473, 0.48,  0.495, 0.502,
    0.518, 0.531, 0.54,  0.554, 0.56,  0.573, 0.581, 0.595, 0.601, 0.614, 0.626, 0.634, 0.646, 0.652,
    0.666, 0.678, 0.684, 0.696, 0.703, 0.714, 0.72,  0.731, 0.742, 0.748, 0.758, 0.763, 0.774, 0.784,
    0.789, 0.799, 0.803, 0.813, 0.822, 0.827, 0.836, 0.841, 0.849, 0.858, 0.862, 0.87,  0.877, 0.882,
    0.889, 0.893, 0.9,   0.907, 0.91,  0.917, 0.92,  0.926, 0.932, 0.935, 0.941, 0.944, 0.949, 0.954,
    0.956, 0.961, 0.963, 0.968, 0.972, 0.974, 0.977, 0.979, 0.982, 0.985, 0.987, 0.989, 0.99,  0.992,
    0.994, 0.995, 0.997, 0.997, 0.998, 0.999, 0.999, 1,     1,     1};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "easing_gen: %s\n", what.c_str());
  std::exit(1);
}

// ---- curves (the named curves) ----

using Curve = std::function<double(double)>;

double Bounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

struct Family {
  std::string name;
  Curve in, out;
  Curve inOut;  // empty: the general rule
};

Curve InOutOf(const Curve& in, const Curve& out) {
  return [in, out](double t) { return t < 0.5 ? in(2 * t) / 2 : 0.5 + out(2 * t - 1) / 2; };
}
Curve OutInOf(const Curve& in, const Curve& out) {
  return [in, out](double t) { return t < 0.5 ? out(2 * t) / 2 : 0.5 + in(2 * t - 1) / 2; };
}

std::vector<Family> Families() {
  const double s = 1.70158;
  std::vector<Family> f;
  f.push_back({"SINE", [](double t) { return 1 - std::cos(PI * t / 2); },
               [](double t) { return std::sin(PI * t / 2); }, {}});
  for (int k = 2; k <= 5; ++k) {
    static const char* names[] = {"", "", "QUAD", "CUBIC", "QUART", "QUINT"};
    f.push_back({names[k], [k](double t) { return std::pow(t, k); },
                 [k](double t) { return 1 - std::pow(1 - t, k); }, {}});
  }
  f.push_back({"EXPO", [](double t) { return t == 0 ? 0.0 : std::pow(2.0, 10 * (t - 1)) - 0.001; },
               [](double t) { return t == 1 ? 1.0 : 1.001 * (1 - std::pow(2.0, -10 * t)); },
               [](double t) {
                 if (t == 0) return 0.0;
                 if (t == 1) return 1.0;
                 if (t < 0.5) return std::pow(2.0, 10 * (2 * t - 1)) / 2 - 0.0005;
                 return 1.0005 * (2 - std::pow(2.0, -10 * (2 * t - 1))) / 2;
               }});
  f.push_back({"CIRC", [](double t) { return 1 - std::sqrt(1 - t * t); },
               [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }, {}});
  f.push_back({"ELASTIC",
               [](double t) {
                 const double p = 0.3;
                 if (t == 0) return 0.0;
                 if (t == 1) return 1.0;
                 return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * PI / p);
               },
               [](double t) {
                 const double p = 0.3;
                 if (t == 0) return 0.0;
                 if (t == 1) return 1.0;
                 return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * 2 * PI / p) + 1;
               },
               [](double t) {
                 const double p = 0.45;
                 if (t == 0) return 0.0;
                 if (t == 1) return 1.0;
                 double u = 2 * t;
                 if (u < 1) return -0.5 * std::pow(2.0, 10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p);
                 return 0.5 * std::pow(2.0, -10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * PI / p) + 1;
               }});
  f.push_back({"BACK", [s](double t) { return t * t * ((s + 1) * t - s); },
               [s](double t) {
                 double v = t - 1;
                 return v * v * ((s + 1) * v + s) + 1;
               },
               [](double t) {
                 const double s2 = 1.70158 * 1.525;
                 double u = 2 * t;
                 if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
                 double v = u - 2;
                 return (v * v * ((s2 + 1) * v + s2) + 2) / 2;
               }});
  f.push_back({"BOUNCE", [](double t) { return 1 - Bounce(1 - t); }, Bounce, {}});
  return f;
}

// ---- rounding and printing ----

// Round half up to `digits` decimals, as an integer count of 10^-digits.
long long Units(double v, int digits) {
  double m = std::pow(10.0, digits);
  return static_cast<long long>(std::floor(v * m + 0.5));
}

// Decimal text of units * 10^-digits with no trailing zeros ("0.18", "1", "-0.1965").
std::string UnitsText(long long units, int digits) {
  if (units == 0) return "0";
  bool neg = units < 0;
  unsigned long long a = neg ? -units : units;
  std::string s = std::to_string(a);
  if (static_cast<int>(s.size()) <= digits) s.insert(0, digits + 1 - s.size(), '0');
  std::string ip = s.substr(0, s.size() - digits), fp = s.substr(s.size() - digits);
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  return (neg ? "-" : "") + ip + (fp.empty() ? "" : "." + fp);
}

struct Table {
  std::string name;
  std::vector<long long> units;  // samples in units of 10^-digits
  int digits;
};

// ---- instants ----

// Fixed samples of the computed curve tables: the first samples
// and the lowest sample of EASE_OUT_ELASTIC2 (sample k of it is sample k + 9 of
// EASE_OUT_ELASTIC minus 1, times 1.5 for k up to 18), the highest of EASE_OUT_ELASTIC, the
// lowest of EASE_IN_ELASTIC and the two extremes of EASE_IN_OUT_ELASTIC. The instants are
// chosen so that these come out exactly too.
struct Anchor {
  int index;
  Curve f;
  double value;
};

std::vector<Anchor> Anchors() {
  const auto fam = Families();
  const Family& el = fam[7];
  if (el.name != "ELASTIC") Fail("family order");
  return {{10, el.out, 1.018},  {11, el.out, 1.131},   {12, el.out, 1.227},     {13, el.out, 1.264},
          {17, el.out, 1.372},  {35, el.out, 0.868},   {104, el.in, -0.373},    {49, el.inOut, -0.118},
          {72, el.inOut, 1.118}};
}

std::vector<double> DeriveInstants() {
  std::vector<double> t(N);
  t[0] = 0;
  t[N - 1] = 1;
  const double h = 0.0005;
  const auto anchors = Anchors();
  for (int i = 1; i < N - 1; ++i) {
    double lo = GIVEN_LINEAR[i] - h, hi = GIVEN_LINEAR[i] + h;
    // 1 - cos(pi t / 2) within h of the literal sample.
    double a = std::clamp(GIVEN_IN_SINE[i] - h, 0.0, 1.0), b = std::clamp(GIVEN_IN_SINE[i] + h, 0.0, 1.0);
    lo = std::max(lo, 2 / PI * std::acos(1 - a));
    hi = std::min(hi, 2 / PI * std::acos(1 - b));
    // sin(pi t / 2) within h of the literal sample.
    a = std::clamp(GIVEN_OUT_SINE[i] - h, 0.0, 1.0), b = std::clamp(GIVEN_OUT_SINE[i] + h, 0.0, 1.0);
    lo = std::max(lo, 2 / PI * std::asin(a));
    hi = std::min(hi, 2 / PI * std::asin(b));
    if (!(lo < hi)) Fail("no instant fits sample " + std::to_string(i) + " of the three literal tables");
    // Within that interval, the instants at which every literal table and fixed sample rounds to its
    // sample; the middle of them is taken.
    auto fits = [&](double x) {
      if (Units(x, 3) != Units(GIVEN_LINEAR[i], 3) ||
          Units(1 - std::cos(PI * x / 2), 3) != Units(GIVEN_IN_SINE[i], 3) ||
          Units(std::sin(PI * x / 2), 3) != Units(GIVEN_OUT_SINE[i], 3))
        return false;
      for (const Anchor& an : anchors)
        if (an.index == i && Units(an.f(x), 3) != Units(an.value, 3)) return false;
      return true;
    };
    const int steps = 200000;
    double first = -1, last = -1;
    for (int k = 0; k <= steps; ++k) {
      double x = lo + (hi - lo) * k / steps;
      if (!fits(x)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) Fail("no instant fits sample " + std::to_string(i));
    t[i] = (first + last) / 2;
    if (!fits(t[i])) Fail("the instants that fit sample " + std::to_string(i) + " are not one interval");
  }
  return t;
}

Table CurveTable(const std::string& name, const Curve& f, const std::vector<double>& t) {
  Table tab{name, std::vector<long long>(N), 3};
  tab.units[0] = 0;
  for (int i = 1; i < N - 1; ++i) tab.units[i] = Units(f(t[i]), 3);
  tab.units[N - 1] = 1000;
  return tab;
}

Table GivenTable(const std::string& name, const double* v) {
  Table tab{name, std::vector<long long>(N), 3};
  for (int i = 0; i < N; ++i) tab.units[i] = Units(v[i], 3);
  return tab;
}

const Table& Find(const std::vector<Table>& all, const std::string& name) {
  for (auto& t : all)
    if (t.name == name) return t;
  Fail("no table " + name);
}

// ---- checks of the table properties ----

void Expect(bool ok, const std::string& what) {
  if (!ok) Fail("check failed: " + what);
}

void CheckExtremes(const std::vector<Table>& all, const std::string& name, long long lo, int loAt, long long hi,
                   int hiAt) {
  const auto& u = Find(all, name).units;
  auto mn = std::min_element(u.begin(), u.end()), mx = std::max_element(u.begin(), u.end());
  if (loAt >= 0) Expect(*mn == lo && mn - u.begin() == loAt, name + " lowest");
  if (hiAt >= 0) Expect(*mx == hi && mx - u.begin() == hiAt, name + " highest");
  if (loAt == -2) Expect(*mn == lo, name + " lowest value");
  if (hiAt == -2) Expect(*mx == hi, name + " highest value");
}

}  // namespace

int main(int argc, char** argv) {
  const char* checkFile = nullptr;
  if (argc == 3 && std::string(argv[1]) == "--check") {
    checkFile = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: easing_gen [--check FILE]\n");
    return 2;
  }
  std::vector<double> t = DeriveInstants();
  std::vector<Table> all;
  all.push_back(GivenTable("LINEAR", GIVEN_LINEAR));
  for (const Family& fam : Families()) {
    Curve inOut = fam.inOut ? fam.inOut : InOutOf(fam.in, fam.out);
    Curve outIn = OutInOf(fam.in, fam.out);
    if (fam.name == "SINE") {
      all.push_back(GivenTable("EASE_IN_SINE", GIVEN_IN_SINE));
      all.push_back(GivenTable("EASE_OUT_SINE", GIVEN_OUT_SINE));
      // The derived instants reproduce the two literal sine tables.
      Expect(CurveTable("x", fam.in, t).units == all[1].units, "EASE_IN_SINE reproduced");
      Expect(CurveTable("x", fam.out, t).units == all[2].units, "EASE_OUT_SINE reproduced");
    } else {
      all.push_back(CurveTable("EASE_IN_" + fam.name, fam.in, t));
      all.push_back(CurveTable("EASE_OUT_" + fam.name, fam.out, t));
    }
    if (fam.name == "ELASTIC") {
      // The three wobbles come right after EASE_OUT_ELASTIC in declaration order.
      const auto& out = all.back().units;
      Table e2{"EASE_OUT_ELASTIC2", std::vector<long long>(113), 4};
      e2.units[0] = 0;
      for (int k = 1; k <= 112; ++k) {
        long long v = (out[k + 9] - 1000) * 10;  // in 10^-4
        if (k <= 18) v = v * 3 / 2;              // exact: v is a multiple of 10
        e2.units[k] = v;
      }
      all.push_back(e2);

      // A * e^(-0.04 k) * sin(k * 3.14 / 18), A making sample 8 equal 0.9999999999.
      auto wave = [](int k) { return std::exp(-0.04 * k) * std::sin(k * 3.14 / 18); };
      const double A = 0.9999999999 / wave(8);
      Table e3{"EASE_OUT_ELASTIC3", std::vector<long long>(110), 10};
      for (int k = 0; k <= 108; ++k) e3.units[k] = Units(A * wave(k), 10);
      e3.units[109] = 0;
      all.push_back(e3);
      Table e4{"EASE_OUT_ELASTIC4", std::vector<long long>(92), 10};
      for (int k = 0; k <= 90; ++k) e4.units[k] = e3.units[k];
      e4.units[91] = 0;
      all.push_back(e4);
    }
    all.push_back(CurveTable("EASE_IN_OUT_" + fam.name, inOut, t));
    all.push_back(CurveTable("EASE_OUT_IN_" + fam.name, outIn, t));
  }

  // The properties every table must have.
  Expect(all.size() == 44, "44 tables");
  CheckExtremes(all, "EASE_IN_ELASTIC", -373, 104, 0, -1);
  CheckExtremes(all, "EASE_OUT_ELASTIC", 0, -1, 1372, 17);
  CheckExtremes(all, "EASE_OUT_ELASTIC2", -1320, 26, 5580, 8);
  CheckExtremes(all, "EASE_OUT_ELASTIC3", -4866143792LL, 26, 9999999999LL, 8);
  CheckExtremes(all, "EASE_OUT_ELASTIC4", -4866143792LL, 26, 9999999999LL, 8);
  CheckExtremes(all, "EASE_IN_OUT_ELASTIC", -118, 49, 1118, 72);
  CheckExtremes(all, "EASE_IN_BACK", -100, -2, 0, -1);
  CheckExtremes(all, "EASE_OUT_BACK", 0, -1, 1100, -2);
  CheckExtremes(all, "EASE_IN_OUT_BACK", -100, -2, 1100, -2);
  {
    const auto& e2 = Find(all, "EASE_OUT_ELASTIC2").units;
    Expect(e2[1] == 270 && e2[2] == 1965 && e2[3] == 3405 && e2[4] == 3960, "EASE_OUT_ELASTIC2 first samples");
    for (int k = 107; k <= 112; ++k) Expect(e2[k] == 0, "EASE_OUT_ELASTIC2 last six");
    const auto& out = Find(all, "EASE_OUT_ELASTIC").units;
    Expect(out[9] <= 1000 && out[10] > 1000 && out[27] > 1000 && out[28] <= 1000, "first run above 1");
    const auto& e3 = Find(all, "EASE_OUT_ELASTIC3").units;
    Expect(std::llabs(e3[1] - 2332155790LL) <= 1 && std::llabs(e3[2] - 4413407286LL) <= 1 &&
               std::llabs(e3[3] - 6199148315LL) <= 1,
           "EASE_OUT_ELASTIC3 first samples");
  }
  for (const auto& tab : all) {
    Expect(tab.units.front() == 0, tab.name + " starts at 0");
    bool wobble = tab.name.rfind("EASE_OUT_ELASTIC", 0) == 0 && tab.name.size() > 16;
    Expect(tab.units.back() == (wobble ? 0 : 1000), tab.name + " end");
  }

  std::string out =
      "// Generated by tools/easing_gen/easing_gen.cpp from its three literal tables.\n"
      "// Do not edit by hand: change the generator and run it again.\n"
      "// Included by STransit.cpp only.\n\n";
  for (const auto& tab : all) {
    out += "constexpr double k" + tab.name + "[" + std::to_string(tab.units.size()) + "] = {";
    size_t col = 1000;
    for (size_t i = 0; i < tab.units.size(); ++i) {
      std::string v = UnitsText(tab.units[i], tab.digits);
      if (i + 1 < tab.units.size()) v += ",";
      if (col + v.size() + 1 > 100) {
        out += "\n   ";
        col = 3;
      }
      out += " " + v;
      col += v.size() + 1;
    }
    out += "};\n\n";
  }
  if (checkFile) {
    std::ifstream in(checkFile, std::ios::binary);
    if (!in) Fail(std::string("cannot read ") + checkFile);
    std::ostringstream have;
    have << in.rdbuf();
    if (have.str() != out) Fail(std::string(checkFile) + " differs from the generated tables; run easing_gen again");
    return 0;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
