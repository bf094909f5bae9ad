// Whole files as bytes, for the tests of the state files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vantiro::test {

using Bytes = std::vector<std::uint8_t>;

/// The file's bytes; empty when it cannot be read.
inline Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes `bytes` as the whole file.
inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& image) {
  return Bytes(image.begin(), image.end());
}

}  // namespace vantiro::test
