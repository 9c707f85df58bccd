// The ".dat" reader with any bytes and any length: the decoder directly, then
// the whole "読出し" command on a file holding the bytes, then "保存" of what was
// read. Properties: the arrays hold exactly the file's first 8016 bytes (zeros
// past its end), and saving writes them back byte for byte.
//
// Run with -max_len above 8016 (scripts/fuzz does) so that longer files come up.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "FuzzCheck.h"
#include "FuzzDesktop.h"
#include "shell/DataFile.h"

using namespace morvant;

namespace {

// A private folder for the whole run, removed when the fuzzer exits.
const QString& scratchFolder() {
    static const QString folder = [] {
        char pattern[] = "/tmp/morvant-fuzz-datafile-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        static std::string path = made;
        std::atexit([] { QDir(QString::fromStdString(path)).removeRecursively(); });
        return QString::fromStdString(path);
    }();
    return folder;
}

bool sameBytes(const DataArrays& a, const DataArrays& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The decoder: the first 8016 bytes, zero past the end of the input.
    DataArrays decoded;
    std::memset(&decoded, 0xA5, sizeof decoded);  // every value must be overwritten
    decodeDataFile(std::span(data, size), decoded);
    const auto encoded = encodeDataFile(decoded);
    const std::size_t kept = size < kDataFileBytes ? size : kDataFileBytes;
    FUZZ_CHECK(std::memcmp(encoded.data(), data, kept) == 0);
    for (std::size_t i = kept; i < kDataFileBytes; ++i) FUZZ_CHECK(encoded[i] == 0);

    // The commands on a real file.
    const QString path = scratchFolder() + "/input.dat";
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                   static_cast<qint64>(size));
    }
    std::memset(&dataArrays, 0x5A, sizeof dataArrays);
    fuzz::FuzzDesktop desktop;
    desktop.fileAnswer = path;
    openDataFile(desktop);
    FUZZ_CHECK(desktop.messages.empty());
    FUZZ_CHECK(sameBytes(dataArrays, decoded));

    const QString saved = scratchFolder() + "/saved.dat";
    desktop.fileAnswer = saved;
    saveDataFile(desktop);
    FUZZ_CHECK(desktop.messages.empty());
    QFile written(saved);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    FUZZ_CHECK(bytes.size() == static_cast<qsizetype>(kDataFileBytes));
    FUZZ_CHECK(std::memcmp(bytes.constData(), encoded.data(), kDataFileBytes) == 0);
    return 0;
}
