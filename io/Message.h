#pragma once
// A message for the user in the program's two languages: English on one line
// for the command line and logs, Japanese for the window. Every refusal and
// failure a reader, the checks or the simulator report carries one.

#include <string>

namespace morvant {

struct Message {
    std::string english;
    std::string japanese;
    bool operator==(const Message&) const = default;
};

}  // namespace morvant
