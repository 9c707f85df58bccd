// The ".dat" file commands through the scripted desktop: what lands on disk,
// what lands in the arrays, and what the user is told when something fails.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FakeDesktopServices.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "shell/DataFile.h"
#include "text/DoubleChars.h"

namespace morvant::testing {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const QString& path, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    Bytes bytes;
    for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < limit; ++it)
        bytes.push_back(static_cast<unsigned char>(*it));
    return bytes;
}

void writeBytes(const QString& path, const Bytes& bytes) {
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path.toStdString();
}

Bytes patternBytes(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

Bytes asBytes(const std::array<unsigned char, kDataFileBytes>& a) { return Bytes(a.begin(), a.end()); }

// The value at `offset` as the file stores it (little-endian), bytes past the
// end of `bytes` taken as zero.
double storedValue(const Bytes& bytes, std::size_t offset) {
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < 8; ++b)
        if (offset + b < bytes.size()) bits |= std::uint64_t{bytes[offset + b]} << (8 * b);
    return bitCast<double>(bits);
}

std::uint64_t bitsOf(double v) { return bitCast<std::uint64_t>(v); }

// Bit for bit, so NaN payloads and -0.0 count.
bool sameBits(const DataArrays& a, const DataArrays& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every value of the arrays against the first 8016 bytes of a file's contents.
void expectArraysHold(const Bytes& contents) {
    for (std::size_t i = 0; i < kDataValues; ++i) {
        ASSERT_EQ(bitsOf(dataArrays.first[i]), bitsOf(storedValue(contents, i * 8))) << "first[" << i << "]";
        ASSERT_EQ(bitsOf(dataArrays.second[i]), bitsOf(storedValue(contents, kDataArrayBytes + i * 8)))
            << "second[" << i << "]";
    }
}

// Values that no test file decodes to, to see whether the arrays were touched.
DataArrays markerArrays() {
    DataArrays arrays;
    arrays.first.fill(-123.25);
    arrays.second.fill(456.5);
    return arrays;
}

DataArrays distinctiveArrays() {
    DataArrays arrays;
    for (std::size_t i = 0; i < kDataValues; ++i) {
        arrays.first[i] = 1.0 + static_cast<double>(i) / 3.0;
        arrays.second[i] = -static_cast<double>(i) * 1e-300;
    }
    arrays.first[0] = 1.0;
    arrays.first[1] = -0.0;
    arrays.first[2] = std::numeric_limits<double>::infinity();
    arrays.first[3] = std::numeric_limits<double>::denorm_min();
    arrays.second[0] = bitCast<double>(std::uint64_t{0x7ff8'dead'beef'0001});  // NaN with a payload
    arrays.second[500] = -2.0;
    return arrays;
}

bool isCharacterDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

const std::string kReadFailed = sjis("ファイル読み込みに失敗しました。");
const std::string kWriteFailed = sjis("ファイル書き込みに失敗しました。");
const std::string kConfirm = sjis("確認");

class DataFileTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        dataArrays = DataArrays{};
        ASSERT_TRUE(dir.isValid());
    }

    QString pathOf(const QString& name) const { return dir.filePath(name); }

    void open(const QString& path) {
        desktop.fileAnswers.push_back(path);
        openDataFile(desktop);
    }
    void save(const QString& path) {
        desktop.fileAnswers.push_back(path);
        saveDataFile(desktop);
    }

    void expectOnlyMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, text);
        EXPECT_EQ(desktop.messages[0].caption, caption);
        EXPECT_EQ(desktop.messages[0].icon, icon);
    }

    // Everything in the scratch folder, hidden names too: a failed save must not
    // leave a temporary file behind.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }

    QTemporaryDir dir;
    FakeDesktopServices desktop;
};

TEST(DataFileCodec, LayoutIsLittleEndianFirstThenSecond) {
    const DataArrays arrays = distinctiveArrays();
    const auto bytes = encodeDataFile(arrays);
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
    const unsigned char nan[8] = {0x01, 0x00, 0xef, 0xbe, 0xad, 0xde, 0xf8, 0x7f};
    const unsigned char minusTwo[8] = {0, 0, 0, 0, 0, 0, 0, 0xc0};
    EXPECT_EQ(std::memcmp(bytes.data() + 0, one, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 4008, nan, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8008, minusTwo, 8), 0);

    DataArrays decoded = markerArrays();
    decodeDataFile(bytes, decoded);
    EXPECT_TRUE(sameBits(decoded, arrays));
}

TEST(DataFileCodec, PartialLastValueKeepsItsMissingBytesZero) {
    const Bytes bytes = patternBytes(kDataArrayBytes + 3);
    DataArrays decoded = markerArrays();
    decodeDataFile(bytes, decoded);
    const std::uint64_t expected = bytes[4008] | (std::uint64_t{bytes[4009]} << 8) | (std::uint64_t{bytes[4010]} << 16);
    EXPECT_EQ(bitsOf(decoded.second[0]), expected);
    EXPECT_EQ(bitsOf(decoded.second[1]), 0u);
    EXPECT_EQ(bitsOf(decoded.first[500]), bitsOf(storedValue(bytes, 4000)));
}

