// The code's layers, one folder each, include only downward: a lower layer
// never reaches into one above it (the window's code above all).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "TestSupport.h"

namespace morvant {
namespace {

// From the bottom of the stack to the top.
// The modules that read outside input or compute beside the model (scenario,
// measurement, spice, bandwidth) sit just above it: the passes draw with them.
// The text conversions include nothing of the program's and lie lowest: the
// measurement reader reads Shift-JIS files with them. The application model
// (what the user chose, and the commands) lies under every face of the program.
const QStringList kLayers = {"text", "model", "scenario", "measurement", "spice", "bandwidth", "draw",
                             "axes", "graph", "plot",     "pass",        "appmodel", "shell", "app"};

struct Include {
    QString file;    // relative to the source tree
    QString target;  // as written between the quotes
};

std::vector<Include> projectIncludes(const QString& layer) {
    static const QRegularExpression kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re",
                                             QRegularExpression::MultilineOption);
    const QString root = QStringLiteral(MORVANT_SOURCE_DIR) + '/';
    std::vector<Include> found;
    QDirIterator it(root + layer, {"*.h", "*.cpp"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : kInclude.globalMatch(text))
            found.push_back({path.mid(root.size()), m.captured(1)});
    }
    return found;
}

TEST(Layering, IncludesGoOnlyDownward) {
    int checked = 0;
    for (qsizetype rank = 0; rank < kLayers.size(); ++rank) {
        for (const Include& inc : projectIncludes(kLayers[rank])) {
            const QString targetLayer = inc.target.section('/', 0, 0);
            const qsizetype targetRank = kLayers.indexOf(targetLayer);
            if (targetRank < 0) continue;  // same folder or generated ("BuildDate.h")
            ++checked;
            EXPECT_LE(targetRank, rank) << inc.file.toStdString() << " includes " << inc.target.toStdString()
                                        << " from a layer above its own";
        }
    }
    EXPECT_GT(checked, 50);  // the scan found the sources
}

// The application model is held and changed without any face of the program:
// no Qt header in its folder.
TEST(Layering, TheApplicationModelIncludesNoQt) {
    static const QRegularExpression kQtInclude(R"re(^\s*#\s*include\s*<Q)re", QRegularExpression::MultilineOption);
    const QString root = QStringLiteral(MORVANT_SOURCE_DIR) + "/appmodel";
    int files = 0;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        EXPECT_FALSE(kQtInclude.match(QString::fromUtf8(file.readAll())).hasMatch()) << path.toStdString();
    }
    EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace morvant
