#pragma once
// The ".dat" data file: two arrays of 501 doubles, stored as a raw dump of
// 8016 bytes (501 little-endian IEEE 754 doubles each, `first` then `second`,
// no header). Users keep these files, so the layout never changes. The bytes
// both ways; the window and the browser page each ask for the file their way.

#include <array>
#include <cstddef>
#include <span>

namespace morvant {

inline constexpr std::size_t kDataValues = 501;                     // values per array
inline constexpr std::size_t kDataArrayBytes = kDataValues * 8;     // 4008
inline constexpr std::size_t kDataFileBytes = 2 * kDataArrayBytes;  // 8016

struct DataArrays {
    std::array<double, kDataValues> first{};   // file offset 0
    std::array<double, kDataValues> second{};  // file offset 4008
};

// Fills `arrays` from the bytes of a data file. A short input fills the arrays
// as far as it reaches, every byte it does not reach being zero (so a partial
// last value keeps its missing high bytes zero); bytes past 8016 are ignored.
void decodeDataFile(std::span<const unsigned char> bytes, DataArrays& arrays);

// The 8016 bytes of a data file, little-endian on any host.
std::array<unsigned char, kDataFileBytes> encodeDataFile(const DataArrays& arrays);

}  // namespace morvant
