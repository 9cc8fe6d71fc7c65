#include "platform/audio/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::audio {

namespace {

// Rates a file may give; others are taken for damage.
constexpr long kMinRate = 4000, kMaxRate = 96000;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

std::string TooLong() {
  return "longer than " + std::to_string(int(MAX_SOUND_SECONDS)) + " s";
}

// The source's frames at its own rate: mono stays mono, more channels fold to stereo.
struct Source {
  std::vector<std::int16_t> samples;
  int channels = 0;
  long rate = 0;
  size_t maxFrames() const { return size_t(MAX_SOUND_SECONDS * double(rate)); }
  size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
  // Room for the whole sound at once, when its length is known: grown by doubling, a decoded
  // sound would hold up to twice its size.
  void reserve(long long frames) {
    if (frames > 0) samples.reserve(std::min(size_t(frames), maxFrames()) * size_t(channels));
  }
  void push(float l, float r) {
    samples.push_back(Pcm::Quantize(l));
    if (channels == 2) samples.push_back(Pcm::Quantize(r));
  }
};

// ---- OGG Vorbis, pulled a block at a time from memory ----

struct Memory {
  const std::uint8_t* data;
  size_t size, pos;
};

size_t MemRead(void* out, size_t size, size_t n, void* user) {
  auto* m = static_cast<Memory*>(user);
  size_t want = size * n, left = m->size - m->pos, got = std::min(want, left);
  std::memcpy(out, m->data + m->pos, got);
  m->pos += got;
  return size ? got / size : 0;
}
int MemSeek(void* user, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(user);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
  ogg_int64_t to = base + offset;
  if (to < 0 || to > ogg_int64_t(m->size)) return -1;
  m->pos = size_t(to);
  return 0;
}
long MemTell(void* user) { return long(static_cast<Memory*>(user)->pos); }

bool DecodeOgg(const std::uint8_t* data, size_t size, Source& out, std::string* error) {
  Memory mem{data, size, 0};
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) < 0) return Fail(error, "not an OGG Vorbis stream");
  struct Close {
    OggVorbis_File* f;
    ~Close() { ov_clear(f); }
  } close{&vf};
  int holes = 0;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) return true;
    if (n == OV_HOLE && ++holes < 64) continue;  // a gap in the pages: go on after it
    if (n < 0) return Fail(error, "damaged OGG Vorbis stream");
    vorbis_info* vi = ov_info(&vf, section);
    if (!vi || vi->channels < 1 || vi->rate < kMinRate || vi->rate > kMaxRate)
      return Fail(error, "OGG Vorbis stream of an unusable format");
    if (out.rate == 0) {
      out.rate = vi->rate;
      out.channels = vi->channels > 1 ? 2 : 1;
      out.reserve(ov_pcm_total(&vf, -1));
    }
    if (vi->rate != out.rate) return Fail(error, "OGG Vorbis stream that changes its rate");
    if (out.frames() + size_t(n) > out.maxFrames()) return Fail(error, TooLong());
    // Past two channels the first two (front left, right) are kept; a mono section of a
    // stereo stream plays on both sides.
    for (long i = 0; i < n; ++i) out.push(pcm[0][i], vi->channels > 1 ? pcm[1][i] : pcm[0][i]);
  }
}

// ---- WAV: RIFF chunks, one fmt and one data ----

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (bits) {
    case 8: return (int(p[0]) - 128) / 128.f;
    case 16: return std::int16_t(Le16(p)) / 32768.f;
    case 24: return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24)) / 2147483648.f;
    default: return float(std::int32_t(Le32(p))) / 2147483648.f;
  }
}

bool DecodeWav(const std::uint8_t* data, size_t size, Source& out, std::string* error) {
  int channels = 0, bits = 0;
  bool isFloat = false, haveFormat = false;
  for (size_t pos = 12; pos + 8 <= size;) {
    std::uint32_t len = Le32(data + pos + 4);
    const std::uint8_t* body = data + pos + 8;
    size_t avail = std::min<size_t>(len, size - pos - 8);
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (avail < 16) return Fail(error, "damaged WAV format chunk");
      int tag = Le16(body);
      if (tag == 0xFFFE && avail >= 26) tag = Le16(body + 24);  // extensible: the sub-format's tag
      channels = Le16(body + 2);
      out.rate = long(Le32(body + 4));
      bits = Le16(body + 14);
      isFloat = tag == 3;
      if ((tag != 1 && tag != 3) || channels < 1 || out.rate < kMinRate || out.rate > kMaxRate ||
          (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)))
        return Fail(error, "WAV of an unsupported format");
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data before its format");
      size_t frameBytes = size_t(channels) * size_t(bits / 8);
      size_t frames = avail / frameBytes;  // a file cut short plays what it holds
      if (frames > out.maxFrames()) return Fail(error, TooLong());
      out.channels = channels > 1 ? 2 : 1;
      out.reserve((long long)frames);
      for (size_t i = 0; i < frames; ++i) {
        const std::uint8_t* f = body + i * frameBytes;
        float l = Sample(f, bits, isFloat);
        out.push(l, channels > 1 ? Sample(f + bits / 8, bits, isFloat) : l);
      }
      return true;
    }
    pos += 8 + size_t(len) + (len & 1);  // chunks are padded to an even length
  }
  return Fail(error, haveFormat ? "WAV without data" : "WAV without a format");
}

}  // namespace

SoundFormat SniffSound(const std::uint8_t* data, size_t size) {
  if (!data) return SoundFormat::Unknown;
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return SoundFormat::Ogg;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return SoundFormat::Wav;
  return SoundFormat::Unknown;
}

std::shared_ptr<Pcm> DecodeSound(const std::uint8_t* data, size_t size, int aRate, std::string* error) {
  Source src;
  bool ok = false;
  switch (SniffSound(data, size)) {
    case SoundFormat::Ogg: ok = DecodeOgg(data, size, src, error); break;
    case SoundFormat::Wav: ok = DecodeWav(data, size, src, error); break;
    default: Fail(error, "neither OGG nor WAV"); break;
  }
  if (!ok) return nullptr;
  if (src.frames() == 0) {
    Fail(error, "no samples");
    return nullptr;
  }
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = src.channels;
  if (src.rate == aRate) {
    src.samples.shrink_to_fit();  // a stream longer than it said
    pcm->samples = std::move(src.samples);
    return pcm;
  }
  // Linear resampling to the mixer's rate; the length stays under the same cap.
  const double step = double(src.rate) / aRate;
  const size_t n = src.frames(), outFrames = size_t(std::ceil(double(n) / step));
  const size_t ch = size_t(src.channels);
  pcm->samples.resize(outFrames * ch);
  for (size_t i = 0; i < outFrames; ++i) {
    double at = double(i) * step;
    size_t a = std::min(size_t(at), n - 1), b = std::min(a + 1, n - 1);
    float t = float(at - double(a));
    for (size_t c = 0; c < ch; ++c)
      pcm->samples[i * ch + c] =
          std::int16_t(std::lround(float(src.samples[a * ch + c]) * (1 - t) + float(src.samples[b * ch + c]) * t));
  }
  return pcm;
}

}  // namespace platform::audio
