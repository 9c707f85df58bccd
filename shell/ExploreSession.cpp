/*
 * Connects an explore panel to the shared AppModel and keeps both in step. The constructor
 * subscribes to the model and routes the panel's signals into model updates or scenario file
 * actions; followModel saves each new circuit to QSettings as the last session and refreshes what
 * the panel shows. The free functions read scenario files, work out where the panel opens and how
 * large it is, and redraw an open panel. The session is parented to the panel, and its destructor
 * must run while the model still exists, because it unsubscribes and clears the highlighted part.
 */
#include "shell/ExploreSession.h"

#include <algorithm>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "draw/DrawContext.h"
#include "pass/Schematic.h"
#include "scenario/ScenarioFile.h"
#include "shell/DesktopServices.h"
#include "shell/ExplorePanel.h"
#include "shell/MeasurementCommands.h"
#include "shell/QtFiles.h"
#include "shell/WindowState.h"
#include "shell/WindowTexts.h"
#include "shell/WindowTrace.h"

namespace morvant {
namespace {

// Each curve's colour is looked up in the palette through curveColour(i) and converted from packed
// RGB into the QColor the panel's curve labels use.
std::array<QColor, kCurveCount> curveColours(const Palette& palette) {
    std::array<QColor, kCurveCount> colours;
    for (int i = 0; i < kCurveCount; ++i) colours[size_t(i)] = QColor::fromRgb(QRgb(palette[curveColour(i)]));
    return colours;
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

bool readScenarioFile(const QString& path, Circuit& circuit, QString& whyNot) {
    // Reading one byte past the limit lets an oversized file be told apart from one that is
    // exactly at the limit. A read failure and a parse failure each produce their own message.
    const InputBytes input = readRegularFile(path, kMaxScenarioBytes + 1);
    if (!input.ok()) {
        whyNot = windowText(kPanelTexts,
                            QStringLiteral("%1 を開けません（%2）。読める JSON のシナリオファイルを選んでください。"))
                     .arg(fileNameOf(path), QString::fromStdString(windowText(input.why)));
        return false;
    }
    const ScenarioRead read = readScenario(input.bytes);
    if (!read.ok) {
        whyNot = QStringLiteral("%1: %2").arg(fileNameOf(path), QString::fromStdString(windowText(read.error)));
        return false;
    }
    circuit = read.circuit;
    return true;
}

QPoint explorePanelPlace(const QWidget& mainWindow) {
    const QVariant remembered = QSettings().value(kPanelPlaceKey);
    // A remembered place is used only when a point 20 px inside its top-left corner lies on some
    // screen. A place saved on a monitor that is no longer attached therefore falls back to the
    // spot beside the main window.
    if (remembered.canConvert<QPoint>() && remembered.isValid()) {
        const QPoint place = remembered.toPoint();
        if (QGuiApplication::screenAt(place + QPoint(20, 20)) != nullptr) return place;
    }
    const QRect frame = mainWindow.frameGeometry();
    // QRect::right() is left + width - 1, so right() + 1 is the first column past the main
    // window's frame.
    return {frame.right() + 1, frame.top()};
}

QSize explorePanelSize(const QWidget& panel, const QWidget& mainWindow, QPoint place) {
    const QScreen* screen = mainWindow.screen();
    const QSize wanted = panel.sizeHint();
    if (screen == nullptr) return wanted;
    const QRect room = screen->availableGeometry();
    const QRect frame = mainWindow.frameGeometry();
    // The panel's frame is not known before it is shown; the main window's
    // is a fair guess.
    const int frameWidth = frame.width() - mainWindow.width();
    // The room to the right of the main window, less that decoration. With room.right() 1919,
    // frame.right() 1279 and frameWidth 16, beside is 624.
    const int beside = room.right() - frame.right() - frameWidth;
    // The width is narrowed only when the panel's minimum width still fits beside the main window.
    // Otherwise the panel keeps its wanted width and may reach past the screen edge.
    const int width = beside >= panel.minimumSizeHint().width() ? std::min(wanted.width(), beside) : wanted.width();
    // The rows from `place` down to the screen bottom, less the caption and frame height. For
    // example, bottom 1079, place.y 0 and 40 of decoration give 1040.
    const int below = room.bottom() + 1 - place.y() - (frame.height() - mainWindow.height());
    // The height is the main window's height, capped by the room below, but never less than the
    // panel's minimum height.
    return {width, std::max(panel.minimumSizeHint().height(), std::min(mainWindow.height(), below))};
}

ExploreSession::ExploreSession(ExplorePanel& panel, DesktopServices& desktop, AppModel& model)
    : QObject(&panel),
      panel_(panel),
      desktop_(desktop),
      model_(model),
      subscription_(model.subscribe([this](ModelChange change) { followModel(change); })) {
    panel_.showCircuit(model_.circuit());
    connect(&panel_, &ExplorePanel::circuitChanged, this, [this](const Circuit& c) { takeCircuit(c); });
    connect(&panel_, &ExplorePanel::openScenarioRequested, this, [this] { openScenario(); });
    connect(&panel_, &ExplorePanel::saveScenarioRequested, this, [this] { saveScenario(); });
    connect(&panel_, &ExplorePanel::lastSessionRequested, this, [this] { restoreLastSession(); });
    connect(&panel_, &ExplorePanel::comparedRatioRequested, this, [this](double beta) {
        // A refused or unchanged ratio changes nothing: the panel shows the ratio kept.
        if (!model_.setComparedRatio(beta)) showWindowState();
    });
    // The field being edited lights its part on 回路図.
    connect(&panel_, &ExplorePanel::fieldFocused, this, [this](const QString& key) {
        model_.setHighlightedPart(schematicPartOfField(key.toStdString()));
    });
    // A field that already had focus before fieldFocused was connected would otherwise light
    // nothing.
    model_.setHighlightedPart(schematicPartOfField(panel_.focusedField().toStdString()));
    // The filter sees the panel's own move, show and hide events (see eventFilter).
    panel_.installEventFilter(this);
    showWindowState();
}

// Without the panel no field is edited.
ExploreSession::~ExploreSession() {
    // Unsubscribing first means followModel cannot run after the session is gone.
    model_.unsubscribe(subscription_);
    model_.setHighlightedPart(SchematicPart::None);
}

// The panel shows what changed, however it changed; a new circuit is the
// last session's from now on.
void ExploreSession::followModel(ModelChange change) {
    if (change == ModelChange::Circuit) {
        // The whole circuit is stored in scenario format, so restoreLastSession parses it with the
        // same reader that scenario files use.
        QSettings().setValue(kLastSessionKey, QByteArray::fromStdString(writeScenario(model_.circuit())));
        // Changed elsewhere (another face of the model): the fields show it.
        if (panel_.circuit() != model_.circuit()) panel_.showCircuit(model_.circuit());
    }
    if (change == ModelChange::Circuit || change == ModelChange::Measurement || change == ModelChange::Palette ||
        change == ModelChange::Language)
        showWindowState();
    // The 解説 has the square wave's paragraph while its analysis is shown.
    if (change == ModelChange::Analysis) panel_.showExplanation(QString::fromStdString(model_.explanation()));
}

namespace {

std::vector<QStringList> qtRows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        QStringList cells;
        for (const std::string& cell : row) cells << QString::fromStdString(cell);
        out.push_back(cells);
    }
    return out;
}

}  // namespace

void ExploreSession::showWindowState() {
    panel_.setCurveColours(curveColours(model_.palette()));
    panel_.showExplanation(QString::fromStdString(model_.explanation()));
    const double compared = model_.extras().measured.comparedRatio;
    // Without a measurement, the comparison is shown as off, with no rows or summary, but it still
    // receives the kept ratio.
    if (model_.extras().measured.empty()) {
        panel_.showComparison(false, compared, {}, {});
        return;
    }
    const Comparison comparison = windowComparison(model_);
    panel_.showComparison(true, compared, qtRows(comparisonTableRows(comparison)),
                          QString::fromStdString(comparisonSummaryText(comparison, model_.language())));
}

void refreshExplorePanel(QObject& mainWindow) {
    // Only a direct child is searched for, matching openExplorePanel, which parents the panel to
    // the main window.
    auto* panel = mainWindow.findChild<ExplorePanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panel == nullptr) return;
    for (QObject* child : panel->children())
        if (auto* session = dynamic_cast<ExploreSession*>(child)) session->showWindowState();
}

