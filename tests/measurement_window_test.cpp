// The window's measurement through the scripted desktop: opening (cancelled,
// refused, read with notices), the marks in the window's picture, removing,
// the compared curve, and the comparison table the explore panel shows.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "draw/RecordingSurface.h"
#include "curves/Response.h"
#include "shell/MeasurementCommands.h"
#include "shell/ModelRepaints.h"
#include "shell/WindowState.h"
#include "text/ShiftJis.h"

namespace morvant::testing {
namespace {

const QString kSample = QStringLiteral(MORVANT_SOURCE_DIR "/docs/measurement-sample.csv");

class MeasurementWindowTest : public ProgramStateTest {
protected:
    QString write(const char* name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    bool open(const std::optional<QString>& answer) {
        desktop.fileAnswers.push_back(answer);
        return openMeasurement(model(), desktop);
    }
    std::string messageText(size_t i) const { return sjisToUtf8(desktop.messages.at(i).text); }

    QTemporaryDir dir;
    FakeDesktopServices desktop;
    ModelRepaints repaints{model(), desktop};  // as the window follows its model
};

TEST_F(MeasurementWindowTest, OpenRefuseAndRemove) {
    // Cancelled: nothing asked of the window.
    EXPECT_FALSE(open(std::nullopt));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(desktop.invalidations.empty());
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_TRUE(desktop.fileRequests[0].filter.startsWith(QStringLiteral("測定データ (*.csv *.txt *.tsv *.dat)")));
    EXPECT_FALSE(desktop.fileRequests[0].forSaving);

    // Read, with a line it could not read: the marks replace nothing yet, one
    // repaint, the notice once (Shift-JIS in the box), naming the line.
    ASSERT_TRUE(open(write("lab.csv", "f,gain,phase\n1k,30,-170\nhello,5\n2k,29,-175\n")));
    EXPECT_FALSE(model().extras().measured.empty());
    EXPECT_EQ(model().extras().measured.points.size(), 2u);
    EXPECT_EQ(model().extras().measured.nameUtf8, "lab.csv");
    EXPECT_EQ(model().extras().measured.comparedRatio, kDefaultComparedRatio);
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Information);
    EXPECT_NE(messageText(0).find("lab.csv"), std::string::npos) << messageText(0);
    EXPECT_NE(messageText(0).find('3'), std::string::npos) << messageText(0);  // line 3

    // Refused files: an error box with the reason, the loaded one stays. A
    // named pipe nobody writes to is refused at once, never waited on.
    const QString fifo = dir.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString refused[] = {write("empty.csv", ""), write("bin.dat", std::string("\0\1\2\3PNG", 7)),
                               write("words.txt", "nothing\nto read\n"), dir.filePath("missing.csv"), fifo};
    for (const QString& path : refused) {
        desktop.messages.clear();
        desktop.invalidations.clear();
        EXPECT_FALSE(open(path));
        ASSERT_EQ(desktop.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Error);
        EXPECT_NE(messageText(0).find("測定データ"), std::string::npos) << messageText(0);
        EXPECT_EQ(messageText(0).find("\xEF\xBF\xBD"), std::string::npos) << "not Shift-JIS: " << messageText(0);
        EXPECT_TRUE(desktop.invalidations.empty());
        EXPECT_EQ(model().extras().measured.nameUtf8, "lab.csv");
        if (path == fifo) {
            EXPECT_NE(messageText(0).find("名前付きパイプ"), std::string::npos) << messageText(0);
        }
    }

    // The student's curve is kept when another file comes.
    model().setComparedRatio(0.03);
    ASSERT_TRUE(open(kSample));
    EXPECT_EQ(model().extras().measured.comparedRatio, 0.03);

    desktop.invalidations.clear();
    model().removeMeasurement();
    EXPECT_TRUE(model().extras().measured.empty());
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});
    model().removeMeasurement();  // nothing more to take away
    EXPECT_EQ(desktop.invalidations.size(), 1u);
}

// The loaded sample is drawn by the window's own pass, and gone after removing.
TEST_F(MeasurementWindowTest, MarksInTheWindowsPicture) {
    RecordingSurface surface;
    ASSERT_TRUE(open(kSample));
    paintWindow(face(), surface);
    EXPECT_EQ(model().passState().measuredMarksDrawn, 60);  // 30 on the gain plot, 30 on the phase plot
    model().removeMeasurement();
    paintWindow(face(), surface);
    EXPECT_EQ(model().passState().measuredMarksDrawn, 0);
}

TEST_F(MeasurementWindowTest, ComparedRatioAcceptsOnlyRatios) {
    ASSERT_TRUE(open(kSample));
    desktop.invalidations.clear();
    for (double bad : {-0.01, 1.5, std::nan(""), double(INFINITY)}) model().setComparedRatio(bad);
    EXPECT_EQ(model().extras().measured.comparedRatio, kDefaultComparedRatio);
    EXPECT_TRUE(desktop.invalidations.empty());
    model().setComparedRatio(0.0);  // the open-loop curve
    EXPECT_EQ(model().extras().measured.comparedRatio, 0.0);
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});
}

// The panel's table: a row of seven columns a point, the model's values from
// the curves' own response, and the summary's largest difference.
TEST_F(MeasurementWindowTest, ComparisonTableAndSummary) {
    ASSERT_TRUE(open(kSample));
    const Comparison comparison = windowComparison(model());
    const auto rows = comparisonTableRows(comparison);
    ASSERT_EQ(rows.size(), 30u);
    const Circuit circuit = designCircuit();
    const CurveResponse response{circuit.amplifier, deriveAmplifier(circuit.amplifier), 0.01};
    double largest = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u);
        const MeasuredPoint& p = model().extras().measured.points[i];
        const double model = convertResponse(response.at(p.frequencyHz)).gainDb;
        EXPECT_NEAR(std::stod(rows[i][2]), model, 0.005) << i;
        EXPECT_NEAR(std::stod(rows[i][3]), p.gainDb - model, 0.0051) << i;
        largest = std::max(largest, std::fabs(p.gainDb - model));
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "最大 %.2f dB", largest);
    const std::string summary = comparisonSummaryText(comparison);
    EXPECT_NE(summary.find(expected), std::string::npos) << summary;
    EXPECT_NE(summary.find("1.00 %"), std::string::npos) << summary;
    EXPECT_NE(summary.find("30 点"), std::string::npos) << summary;

    // A point without a phase shows a dash there.
    ASSERT_TRUE(open(write("nophase.csv", "1k,30\n")));
    EXPECT_EQ(comparisonTableRows(windowComparison(model()))[0][4], "—");
    EXPECT_EQ(comparisonSummaryText(windowComparison(model())).find("位相"), std::string::npos);
}

}  // namespace
}  // namespace morvant::testing
