// The explore panel's tabs below its buttons: 読み取り, 解説, SPICE照合 and
// 測定との比較, filled by the window; the compared ratio typed in percent.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "scenario/FieldEntry.h"
#include "shell/ExplorePanel.h"
#include "shell/WindowTexts.h"

namespace morvant {

namespace {

// The tabs' titles and the tables' headings, in the tabs' order.
constexpr const char* kTabTitles[] = {"読み取り", "解説", "SPICE照合", "測定との比較"};
// The three readout columns follow the order of each row showReadout gets: feedback ratio, gain,
// phase.
constexpr const char* kReadoutHeadings[] = {"帰還率 [%]", "利得 [dB]", "位相 [°]"};
// Seven columns, one for each string of a comparison row; fillTable recognises this table by that
// column count of 7.
constexpr const char* kComparisonHeadings[] = {"周波数 [Hz]", "測定 [dB]", "モデル [dB]", "差 [dB]",
                                               "測定 [°]",     "モデル [°]", "差 [°]"};

// Each Japanese text is the catalogue key for its own translation, so the lists come out in the
// installed language. N comes from the array itself, so adding a heading needs no count kept
// elsewhere.
template <std::size_t N>
QStringList translated(const char* const (&japanese)[N]) {
    QStringList texts;
    for (const char* text : japanese) texts.append(windowText(kPanelTexts, QString::fromUtf8(text)));
    return texts;
}

// Starts with no rows and as many columns as headings. Cells are read-only, a click selects the
// whole row, and columns widen to fit their text.
QTableWidget* newTable(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setMinimumHeight(120);
    return table;
}

// Every call replaces all items. A row shorter than the table gets empty cells at its end and a
// longer one is cut. For example, {"1", "20"} in the three-column readout gives an empty phase
// cell; an empty vector leaves no rows.
void fillTable(QTableWidget& table, const std::vector<QStringList>& rows) {
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const QString text = c < rows[size_t(r)].size() ? rows[size_t(r)][c] : QString();
            auto* item = new QTableWidgetItem(text);
            // The readout's first column (the ratio) stays left and its numbers go right. The
            // seven-column comparison table right-aligns all of its cells, frequency included.
            if (c > 0 || table.columnCount() == 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table.setItem(r, c, item);
        }
}

QLabel* newText(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // Reachable and copyable by keyboard, as the tables are.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With strong focus, Tab reaches the text just as it reaches the tables.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

// The tabs are added with empty titles, and retitleTabs fills them by position. The addTab order
// must therefore match kTabTitles, and showComparison's index 3 must stay the comparison tab.
void ExplorePanel::buildTabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("explorationTabs"));

    auto* readout = new QWidget(tabs_);
    auto* readoutColumn = new QVBoxLayout(readout);
    readoutFrequency_ = newText(readout, "readoutFrequency");
    readoutTable_ = newTable(readout, translated(kReadoutHeadings));
    readoutTable_->setObjectName(QStringLiteral("readoutTable"));
    readoutColumn->addWidget(readoutFrequency_);
    readoutColumn->addWidget(readoutTable_);
    nearestMeasured_ = newText(readout, "nearestMeasured");
    readoutColumn->addWidget(nearestMeasured_);
    tabs_->addTab(readout, QString());

    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    explanation_ = newText(scroll, "explanation");
    scroll->setWidget(explanation_);
    tabs_->addTab(scroll, QString());

    auto* spice = new QWidget(tabs_);
    auto* spiceColumn = new QVBoxLayout(spice);
    spiceVerdict_ = newText(spice, "spiceVerdict");
    spiceColumn->addWidget(spiceVerdict_);
    spiceColumn->addStretch();
    tabs_->addTab(spice, QString());

