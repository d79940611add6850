// Per-frame decode cost of an animated 512x512 sticker through engine::VideoClip, next to
// libwebp's own WebPDecodeRGBA of the same frames' bitstreams, measured in the same run.
//   bench_media [--rounds N] [clip.webp ...]
// Without files it makes its own clip; generated stickers under <build>/assets/rewards/animated
// are measured too when present.
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_line.h"
#include "engine/media/video_clip.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Opaque, busy frames covering the whole canvas: every frame is a full key frame, so both
// sides decode exactly the same pixels.
Bytes make_sticker(int frames) {
  constexpr int kSide = 512;
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  options.kmin = 1;
  options.kmax = 1;
  WebPAnimEncoder* enc = WebPAnimEncoderNew(kSide, kSide, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.quality = 80;
  std::vector<std::uint8_t> px(kSide * kSide * 4);
  std::uint32_t state = 2463534242u;
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        std::uint8_t* p = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
        const int cx = x - 256 - 20 * f, cy = y - 256;
        const bool disc = cx * cx + cy * cy < 150 * 150;
        p[0] = static_cast<std::uint8_t>(disc ? 224 : (x + f * 7) & 0xFF);
        p[1] = static_cast<std::uint8_t>(disc ? 122 : (y * 3) & 0xFF);
        p[2] = static_cast<std::uint8_t>((state >> 24) & 0x3F);
        p[3] = 255;
      }
    }
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.width = kSide;
    pic.height = kSide;
    pic.use_argb = 1;
    WebPPictureImportRGBA(&pic, px.data(), kSide * 4);
    WebPAnimEncoderAdd(enc, &pic, f * 100, &config);
    WebPPictureFree(&pic);
  }
  WebPAnimEncoderAdd(enc, nullptr, frames * 100, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(enc, &data);
  Bytes out(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(enc);
  return out;
}

Bytes read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fastest sample: the machine is shared (other builds run beside a benchmark), and
// interference only ever adds time.
double fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

// Microseconds per frame, through the engine: every frame of the clip in playback order.
double engine_per_frame(const Bytes& bytes, int rounds) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    auto clip = engine::VideoClip::from_memory(bytes, "bench", 1);
    const int n = clip->frame_count();
    if (n == 0) return -1;
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
      if (!clip->frame((i + 1) % n)) return -1;  // frame 0 was decoded at load
    }
    const auto t1 = Clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / n);
  }
  return fastest(samples);
}

// Microseconds per frame for WebPDecodeRGBA of each frame's own bitstream.
double libwebp_per_frame(const Bytes& bytes, int rounds) {
  WebPData data{bytes.data(), bytes.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) return -1;
  std::vector<std::pair<const std::uint8_t*, std::size_t>> fragments;
  WebPIterator it;
  if (WebPDemuxGetFrame(demux, 1, &it)) {
    do {
      fragments.emplace_back(it.fragment.bytes, it.fragment.size);
    } while (WebPDemuxNextFrame(&it));
    WebPDemuxReleaseIterator(&it);
  }
  std::vector<double> samples;
  for (int r = 0; r < rounds && !fragments.empty(); ++r) {
    const auto t0 = Clock::now();
    for (const auto& [p, size] : fragments) {
      int w = 0, h = 0;
      std::uint8_t* rgba = WebPDecodeRGBA(p, size, &w, &h);
      if (rgba == nullptr) return -1;
      WebPFree(rgba);
    }
    const auto t1 = Clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() /
                      static_cast<double>(fragments.size()));
  }
  WebPDemuxDelete(demux);
  return samples.empty() ? -1 : fastest(samples);
}

// Microseconds per frame for libwebp's own animation decoder, composited canvas and all: what
// the engine wraps, so the ratio against it is the wrapper's own cost.
double anim_decoder_per_frame(const Bytes& bytes, int rounds) {
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (dec == nullptr) return -1;
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    WebPAnimDecoderReset(dec);
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    int n = 0;
    const auto t0 = Clock::now();
    while (WebPAnimDecoderGetNext(dec, &pixels, &timestamp)) ++n;
    const auto t1 = Clock::now();
    if (n > 0) samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / n);
  }
  WebPAnimDecoderDelete(dec);
  return samples.empty() ? -1 : fastest(samples);
}

void report(const std::string& name, const Bytes& bytes, int rounds) {
  // Interleave the two sides so drift in the machine's speed affects both alike.
  std::vector<double> ours, theirs, composited;
  for (int r = 0; r < 9; ++r) {
    ours.push_back(engine_per_frame(bytes, rounds));
    theirs.push_back(libwebp_per_frame(bytes, rounds));
    composited.push_back(anim_decoder_per_frame(bytes, rounds));
  }
  const double a = fastest(ours), b = fastest(theirs), c = fastest(composited);
  if (std::min({a, b, c}) <= 0) {
    std::printf("bench %s: failed to decode\n", name.c_str());
    return;
  }
  bench::print_line(name, a, b, "us", bench::Target::ratio("<=", 1.2), 1, 3);
  bench::print_line(name + "_over_anim_decoder", a, c, "us", bench::Target::ratio("<=", 1.2), 1, 3);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      files.emplace_back(arg);
    }
  }
  report("media_sticker_frame_decode", make_sticker(10), rounds);
  if (files.empty()) {
    const char* root = std::getenv("GAME_BINARY_ROOT");
    const std::filesystem::path generated =
        std::filesystem::path(root ? root : GAME_BENCH_BINARY_ROOT) /
        "assets/rewards/animated/animated_00.webp";
    if (std::filesystem::exists(generated)) files.push_back(generated);
  }
  for (const auto& file : files) {
    report("media_generated_sticker_frame_decode[" + file.stem().string() + "]", read_file(file),
           rounds);
  }
  return 0;
}
