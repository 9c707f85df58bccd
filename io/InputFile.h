#pragma once
// Reading a file the user named: only a regular file, opened without
// blocking. A named pipe would otherwise hold the program (or freeze the
// window) until some other program wrote to it, a terminal until someone
// typed, a device for ever. A refusal says why in words: no such file, not
// allowed, a loop of symbolic links, a folder or a pipe.

#include <cstddef>
#include <string>

#include "io/Message.h"

namespace morvant {

enum class InputFault {
    None,
    NoName,      // the path is empty
    Missing,     // no such file (or a part of the path is not a folder)
    NotAllowed,  // no permission to read it
    Loop,        // symbolic links that lead round in a circle
    NotRegular,  // a folder, named pipe, socket or device
    ReadFailed,  // opened, but a read failed
};

struct InputBytes {
    std::string bytes;
    InputFault fault = InputFault::None;
    // Why not, as a phrase: "no such file", "ファイルがありません"; empty when read.
    Message why;
    bool ok() const { return fault == InputFault::None; }
};

// The first `maxBytes` bytes of the regular file named by the bytes
// `nativePath` (all of it when it is shorter): the caller asks for one more
// than its limit to see a file that is too large without reading it all.
InputBytes readRegularFile(const std::string& nativePath, std::size_t maxBytes);

}  // namespace morvant