TEST_F(DataFileTest, SavedFileOpensToTheSameBits) {
    const DataArrays original = distinctiveArrays();
    dataArrays = original;
    save(pathOf("round.dat"));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(readBytes(pathOf("round.dat")), asBytes(encodeDataFile(original)));

    dataArrays = markerArrays();
    open(pathOf("round.dat"));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(sameBits(dataArrays, original));

    ASSERT_EQ(desktop.fileRequests.size(), 2u);
    for (const FileDialogRequest& request : desktop.fileRequests) {
        EXPECT_EQ(request.title, "Select Data File");
        EXPECT_EQ(request.filter, "Data (*.dat);;*.* (*.*)");
        EXPECT_EQ(request.defaultSuffix, "dat");
    }
    EXPECT_TRUE(desktop.fileRequests[0].forSaving);
    EXPECT_FALSE(desktop.fileRequests[1].forSaving);
}

TEST_F(DataFileTest, SavingBeforeAnyOpenWritesZeros) {
    save(pathOf("zeros.dat"));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(readBytes(pathOf("zeros.dat")), Bytes(kDataFileBytes, 0));
}

TEST_F(DataFileTest, SavingOverALongerFileLeavesExactly8016Bytes) {
    writeBytes(pathOf("old.dat"), patternBytes(20000));
    dataArrays = distinctiveArrays();
    save(pathOf("old.dat"));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(readBytes(pathOf("old.dat")), asBytes(encodeDataFile(dataArrays)));
    EXPECT_EQ(entries(), QStringList{"old.dat"});
}

TEST_F(DataFileTest, OpeningFillsAsFarAsTheFileReaches) {
    struct Case {
        const char* name;
        std::size_t size;
    };
    const Case cases[] = {
        {"empty", 0},
        {"one partial value", 3},
        {"short: all of first, 124 values of second", 5000},
        {"exact", kDataFileBytes},
        {"long: bytes past 8016 ignored", 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.messages.clear();
        const Bytes contents = patternBytes(c.size);
        writeBytes(pathOf("in.dat"), contents);
        dataArrays = markerArrays();
        open(pathOf("in.dat"));
        EXPECT_TRUE(desktop.messages.empty());
        expectArraysHold(contents);
        EXPECT_EQ(readBytes(pathOf("in.dat")), contents);  // opening never writes
    }
    // The 5000-byte row spelled out: 992 bytes of `second` are 124 whole values.
    writeBytes(pathOf("in.dat"), patternBytes(5000));
    open(pathOf("in.dat"));
    EXPECT_NE(bitsOf(dataArrays.second[123]), 0u);
    for (std::size_t i = 124; i < kDataValues; ++i) ASSERT_EQ(bitsOf(dataArrays.second[i]), 0u) << i;
}

TEST_F(DataFileTest, FilesNobodyMayWriteStillOpen) {
    // Mode 0444 stops ordinary users; the running test program itself stops the
    // super-user too (opening it for writing fails with "text file busy"), so a
    // reader that asked for write access would fail here whoever runs the tests.
    const QString readOnly = pathOf("readonly.dat");
    writeBytes(readOnly, patternBytes(6000));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString running = QCoreApplication::applicationFilePath();
    for (const QString& path : {readOnly, running}) {
        SCOPED_TRACE(path.toStdString());
        desktop.messages.clear();
        dataArrays = markerArrays();
        open(path);
        EXPECT_TRUE(desktop.messages.empty());
        expectArraysHold(readBytes(path, kDataFileBytes));
    }
}

TEST_F(DataFileTest, UnreadableChoicesKeepTheArraysAndSaySo) {
    writeBytes(pathOf("plain.txt"), patternBytes(100));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));
    const QString cases[] = {
        pathOf("missing.dat"),
        pathOf("folder.dat"),
        pathOf("plain.txt/inside.dat"),  // a regular file where a folder should be
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        desktop.messages.clear();
        dataArrays = markerArrays();
        open(path);
        expectOnlyMessage(kReadFailed, kConfirm, MessageIcon::Error);
        EXPECT_TRUE(sameBits(dataArrays, markerArrays()));
    }
}

