// Time and peak memory of the JPEG decoders the Linux host chooses between:
// libjpeg-turbo (scaled in the DCT) and the portable reduced decoder, and
// of the whole Linux loader (read, pipeline, decoder), one case per
// process so that each peak is its own. Not a test: linux_jpeg_bench.sh
// makes the pictures and runs every case (target run_linux_jpeg_bench).
//
//   linux_jpeg_bench make FILE WIDTH HEIGHT baseline|progressive
//   linux_jpeg_bench decode DECODER FILE COVERWIDTH COVERHEIGHT
//     DECODER: libjpeg|libjpeg-unlimited|portable|parallel[-N]|loader
//
// parallel is the portable decoder on min(hardware threads, 8) threads,
// parallel-N on N threads.
// libjpeg-unlimited lifts the decoder's memory limit, to show what libjpeg
// would take for a file the limit refuses. Decoder times leave the file's
// reading out; the loader's include it.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"
#include "platform/linux/libjpeg_decoder.h"
#include "platform/linux/linux_picture_loader.h"

namespace {

// A photo-like picture written row by row: smooth colour fields with
// grain, so the entropy-coded data is about as dense as a camera's.
int Make(const char* path, int width, int height, bool progressive) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  std::uint32_t noise = 12345;
  while (info.next_scanline < info.image_height) {
    const double y = static_cast<double>(info.next_scanline) / height;
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>(noise >> 27) - 16;
      const auto clamp = [](double v) { return static_cast<JSAMPLE>(v < 0 ? 0 : v > 255 ? 255 : v); };
      row[3 * x] = clamp(128 + 100 * std::sin(7 * u + 3 * y) + grain);
      row[3 * x + 1] = clamp(128 + 90 * std::sin(5 * y - 4 * u * u) + grain);
      row[3 * x + 2] = clamp(128 + 80 * std::cos(9 * u * y + 2) + grain);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0 ? 0 : 1;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int Decode(const std::string& decoder, const char* path, int coverWidth, int coverHeight) {
  using namespace glyph;
  std::vector<std::uint8_t> file;
  if (decoder != "loader") {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    file.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  const long before = PeakKilobytes();
  const auto start = std::chrono::steady_clock::now();
  MemorySurface target;
  PictureSize natural;
  bool ok = false;
  std::string reason;
  if (decoder == "loader") {
    const linux_host::LinuxPictureLoader loader;
    const PictureResult result = loader.LoadFile(path, coverWidth, coverHeight, target);
    ok = result.Ok();
    natural = result.natural;
    reason = result.reason;
  } else {
    if (decoder == "libjpeg") {
      ok = linux_host::DecodeJpegWithLibjpeg(file, coverWidth, coverHeight, target, &natural, &reason);
    } else if (decoder == "libjpeg-unlimited") {
      ok = linux_host::DecodeJpegWithLibjpeg(file, coverWidth, coverHeight, target, &natural, &reason,
                                             0);
    } else {
      JpegHeader header;
      ok = ReadJpegHeader(file, &header);
      const int reduction =
          ChooseJpegReduction(header.width, header.height, coverWidth, coverHeight);
      int threads = 1;
      if (decoder == "parallel") {
        threads = std::min(static_cast<int>(std::thread::hardware_concurrency()), 8);
      } else if (decoder.rfind("parallel-", 0) == 0) {
        threads = std::atoi(decoder.c_str() + 9);
      }
      ok =
          ok && (threads > 1 ? DecodeJpegReducedParallel(file, reduction, target, threads)
                             : DecodeJpegReduced(file, reduction, target)) == JpegDecodeStatus::kOk;
      natural = {header.width, header.height};
    }
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << decoder << " " << natural.width << "x" << natural.height << " -> " << target.Width()
            << "x" << target.Height() << (ok ? "" : " FAILED " + reason) << " time_ms " << ms
            << " peak_rss_mb " << PeakKilobytes() / 1024.0 << " start_rss_mb " << before / 1024.0
            << "\n";
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "make" && argc == 6) {
    return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::string(argv[5]) == "progressive");
  }
  if (verb == "decode" && argc == 6) return Decode(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  std::cerr << "usage: linux_jpeg_bench make FILE WIDTH HEIGHT baseline|progressive\n"
               "       linux_jpeg_bench decode libjpeg|libjpeg-unlimited|portable|parallel[-N]|loader FILE COVERWIDTH "
               "COVERHEIGHT\n";
  return 2;
}