    auto* comparison = new QWidget(tabs_);
    auto* comparisonColumn = new QVBoxLayout(comparison);
    auto* ratioRow = new QHBoxLayout;
    auto* ratioLabel = new QLabel(comparison);
    setWindowText(*ratioLabel, kPanelTexts, QStringLiteral("比べる帰還率 [%]"));
    comparedRatio_ = new QLineEdit(comparison);
    comparedRatio_->setObjectName(QStringLiteral("comparedRatio"));
    // The label's shortcut puts the keyboard into the ratio field.
    ratioLabel->setBuddy(comparedRatio_);
    comparedRatioMessage_ = newText(comparison, "comparedRatioMessage");
    // One line of room kept, so that a refusal appearing barely moves the table below.
    comparedRatioMessage_->setMinimumHeight(comparedRatioMessage_->fontMetrics().lineSpacing());
    connect(comparedRatio_, &QLineEdit::editingFinished, this, [this] { commitComparedRatio(); });
    ratioRow->addWidget(ratioLabel);
    ratioRow->addWidget(comparedRatio_);
    comparisonColumn->addLayout(ratioRow);
    comparisonColumn->addWidget(comparedRatioMessage_);
    comparisonTable_ = newTable(comparison, translated(kComparisonHeadings));
    comparisonTable_->setObjectName(QStringLiteral("comparisonTable"));
    comparisonSummary_ = newText(comparison, "comparisonSummary");
    comparisonColumn->addWidget(comparisonTable_);
    comparisonColumn->addWidget(comparisonSummary_);
    tabs_->addTab(comparison, QString());
    retitleTabs();
    // The comparison tab starts empty and disabled until the window supplies a measurement.
    showComparison(false, 0.0, {}, {});
}

// The tabs' titles and headings in the language installed.
void ExplorePanel::retitleTabs() {
    // Called on building and on every language change. Header labels are set again as well, since
    // a table keeps the texts it was given.
    const QStringList titles = translated(kTabTitles);
    for (int i = 0; i < titles.size(); ++i) tabs_->setTabText(i, titles[i]);
    readoutTable_->setHorizontalHeaderLabels(translated(kReadoutHeadings));
    comparisonTable_->setHorizontalHeaderLabels(translated(kComparisonHeadings));
}

void ExplorePanel::showReadout(const QString& frequency, const std::vector<QStringList>& rows) {
    // An empty frequency clears the line instead of showing the prefix with no number.
    readoutFrequency_->setText(frequency.isEmpty() ? QString() : windowText(kPanelTexts, QStringLiteral("周波数 %1")).arg(frequency));
    fillTable(*readoutTable_, rows);
}

QString ExplorePanel::readoutFrequencyShown() const { return readoutFrequency_->text(); }

void ExplorePanel::showNearestMeasured(const QString& text) { nearestMeasured_->setText(text); }
QString ExplorePanel::nearestMeasuredShown() const { return nearestMeasured_->text(); }

void ExplorePanel::showExplanation(const QString& text) { explanation_->setText(text); }
QString ExplorePanel::explanationShown() const { return explanation_->text(); }

void ExplorePanel::showSpiceVerdict(const QString& verdict) { spiceVerdict_->setText(verdict); }
QString ExplorePanel::spiceVerdictShown() const { return spiceVerdict_->text(); }

void ExplorePanel::showComparison(bool loaded, double comparedRatio, const std::vector<QStringList>& rows,
                                  const QString& summary) {
    // Index 3 is the fourth tab added in buildTabs, the comparison.
    tabs_->setTabEnabled(3, loaded);
    fillTable(*comparisonTable_, loaded ? rows : std::vector<QStringList>{});
    comparisonSummary_->setText(loaded ? summary : QString());
    // A message about a ratio typed before belongs to that comparison only.
    comparedRatioMessage_->clear();
    // The fraction is shown in percent with up to six significant digits: 0.01 becomes "1" and
    // 0.125 becomes "12.5". It is kept so that a refused entry can be put back.
    comparedRatioShown_ = loaded ? QString::number(comparedRatio * 100.0, 'g', 6) : QString();
    // Text being typed in the field is not overwritten, although the kept text still changes.
    if (!comparedRatio_->hasFocus()) comparedRatio_->setText(comparedRatioShown_);
}

QString ExplorePanel::comparisonSummaryShown() const { return comparisonSummary_->text(); }

void ExplorePanel::commitComparedRatio() {
    // A refused entry leaves the comparison as it was. An accepted one is only announced: the
    // shown ratio changes once the window answers with showComparison.
    const ComparedRatioEntry entry = readComparedPercent(comparedRatio_->text().toStdString());
    if (entry.refusal) {
        comparedRatioMessage_->setText(QString::fromStdString(windowText(*entry.refusal)));
        comparedRatio_->setText(comparedRatioShown_);  // the ratio compared stays, as in every field
        return;
    }
    comparedRatioMessage_->clear();
    // The ratio goes out as a fraction (0.01 for 1 %), not as the percent typed.
    emit comparedRatioRequested(entry.ratio);
}

}  // namespace morvant
