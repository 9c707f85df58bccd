#pragma once
// The languages the pictures are written in. Japanese is the classic program's
// and the default everywhere; English is chosen by the user.

namespace morvant {

enum class Language { Japanese, English };

}  // namespace morvant
