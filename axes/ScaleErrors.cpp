/*
 * Reports a scale fault: alerts three times, writes the code's message and a key prompt to
 * scaleErrorStream, flushes it, and returns -1.
 */
#include "axes/ScaleErrors.h"

#include <string>

#include "draw/Primitives.h"
#include "text/ShiftJis.h"

namespace morvant {

std::FILE* scaleErrorStream = stdout;

int showScaleError(const DrawContext& dc, int code) {
    // The message table is built once, on the first call.
    static const std::string kMessages[] = {
        toSjis(""),
        toSjis("ゼロまたは負は不可！！"),
        toSjis("スケールオーバー  ！！"),
        toSjis("２分法の変数範囲を変える！！"),
        toSjis("グラフＸ軸スケールの設定不能　！！"),
        toSjis("グラフＹ軸スケールの設定不能　！！"),
    };
    // Any code outside 1..5 uses entry 0.
    const std::string& message = code >= 1 && code <= 5 ? kMessages[code] : kMessages[0];
    for (int i = 0; i < 3; ++i) alertUser(dc);
    std::fprintf(scaleErrorStream, "\n%s\n\n", sjisToUtf8(message).c_str());
    std::fprintf(scaleErrorStream, "Push any key !");
    std::fflush(scaleErrorStream);
    return -1;
}

}  // namespace morvant
