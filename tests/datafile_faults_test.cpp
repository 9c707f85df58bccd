// The data file commands pointed at something that is not a regular file: a
// pipe that nobody reads or writes, a device. "読出し" must come back at once
// with its read-failure message and leave the arrays alone; "保存" into a pipe
// at once with its write-failure message. Neither may wait on the other end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include <QFile>
#include <QTemporaryDir>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/DataFile.h"

namespace morvant::testing {
namespace {

DataArrays markerArrays() {
    DataArrays arrays;
    for (std::size_t i = 0; i < kDataValues; ++i) {
        arrays.first[i] = 1.0 + static_cast<double>(i);
        arrays.second[i] = -1.0 - static_cast<double>(i);
    }
    return arrays;
}

bool sameBits(const DataArrays& a, const DataArrays& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A named pipe "pipe.dat" in `dir` that nobody reads or writes; empty if none
// could be made.
QString makePipe(const QTemporaryDir& dir) {
    if (!dir.isValid()) return {};
    const QString pipe = dir.filePath("pipe.dat");
    return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 ? pipe : QString();
}

TEST_F(ProgramStateTest, OpeningSomethingThatIsNotAFileNeverWaitsOnIt) {
    QTemporaryDir dir;
    const QString pipe = makePipe(dir);
    ASSERT_FALSE(pipe.isEmpty());
    const QByteArray native = QFile::encodeName(pipe);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        FakeDesktopServices desktop;
        desktop.fileAnswers.push_back(path);
        dataArrays = markerArrays();
        auto opening = std::async(std::launch::async, [&] { openDataFile(desktop); });
        if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Stuck opening the pipe: a writer that comes and goes lets the open
            // return and the read see the end, so that the test ends.
            const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            opening.wait();
            FAIL() << "the command waited on the pipe";
        }
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, sjis("ファイル読み込みに失敗しました。"));
        EXPECT_EQ(desktop.messages[0].caption, sjis("確認"));
        EXPECT_TRUE(sameBits(dataArrays, markerArrays()));
    }
}

TEST_F(ProgramStateTest, SavingIntoAPipeNeverWaitsForAReader) {
    QTemporaryDir dir;
    const QString pipe = makePipe(dir);
    ASSERT_FALSE(pipe.isEmpty());
    const QByteArray native = QFile::encodeName(pipe);
    FakeDesktopServices desktop;
    desktop.fileAnswers.push_back(pipe);
    auto saving = std::async(std::launch::async, [&] { saveDataFile(desktop); });
    if (saving.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Stuck opening the pipe: a reader that drains it lets the save end.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        char sink[kDataFileBytes];
        while (saving.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (reader >= 0) (void)!::read(reader, sink, sizeof sink);
        if (reader >= 0) ::close(reader);
        FAIL() << "the command waited for a reader";
    }
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, sjis("ファイル書き込みに失敗しました。"));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace morvant::testing
