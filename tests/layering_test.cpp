// The code's layers, one folder each, include only downward: a lower layer
// never reaches into one above it (the window's code above all).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "TestSupport.h"

namespace morvant {
namespace {

// From the bottom of the stack to the top.
// The modules that read outside input or compute beside the model (scenario,
// measurement, spice, bandwidth) sit just above it: the passes draw with them.
// The text conversions and the escaper of outside text lie lowest: every
// reader and both programs use them.
// The Qt backends of the drawing surface sit beside the faces that use them
// (the window and the renderer), above everything that draws through the
// surface interface alone. The application model (what the user chose, and
// the commands) lies under every face of the program. The browser page's face
// sits just above it, below everything Qt: it builds without Qt.
const QStringList kLayers = {"io",     "text",  "model",    "scenario", "measurement", "spice",
                             "teaching", "draw", "axes",   "graph",    "curves",      "pass",
                             "appmodel", "web",  "qtdraw", "shell",    "app"};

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

// A new folder of the program's code takes its place among the layers (else
// its includes would go unchecked); only the programs that drive the code from
// outside (tests, benchmarks, fuzz targets) stand apart.
TEST(Layering, EverySourceFolderHasItsLayer) {
    const QStringList outside = {"tests", "bench", "fuzz", "build"};
    const QDir root(QStringLiteral(MORVANT_SOURCE_DIR));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (outside.contains(folder)) continue;
        const bool hasCode = !QDir(root.filePath(folder)).entryList({"*.h", "*.cpp"}, QDir::Files).isEmpty();
        EXPECT_TRUE(!hasCode || kLayers.contains(folder)) << folder.toStdString() << "/ holds code but has no layer";
    }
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
