// Every member of the sound library decodes, has a sane length, leaves headroom, starts and
// ends without a click, and the menu tune loops without a jump.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <assert.h>
#include <cmath>
#include <limits.h>
#include <map>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
#include <stb/stb_vorbis.h>
}

#include "content_paths.h"

long content::decodedSamples(const std::string& path) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  int n = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &out);
  free(out);
  return n > 0 ? n : 0;
}

namespace {

struct Decoded {
  int channels = 0, rate = 0;
  std::vector<short> pcm;
};

Decoded decode(const std::string& path) {
  Decoded d;
  short* out = nullptr;
  int n = stb_vorbis_decode_filename(path.c_str(), &d.channels, &d.rate, &out);
  if (n > 0 && out) d.pcm.assign(out, out + static_cast<size_t>(n) * d.channels);
  free(out);
  return d;
}

double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

double peakOf(const std::vector<short>& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
  return p / 32768.0;
}

// Seconds each member may last: effects are short, ambient sounds longer, the tune a loop.
const std::map<std::string, std::pair<double, double>> kLength = {
    {"mus1", {20, 40}},          {"btn_click_wav", {0.05, 0.5}}, {"fork", {0.1, 1}},
    {"simafor", {0.1, 1}},       {"train_crash", {0.8, 4}},      {"train_stop", {0.4, 3}},
    {"star", {0.3, 2}},          {"level_complete_mp3", {1, 5}}, {"level_fail_mp3", {1, 5}},
    {"train_start_1", {0.8, 4}}, {"train_start_2", {0.8, 4}},    {"train_start_3", {0.8, 4}},
    {"train_start_4", {0.8, 4}}, {"railroad_crossing_bells", {2, 12}},
    {"train1", {2, 12}},         {"train_crossing_horn", {1, 8}}, {"train_goes_by", {2, 12}},
    {"train_whistle2", {1, 8}},  {"nature1", {4, 20}},
};

TEST(SoundSheet, EveryMemberDecodesCleanly) {
  const std::string dir = content::sourcePath("assets/files/SndLib/");
  pugi::xml_document lib;
  ASSERT_TRUE(lib.load_file((dir + "library.xml").c_str()));
  size_t members = 0;
  for (auto e : lib.document_element().children("entry")) {
    const std::string id = e.attribute("id").value();
    SCOPED_TRACE(id);
    ++members;
    EXPECT_STREQ(e.attribute("kind").value(), "sound");
    Decoded d = decode(dir + e.attribute("file").value());
    ASSERT_FALSE(d.pcm.empty());
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.rate, 44100);
    const double seconds = double(d.pcm.size()) / d.rate;
    ASSERT_TRUE(kLength.count(id));
    EXPECT_GE(seconds, kLength.at(id).first);
    EXPECT_LE(seconds, kLength.at(id).second);
    const double peak = peakOf(d.pcm, 0, d.pcm.size());
    EXPECT_LT(dbfs(peak), -1.0);
    EXPECT_GT(dbfs(peak), -6.0) << "not normalised";
    const size_t edge = d.rate * 5 / 1000;
    EXPECT_LT(dbfs(peakOf(d.pcm, 0, edge)), -40.0) << "click at the start";
    EXPECT_LT(dbfs(peakOf(d.pcm, d.pcm.size() - edge, d.pcm.size())), -40.0) << "click at the end";
  }
  EXPECT_EQ(members, kLength.size());
}

TEST(SoundSheet, MenuTuneLoopsWithoutAJump) {
  Decoded d = decode(content::sourcePath("assets/files/SndLib/mus1.ogg"));
  ASSERT_GT(d.pcm.size(), 1000u);
  // Played end to start, the step across the seam is no larger than a step inside the tune.
  const auto& s = d.pcm;
  const int seam = std::abs(int(s.front()) - int(s.back()));
  const int slopeEnd = int(s[s.size() - 1]) - int(s[s.size() - 2]);
  const int slopeStart = int(s[1]) - int(s[0]);
  EXPECT_LT(seam, 33);  // -60 dBFS
  EXPECT_LT(std::abs(slopeEnd - slopeStart), 33);
  // The tune fills its loop: no gap longer than a rest, except the short breath at the seam.
  const size_t win = d.rate / 5;
  auto rms = [&](size_t from) {
    double acc = 0;
    for (size_t i = from; i < from + win; ++i) acc += double(s[i]) * s[i];
    return std::sqrt(acc / win) / 32768.0;
  };
  for (size_t from = 0; from + win <= s.size() - d.rate / 10; from += win / 2)
    ASSERT_GT(dbfs(rms(from)), -50.0) << "silence at " << double(from) / d.rate << " s";
}

}  // namespace
