#pragma once
// The window's side of the explore panel: every accepted change becomes the
// window's circuit (the picture follows it, see ModelRepaints); scenario files are opened and saved through the
// desktop's file dialogs; the last session's values and the panel's place are
// remembered between runs. The program itself always starts with the design's
// values: the last session comes back only when the user asks for it.

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include "appmodel/AppModel.h"
#include "model/Circuit.h"

class QWidget;

namespace morvant {

class DesktopServices;
class ExplorePanel;

// QSettings keys.
inline constexpr const char* kLastSessionKey = "explore/lastSession";      // a scenario file's bytes
inline constexpr const char* kPanelPlaceKey = "explore/panelPosition";    // QPoint of the panel's frame

class ExploreSession final : public QObject {
public:
    // Shows the model's circuit in `panel` and follows its signals and the
    // model's changes; a child of the panel, so it ends with it. The model
    // outlives it.
    ExploreSession(ExplorePanel& panel, DesktopServices& desktop, AppModel& model);
    ~ExploreSession() override;

    // A circuit the panel accepted: the model's from now on. Every change of the model's circuit is remembered as the last
    // session, once.
    void takeCircuit(const Circuit& circuit);
    // The panel's buttons.
    void openScenario();
    void saveScenario();
    void restoreLastSession();
    // The panel from the model: the curve labels in its palette, the 解説 for
    // its circuit (computed once per change of it) and the measurement against
    // the circuit at the compared ratio.
    void showWindowState();

    // Remembers where the panel is, for the next time it opens; with the window
    // trace on, logs where its fields and buttons are on screen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followModel(ModelChange change);

    ExplorePanel& panel_;
    DesktopServices& desktop_;
    AppModel& model_;
    AppModel::Subscription subscription_;
};

// The open explore panel of `mainWindow`, if any, shows the window's state
// again (after a measurement was opened or removed, or the palette changed).
void refreshExplorePanel(QObject& mainWindow);

// The file dialogs' filter and the scenario's suffix.
inline constexpr const char* kScenarioFilter = "Scenario (*.json)";

// Reads a scenario file of at most kMaxScenarioBytes (one byte more is read to
// tell a larger one). On failure, nothing is changed and `whyNot` says why in
// Japanese.
bool readScenarioFile(const QString& path, Circuit& circuit, QString& whyNot);

// Where the panel opens: its remembered place, else just right of the main
// window's frame, top edges level.
QPoint explorePanelPlace(const QWidget& mainWindow);

// Its size on opening at that place: as tall as the main window where the
// screen has room below, and narrowed to the room beside the main window
// where the panel still fits there (a laptop's screen).
QSize explorePanelSize(const QWidget& panel, const QWidget& mainWindow, QPoint place);

}  // namespace morvant