void ExploreSession::takeCircuit(const Circuit& circuit) {
    // model_.setCircuit notifies followModel, which stores this circuit as the last session.
    traceExploreChange();
    model_.setCircuit(circuit);  // the picture follows, as a redraw would draw it
}

void ExploreSession::openScenario() {
    const std::optional<QString> path =
        desktop_.openFileName({windowText(kWindowTexts, QStringLiteral("シナリオを開く")), kScenarioFilter, QStringLiteral("json"), false});
    if (!path) return;
    Circuit circuit;
    QString whyNot;
    // On failure the status line gives the reason, and the panel's circuit is left as it was.
    if (!readScenarioFile(*path, circuit, whyNot)) {
        panel_.showStatus(whyNot);
        return;
    }
    panel_.showStatus(windowText(kPanelTexts, QStringLiteral("%1 を開きました。")).arg(fileNameOf(*path)));
    panel_.adoptCircuit(circuit);
}

void ExploreSession::saveScenario() {
    const std::optional<QString> path =
        desktop_.saveFileName({windowText(kWindowTexts, QStringLiteral("シナリオを保存")), kScenarioFilter, QStringLiteral("json"), true});
    if (!path) return;
    std::string error;
    // The panel's circuit, not the model's, is what gets written. On failure the status line shows
    // the error text from writeFileSafely.
    if (!writeFileSafely(*path, QByteArray::fromStdString(writeScenario(panel_.circuit())), error)) {
        panel_.showStatus(windowText(kPanelTexts, QStringLiteral("保存できませんでした: %1")).arg(QString::fromStdString(error)));
        return;
    }
    panel_.showStatus(windowText(kPanelTexts, QStringLiteral("%1 に保存しました。")).arg(fileNameOf(*path)));
}

