#pragma once
// The ".dat" data file: two arrays of 501 doubles, stored as a raw dump of
// 8016 bytes (501 little-endian IEEE 754 doubles each, `first` then `second`,
// no header). Users keep these files, so the layout never changes.

#include <array>
#include <cstddef>
#include <span>

#include "shell/DesktopServices.h"

namespace morvant {

inline constexpr std::size_t kDataValues = 501;                            // values per array
inline constexpr std::size_t kDataArrayBytes = kDataValues * 8;            // 4008
inline constexpr std::size_t kDataFileBytes = 2 * kDataArrayBytes;         // 8016

struct DataArrays {
    std::array<double, kDataValues> first{};   // file offset 0
    std::array<double, kDataValues> second{};  // file offset 4008
};

// The program's one instance, all zero at start. Nothing draws or computes from
// it: it only travels between the two file commands.
extern DataArrays dataArrays;

// Fills `arrays` from the bytes of a data file. A short input fills the arrays
// as far as it reaches, every byte it does not reach being zero (so a partial
// last value keeps its missing high bytes zero); bytes past 8016 are ignored.
void decodeDataFile(std::span<const unsigned char> bytes, DataArrays& arrays);

// The 8016 bytes of a data file, little-endian on any host.
std::array<unsigned char, kDataFileBytes> encodeDataFile(const DataArrays& arrays);

// The file dialog request both commands use: title "Select Data File", the
// ".dat" filter and the default suffix "dat".
FileDialogRequest prepareFileDialog(bool forSaving);

// "読出し": asks for a file and replaces `dataArrays` with its contents. A
// cancelled dialog, or a file that cannot be opened or read, shows a message and
// leaves the arrays as they were.
void openDataFile(DesktopServices& desktop);

// "保存": asks for a name containing ".dat" and writes `dataArrays` to it. The
// old file is replaced only once all 8016 bytes are written and flushed; on any
// failure it stays as it was and a message says so.
void saveDataFile(DesktopServices& desktop);

}  // namespace morvant
