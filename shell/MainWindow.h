#pragma once
// The main window: caption, menu bar from the resource "MENUCONTROL", typed keys,
// and a client area that keeps its picture between paints, so that overlay mode
// piles drawings up as the user asked.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QMainWindow>
#include <QWidget>

#include "appmodel/AppModel.h"
#include "shell/DesktopServices.h"
#include "shell/WindowState.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

namespace morvant {
enum class ExploreCommand;
class ModelRepaints;
struct SpiceWindowCheck;
}

namespace morvant {

// The client area. It owns a persistent image of itself, as large as the
// magnified drawing (or the area, when that is smaller); every paint runs the
// whole drawing pass of `face`'s model into it with the screen mapping.
class PictureWidget final : public QWidget {
public:
    explicit PictureWidget(WindowFace& face, QWidget* parent = nullptr);

    // The next paint redraws all of the picture, erasing it first when `erase`
    // (or an earlier invalidation not yet painted) asks for it.
    void invalidate(bool erase);

    // Device pixels of the screen, tagged with its pixel ratio (1 on a classic
    // screen, where it is exactly the classic picture).
    const QImage& picture() const { return picture_; }
    int passesDrawn() const { return passes_; }
    // True once a pass has drawn the picture and no invalidation waits for its paint.
    bool hasCompleteDrawing() const { return passes_ > 0 && !pendingFull_; }

    // The readout under the mouse (読み取り): painted over the picture, never
    // into it; moving, leaving or switching it off only repaints the widget
    // from the picture, without a pass.
    void setReadoutEnabled(bool on);
    bool readoutEnabled() const { return readoutOn_; }
    // The readout for the mouse at `at` (widget pixels), as a move there shows it.
    void showReadoutAt(const QPoint& at);
    void hideReadout();
    bool readoutVisible() const { return readoutAt_.has_value(); }
    // Hears the readout as the explore panel's table shows it: the frequency
    // [Hz] and its text, and one row per shown curve (ratio in %, gain in dB,
    // phase in degrees); 0, an empty text and no rows when the readout goes away.
    using ReadoutListener =
        std::function<void(double hz, const QString& frequency, const std::vector<QStringList>& rows)>;
    void setReadoutListener(ReadoutListener listener);

    // The part of 回路図 under widget pixel `at`; None off the parts and on
    // every other picture.
    SchematicPart partAt(const QPoint& at) const;
    // Hears a click on a part of 回路図.
    using PartListener = std::function<void(SchematicPart part)>;
    void setPartListener(PartListener listener) { partListener_ = std::move(listener); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void startAfresh();
    QSize deviceSize() const;
    QSize pictureSizeFor(const QSize& keep) const;
    QImage blankPicture(const QSize& pictureSize) const;
    void fitPicture(const QSize& wanted);
    void drawPass(QImage& target);
    void redrawAll();
    void redrawRegion(const QRegion& region);
    void paintReadout(QPainter& painter);
    void updateReadoutOnly();

public:
    // What the widget shows: the picture with the readout over it, as large as
    // the picture and tagged with its pixel ratio.
    QImage shownPicture();

private:

    WindowFace& face_;
    QImage picture_;
    bool pendingFull_ = true;   // an invalidation (or a resize) waits for its paint
    bool pendingErase_ = true;  // ... and asked for erasing
    int passes_ = 0;
    bool readoutOn_ = false;
    std::optional<QPoint> readoutAt_;  // the mouse over the widget while the readout is on
    bool overlayOnly_ = false;         // the next paint repaints the readout, not the picture
    QElapsedTimer readoutMoved_;       // with the window trace on: the mouse move not yet painted
    ReadoutListener readoutListener_;
    PartListener partListener_;
    void tellReadoutListener();
};

class MainWindow final : public QMainWindow {
public:
    MainWindow();
    ~MainWindow() override;

    DesktopServices& desktop() { return *desktop_; }
    PictureWidget& client() { return *client_; }
    // What the window shows, and its own side of showing it (what the last
    // paint and print left). Menu, keys and panel change the model; the
    // window follows its changes.
    AppModel& model() { return model_; }
    WindowFace& face() { return face_; }

    // Outer size trunc(640 m) x trunc(480 m) for the display magnification m, at
    // (0, 0), then shown; returns once the first complete drawing is on the
    // screen (or after a few seconds without a display that paints).
    void showWithFirstDrawing();

    // The language the window starts in (the picture's too), without
    // remembering it; then the 表示言語 / Language menu's choice, remembered for
    // the next start. Menus, open windows and the picture follow at once.
    void startInLanguage(Language language);
    void chooseLanguage(Language language);

    // One inversion of the caption. Cheap: it only asks for the user's
    // attention, once, when the window is not the active one.
    void flashCaption();

    // SPICE照合's one-line verdict in Japanese (agreement, simulator version,
    // time taken, or why it could not run); empty while it is off. The
    // listener hears each new verdict (for the explore panel's status line).
    QString spiceVerdict() const;
    void setSpiceVerdictListener(std::function<void(const QString&)> listener);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The window has no controls to move between: Tab is typed like any other key.
    bool focusNextPrevChild(bool) override { return false; }
    void changeEvent(QEvent* event) override;

    // The 探索 menu's items (see ExploreMenu.h).
    QMenu* exploreMenu() const { return exploreMenu_; }
    QAction* exploreAction(ExploreCommand command) const;
    void exploreCommand(ExploreCommand command, bool checked);

private:
    void buildMenu();
    void buildExploreMenu();
    void buildLanguageMenu();
    void showInModelLanguage();
    // What each 探索 item does; each feature's own file defines its own.
    void openExplorePanel();
    void setReadoutShown(bool on);
    void setAnnotationsShown(bool on);
    void setSpiceMarksShown(bool on);
    void openMeasurement();
    void removeMeasurement();
    void setAccessiblePalette(bool on);
    void savePicture();
    void copyPicture();
    void setLectureMode(bool on);
    // A click on a part of 回路図: the explore panel, opened if need be, with
    // the keyboard in the part's field.
    void focusPartField(SchematicPart part);

    void updateSpiceCheck();
    void takeFinishedSpiceCheck();
    void tellSpiceVerdict();
    // What follows a change of the model once, whoever made it: the last
    // session's values kept, the SPICE check of the new circuit.
    void followModel(ModelChange change);

    void placeAtStart();
    void fitOuterSize();

    AppModel model_;
    WindowFace face_{model_};
    std::unique_ptr<DesktopServices> desktop_;
    std::unique_ptr<ModelRepaints> repaints_;  // the picture follows the model
    QMenu* exploreMenu_ = nullptr;
    QActionGroup* languageActions_ = nullptr;
    PictureWidget* client_ = nullptr;
    bool captionInverted_ = false;
    bool attentionRequested_ = false;
    std::unique_ptr<SpiceWindowCheck> spice_;
    QTimer* spiceTimer_ = nullptr;  // looks for the running check's result
    std::function<void(const QString&)> spiceVerdictListener_;
};

// The window caption, also the program's class name on the platform it came from.
QString mainWindowCaption();

}  // namespace morvant
