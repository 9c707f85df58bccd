/*
 * Converts between a data file's raw bytes and the two arrays through one running index 0..1001
 * that valueAt maps onto `first` or `second`. Decoding gathers each value's eight bytes
 * little-endian into a 64-bit pattern and copies that into the double, and encoding reverses it,
 * so the byte order never depends on the host.
 */
#include "io/DataArrays.h"

#include <cstdint>
#include <cstring>

namespace morvant {
namespace {

// Value i of the file: `first` for 0..500, `second` for 501..1001.
double& valueAt(DataArrays& arrays, std::size_t i) {
    // Example: i = 501 is second[0] and i = 1001 is second[500].
    return i < kDataValues ? arrays.first[i] : arrays.second[i - kDataValues];
}

double valueAt(const DataArrays& arrays, std::size_t i) {
    return i < kDataValues ? arrays.first[i] : arrays.second[i - kDataValues];
}

}  // namespace

void decodeDataFile(std::span<const unsigned char> bytes, DataArrays& arrays) {
    if (bytes.size() > kDataFileBytes) bytes = bytes.first(kDataFileBytes);
    for (std::size_t i = 0; i < 2 * kDataValues; ++i) {
        std::uint64_t bits = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            const std::size_t at = i * 8 + b;
            // A byte past the input's end leaves its bits zero. A 4004-byte input gives value 500
            // (bytes 4000..4007) only its low four bytes.
            if (at < bytes.size()) bits |= std::uint64_t{bytes[at]} << (8 * b);
        }
        // The pattern is copied, not converted, so the double gets exactly the stored bits.
        std::memcpy(&valueAt(arrays, i), &bits, sizeof bits);
    }
}

std::array<unsigned char, kDataFileBytes> encodeDataFile(const DataArrays& arrays) {
    std::array<unsigned char, kDataFileBytes> bytes{};
    for (std::size_t i = 0; i < 2 * kDataValues; ++i) {
        const double value = valueAt(arrays, i);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (std::size_t b = 0; b < 8; ++b) bytes[i * 8 + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    return bytes;
}

}  // namespace morvant
