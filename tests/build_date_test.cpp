// The build date the graphs show, from SOURCE_DATE_EPOCH: taken from 0 to the
// last second of year 9999, refused at configure time beyond (CMake itself
// would give no date, drawn as "    -00-00", or a five-digit year).
#include <gtest/gtest.h>

#include <QProcess>

namespace {

TEST(BuildDate, SourceDateEpochInRangeGivesTheDateAndOutOfRangeIsRefused) {
    struct Case {
        const char* epoch;
        const char* date;  // null: refused
    };
    const Case cases[] = {
        {"0", "Jan  1 1970"},
        {"941241600", "Oct 30 1999"},
        {"253402300799", "Dec 31 9999"},
        {"-1", nullptr},                    // CMake: no date at all
        {"253402300800", nullptr},          // CMake: Jan 01 10000
        {"99999999999999999999", nullptr},  // beyond 64 bits
        {"1e3", nullptr},
        {" 5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SOURCE_DATE_EPOCH", c.epoch);
        QProcess cmake;
        cmake.setProcessEnvironment(env);
        cmake.start(MORVANT_CMAKE_COMMAND, {"-P", MORVANT_SOURCE_DIR "/cmake/BuildDate.cmake"});
        ASSERT_TRUE(cmake.waitForFinished(60000));
        const QString raw = QString::fromUtf8(cmake.readAllStandardError());
        const QString err = raw.simplified();
        if (c.date != nullptr) {
            EXPECT_EQ(cmake.exitCode(), 0) << err.toStdString();
            EXPECT_EQ(raw.trimmed(), QString(c.date));  // the blank before a one-digit day too
        } else {
            EXPECT_NE(cmake.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(err.contains("SOURCE_DATE_EPOCH must be a whole number of seconds from 0")) << err.toStdString();
        }
    }
}

}  // namespace
