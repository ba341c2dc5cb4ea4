// Decoding 800 x 600 BMP pictures of each kind the reader takes: 24 bits, 32 bits with an alpha
// mask, 16 bits 5-6-5, 8 bits with a palette and 4 bits with a palette; beside them their floor,
// a memcpy of a decoded picture's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/BmpReader.h"

namespace halcyra {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bottom-up picture whose pixel bytes count up; masks (compression 3 or 6) or palette entries
// follow the 40-byte header.
std::vector<std::uint8_t> MakeBitmap(int bits, std::uint32_t compression,
                                     const std::vector<std::uint32_t>& tables) {
  const std::size_t stride = (static_cast<std::size_t>(kWidth) * bits + 31) / 32 * 4;
  const auto headers = static_cast<std::uint32_t>(54 + 4 * tables.size());
  std::vector<std::uint8_t> bytes = {'B', 'M'};
  Put32(bytes, headers + static_cast<std::uint32_t>(stride * kHeight));
  Put32(bytes, 0);
  Put32(bytes, headers);
  Put32(bytes, 40);
  Put32(bytes, kWidth);
  Put32(bytes, kHeight);
  bytes.push_back(1);
  bytes.push_back(0);
  bytes.push_back(static_cast<std::uint8_t>(bits));
  bytes.push_back(0);
  Put32(bytes, compression);
  for (int i = 0; i < 5; ++i) Put32(bytes, 0);
  for (std::uint32_t entry : tables) Put32(bytes, entry);
  for (std::size_t i = 0; i < stride * kHeight; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  return bytes;
}

std::vector<std::uint32_t> GreyPalette(int entries) {
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < entries; ++i) palette.push_back(static_cast<std::uint32_t>(i * 0x010101));
  return palette;
}

void BM_DecodeBmp(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> file;
  switch (bits) {
    case 32: file = MakeBitmap(32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}); break;
    case 16: file = MakeBitmap(16, 3, {0xF800, 0x07E0, 0x001F}); break;
    case 8: file = MakeBitmap(8, 0, GreyPalette(256)); break;
    case 4: file = MakeBitmap(4, 0, GreyPalette(16)); break;
    default: file = MakeBitmap(24, 0, {}); break;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    BmpReader reader(file);
    if (!reader.ReadHeader() || !reader.Decode(pixels.data())) {
      state.SkipWithError("the bitmap does not decode");
      return;
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_DecodeBmp)->Arg(24)->Arg(32)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_DecodeBmpFloor(benchmark::State& state) {
  const std::vector<std::uint32_t> source(static_cast<std::size_t>(kWidth) * kHeight, 0xFF102030u);
  std::vector<std::uint32_t> pixels(source.size());
  for (auto _ : state) {
    std::memcpy(pixels.data(), source.data(), pixels.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_DecodeBmpFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halcyra
