#pragma once
// Writing a whole file so that a failure (a full disk, a folder that cannot be
// written, a kill half-way) is always reported and never costs the user the
// file that was there before. Every file the program writes is saved this way:
// the data file, the renderer's outputs, printing to a file.

#include <string>
#include <string_view>

namespace morvant {

// True when `path` exists and is neither a regular file nor a folder: a device
// such as /dev/stdout or /dev/full, a pipe, a socket. Such a target is written
// in place, since a finished file renamed over it would replace the device.
bool isSpecialFile(const std::string& nativePath);

// Writes `data` to the file named by the bytes `nativePath` (a name on Linux
// is bytes: one that is not UTF-8 is used as it is). A regular file, new or
// existing, is replaced in one step once every byte is on the disk: the bytes
// go to an unnamed temporary in the same folder and are synced; a new target
// then gets the file linked straight under its name, an existing one has it
// renamed over it from a short name (".morvant-" and six letters, whatever the
// length of the target's name) that exists only for the moment of the swap.
// A writer killed in that moment leaves the short name behind: the next save
// into the folder removes such names that no running writer holds. A
// symbolic link is followed and stays a link;
// the permission bits (and, where allowed, the owner) of an existing file are
// kept; an existing file that may not be written is refused. A special file is
// written in place. False, with `reason` the system's words for the failure
// ("No space left on device"), on any failure; a new file is then never left
// behind. The caller names the path in its message, escaped as outside text.
bool writeFileSafely(const std::string& nativePath, std::string_view data, std::string& reason);

// True when `bytes` is a whole PDF file as Qt's PDF engine writes it: it ends
// with "%%EOF" and the cross-reference table sits where "startxref" says. A
// write that failed part of the way (a full disk) leaves it short or shifted.
bool isCompletePdf(std::string_view bytes);

}  // namespace morvant