TEST_F(DataFileTest, FailedSavesLeaveWhatWasThereAndSaySo) {
    // Root may write anywhere chmod allows nothing, so unwritable places here are
    // ones the kernel refuses to anyone: a folder that is a regular file, and /proc.
    const Bytes plain = patternBytes(100);
    writeBytes(pathOf("plain.txt"), plain);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));
    const QString cases[] = {
        pathOf("plain.txt/inside.dat"),
        QStringLiteral("/proc/morvant-unwritable.dat"),
        pathOf("folder.dat"),  // the name of an existing folder
    };
    dataArrays = distinctiveArrays();
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        desktop.messages.clear();
        save(path);
        expectOnlyMessage(kWriteFailed, kConfirm, MessageIcon::Error);
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    EXPECT_EQ(readBytes(pathOf("plain.txt")), plain);
    EXPECT_TRUE(QFileInfo(pathOf("folder.dat")).isDir());
    EXPECT_EQ(entries(), (QStringList{"folder.dat", "plain.txt"}));
    EXPECT_TRUE(sameBits(dataArrays, distinctiveArrays()));
}

TEST_F(DataFileTest, DiskFullThroughDevFull) {
    // A ".dat" name that is /dev/full: every write fails with "no space". Where
    // the system allows it the name is a private node of that device, so a
    // save that wrongly replaced the node would not harm the real /dev/full.
    const QString path = pathOf("full.dat");
    const QByteArray native = QFile::encodeName(path);
    if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        ASSERT_TRUE(QFile::link("/dev/full", path));
    }
    {
        const int fd = ::open(native.constData(), O_WRONLY);
        ASSERT_GE(fd, 0) << "no usable full device";
        errno = 0;
        EXPECT_EQ(::write(fd, "x", 1), -1);
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }
    save(path);
    expectOnlyMessage(kWriteFailed, kConfirm, MessageIcon::Error);
    EXPECT_TRUE(isCharacterDevice(native.constData()));  // not replaced by a regular file
    EXPECT_TRUE(isCharacterDevice("/dev/full"));
    EXPECT_EQ(entries(), QStringList{"full.dat"});
}

TEST_F(DataFileTest, DiskFillingUpMidWriteKeepsTheOldFile) {
    const Bytes old = patternBytes(kDataFileBytes);
    writeBytes(pathOf("keep.dat"), old);
    dataArrays = distinctiveArrays();
    {
        FileSizeLimit limit(4096);  // the first 4096 bytes go through, the rest fail
        ASSERT_TRUE(limit.active());
        save(pathOf("keep.dat"));
    }
    expectOnlyMessage(kWriteFailed, kConfirm, MessageIcon::Error);
    EXPECT_EQ(readBytes(pathOf("keep.dat")), old);
    EXPECT_EQ(entries(), QStringList{"keep.dat"});
}

TEST_F(DataFileTest, OnlyNamesContainingDotDatAreWritten) {
    struct Case {
        const char* name;  // inside the scratch folder
        bool written;
    };
    const Case cases[] = {
        {"plain", false},
        {"data.txt", false},
        {"DATA.DAT", false},  // the test is case-sensitive
        {"a.dat.txt", true},
        {"sub.dat/plain", true},  // the whole path counts, folders too
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.messages.clear();
        save(pathOf(c.name));
        if (c.written) {
            EXPECT_TRUE(desktop.messages.empty());
            EXPECT_EQ(readBytes(pathOf(c.name)), Bytes(kDataFileBytes, 0));
        } else {
            expectOnlyMessage(sjis("DATファイルではありません"), "File", MessageIcon::None);
            EXPECT_FALSE(QFileInfo::exists(pathOf(c.name)));
        }
    }
}

TEST_F(DataFileTest, CancelledDialogsChangeNothing) {
    writeBytes(pathOf("x.dat"), patternBytes(kDataFileBytes));
    dataArrays = markerArrays();

    openDataFile(desktop);  // empty answer queue: cancelled
    expectOnlyMessage("GetOpenFileName Error", "Open error", MessageIcon::Error);
    EXPECT_TRUE(sameBits(dataArrays, markerArrays()));

    desktop.messages.clear();
    saveDataFile(desktop);
    expectOnlyMessage("GetSaveFileName Error", "Open error", MessageIcon::Error);
    EXPECT_EQ(entries(), QStringList{"x.dat"});
    EXPECT_EQ(readBytes(pathOf("x.dat")), patternBytes(kDataFileBytes));
}

TEST_F(DataFileTest, LongPathsAndJapaneseNamesRoundTrip) {
    // Far beyond the 99 characters the old dialog buffer held.
    QString folder = dir.path();
    for (int level = 0; level < 4; ++level) {
        folder += QStringLiteral("/") + QString(200, QChar(u'a' + level));
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    const QString path = folder + QStringLiteral("/測定データ　第1回.dat");
    ASSERT_GT(path.size(), 800);

    const DataArrays original = distinctiveArrays();
    dataArrays = original;
    save(path);
    dataArrays = DataArrays{};
    open(path);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(sameBits(dataArrays, original));
    EXPECT_EQ(readBytes(path).size(), kDataFileBytes);
}

}  // namespace
}  // namespace morvant::testing