void ExploreSession::restoreLastSession() {
    const QByteArray bytes = QSettings().value(kLastSessionKey).toByteArray();
    // Empty bytes skip parsing. A stored value that no longer parses gets the same message as no
    // stored value at all.
    const ScenarioRead read = bytes.isEmpty() ? ScenarioRead{} : readScenario(bytes.toStdString());
    if (!read.ok) {
        panel_.showStatus(windowText(kPanelTexts, QStringLiteral("前回の値はありません。")));
        return;
    }
    panel_.showStatus(windowText(kPanelTexts, QStringLiteral("前回の値に戻しました。")));
    panel_.adoptCircuit(read.circuit);
}

bool ExploreSession::eventFilter(QObject* watched, QEvent* event) {
    // The filter returns false for every event, so the panel still receives each one.
    if (watched != &panel_) return false;
    const QEvent::Type type = event->type();
    // A Hide arrives while the panel is still visible, so the place just before closing is saved;
    // moves of a hidden panel are not stored.
    if ((type == QEvent::Move || type == QEvent::Hide) && panel_.isVisible())
        QSettings().setValue(kPanelPlaceKey, panel_.frameGeometry().topLeft());
    if ((type == QEvent::Move || type == QEvent::Show) && windowTraceEnabled()) {
        // Each named widget that is found has its position traced; a name with no widget is
        // skipped.
        for (const char* name : {"couplingCapacitance", "resetToDesign"})
            if (const auto* widget = panel_.findChild<QWidget*>(QLatin1String(name))) traceWidget(name, *widget);
    }
    return false;
}

}  // namespace morvant
