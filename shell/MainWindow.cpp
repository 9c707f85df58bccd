#include "shell/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QThread>
#include <QWindow>
#include <cmath>

#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "text/ShiftJis.h"
#include "shell/Commands.h"
#include "shell/ExploreMenu.h"
#include "shell/ExplorePanel.h"
#include "shell/ModelRepaints.h"
#include "shell/QtDesktopServices.h"
#include "shell/QtTranslations.h"
#include "shell/Resources.h"
#include "shell/SpiceWindow.h"
#include "shell/WindowLanguage.h"
#include "shell/WindowTexts.h"
#include "shell/WindowTrace.h"

namespace morvant {

namespace {

constexpr QRgb kBackground = 0xffffffff;  // the stock white brush of the window class
constexpr int kStartupWaitMs = 5000;

// Runs the event loop until `done` holds or the time is up; start-up uses it
// before the program's own loop begins.
template <typename Condition>
void processEventsUntil(Condition done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!done()) QThread::msleep(2);
    }
}

}  // namespace

QString mainWindowCaption() {
    return windowText(kWindowTexts, QStringLiteral("電子回路解析（Ｍｏｒｖａｎｔ）"));
}

// ---------------------------------------------------------------------------

PictureWidget::PictureWidget(WindowFace& face, QWidget* parent) : QWidget(parent), face_(face) {
    // The picture covers every pixel; Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PictureWidget::invalidate(bool erase) {
    pendingFull_ = true;
    pendingErase_ = pendingErase_ || erase;
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QElapsedTimer painting;
    if (readoutMoved_.isValid()) painting.start();
    // Moved to a screen of another pixel ratio: the picture is redrawn at the
    // new resolution, never shown magnified or shrunk.
    if (picture_.devicePixelRatio() != devicePixelRatio()) startAfresh();
    if (pendingFull_) redrawAll();
    else if (!overlayOnly_) redrawRegion(event->region());
    overlayOnly_ = false;
    QPainter painter(this);
    const qreal ratio = picture_.devicePixelRatio();
    // Beyond the picture nothing was ever drawn: the window's white. The
    // picture covers the window pixels it fills entirely; a partly covered
    // one (a fractional ratio) is whitened first, then gets the picture's part.
    const QRect covered(0, 0, static_cast<int>(picture_.width() / ratio), static_cast<int>(picture_.height() / ratio));
    for (const QRect& blank : QRegion(event->rect()).subtracted(QRegion(covered)))
        painter.fillRect(blank, QColor::fromRgb(kBackground));
    if (ratio == 1.0) {
        const QRect drawn = event->rect() & picture_.rect();
        painter.drawImage(drawn.topLeft(), picture_, drawn);
    } else {
        // Tagged with the ratio, the picture lands one of its pixels on one
        // device pixel of the window.
        painter.setClipRegion(event->region());
        painter.drawImage(QPointF(0, 0), picture_);
    }
    if (readoutAt_) paintReadout(painter);
    if (readoutMoved_.isValid()) {
        // From the move to its painted frame, and of that the paint itself.
        traceReadout(QString("frame us=%1 paint-us=%2")
                         .arg(readoutMoved_.nsecsElapsed() / 1000)
                         .arg(painting.nsecsElapsed() / 1000));
        readoutMoved_.invalidate();
    }
}

void PictureWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size shows a new picture: erased, then drawn completely.
    startAfresh();
}

void PictureWidget::startAfresh() {
    picture_ = blankPicture(pictureSizeFor(QSize()));
    pendingFull_ = true;
    pendingErase_ = true;
}

// The widget's size in device pixels: every pixel of the screen it covers.
QSize PictureWidget::deviceSize() const {
    const qreal ratio = devicePixelRatio();
    return QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
}

// The pass draws only within the magnified drawing, trunc(640 m r) x
// trunc(480 m r) device pixels at the screen's pixel ratio r, whatever the size
// of the window: the picture covers that part of the client area (and what
// earlier drawings not yet erased covered), so a huge window costs no more
// memory than the drawing. It is never smaller than the drawing at the
// start-up magnification: switching between the keys' sizes then never
// reallocates it, and near magnification 0, where the pass draws frame and
// axes one pixel a unit, it still holds them. Sizes are in device pixels.
QSize PictureWidget::pictureSizeFor(const QSize& keep) const {
    const double startup = PassChoices{}.displayMagnification;
    const double m = face_.model.choices().displayMagnification;
    const QSize drawing = canvasSize((m > startup ? m : startup) * devicePixelRatio()).expandedTo(keep);
    return drawing.boundedTo(deviceSize());
}

// A white picture of `pictureSize` device pixels, tagged with the screen's
// pixel ratio and the resolution its pixels have on that screen.
QImage PictureWidget::blankPicture(const QSize& pictureSize) const {
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(kBackground);
    const qreal ratio = devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(logicalDpiX() * ratio / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() * ratio / 0.0254));
    return image;
}

// Gives the picture the size `wanted`, keeping its pixels where both sizes
// overlap; new parts are white.
void PictureWidget::fitPicture(const QSize& wanted) {
    if (wanted == picture_.size()) return;
    QImage resized = blankPicture(wanted);
    QPainter(&resized).drawImage(0, 0, picture_);
    picture_ = resized;
}

// The pass draws on the picture's pixels through an untagged view of them:
// one unit of the surface is one device pixel (a painter on the tagged picture
// would scale everything by the ratio again), and the surface reports the
// screen's logical resolution, as at ratio 1, for the fonts and print scale.
void PictureWidget::drawPass(QImage& target) {
    if (target.isNull()) return;
    QImage device(target.bits(), target.width(), target.height(), target.bytesPerLine(), target.format());
    device.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    device.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&device);
    QtSurface surface(painter);
    paintWindow(face_, surface, target.devicePixelRatio());
    ++passes_;
    const AppModel& model = face_.model;
    if (!model.extras().spiceMarks.empty()) traceSpiceMarks(model.passState().spiceMarksDrawn);
}

void PictureWidget::redrawAll() {
    const bool erase = pendingErase_;
    // An erased picture takes the size of the new drawing; one drawn over keeps
    // what it shows.
    if (erase) {
        picture_.fill(kBackground);
        face_.model.pictureErased();
    }
    fitPicture(pictureSizeFor(erase ? QSize() : picture_.size()));
    pendingFull_ = false;
    pendingErase_ = false;
    drawPass(picture_);
    tracePaint("full", erase, picture_, face_.model.choices());
    tracePictureResolution(picture_);
    const AppModel& model = face_.model;
    if (!model.extras().measured.empty()) traceMeasuredMarks(model.passState().measuredMarksDrawn);
}

// A part Qt itself asks for, not a command: the first show, a lost backing
// store. Uncovering the window is not one of them: Qt keeps the window's
// pixels and puts them back, overlay piles included. That part is erased and
// gets the whole pass, so it never shows pixels of an older drawing the rest
// of the window no longer has; the rest keeps what it had.
void PictureWidget::redrawRegion(const QRegion& region) {
    fitPicture(pictureSizeFor(picture_.size()));
    QImage fresh = blankPicture(picture_.size());
    drawPass(fresh);
    QPainter painter(&picture_);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, fresh);
    painter.end();
    tracePaint("region", true, picture_, face_.model.choices());
    tracePictureResolution(picture_);
}

// ---------------------------------------------------------------------------

MainWindow::MainWindow()
    : desktop_(std::make_unique<QtDesktopServices>(*this)), spice_(std::make_unique<SpiceWindowCheck>()) {
    setWindowTitle(mainWindowCaption());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::StrongFocus);
    client_ = new PictureWidget(face_, this);
    client_->setPartListener([this](SchematicPart part) { focusPartField(part); });
    setCentralWidget(client_);
    buildMenu();
    face_.window = desktop_.get();
    model_.subscribe([this](ModelChange change) { followModel(change); });
    repaints_ = std::make_unique<ModelRepaints>(model_, *desktop_);
}

// The explore panel's session listens to the model: it goes before the model does.
MainWindow::~MainWindow() { delete findChild<ExplorePanel*>(QString(), Qt::FindDirectChildrenOnly); }

void MainWindow::followModel(ModelChange change) {
    // A circuit changed by anyone (the explore panel, a scenario): the check
    // follows it at once, once, not at every paint.
    if (change == ModelChange::Circuit && spice_->on) updateSpiceCheck();
    if (change == ModelChange::Language) showInModelLanguage();
}

void MainWindow::startInLanguage(Language language) {
    if (model_.language() == language) showInModelLanguage();
    else model_.setLanguage(language);
}

void MainWindow::chooseLanguage(Language language) {
    rememberLanguage(language);
    model_.setLanguage(language);
}

// Swapping the catalogues posts every window a LanguageChange (see
// changeEvent); they are delivered here, so that the menu item's choice shows
// before it returns.
void MainWindow::showInModelLanguage() {
    installLanguage(*QCoreApplication::instance(), model_.language());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (QAction* action : languageActions_->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(model_.language()));
}

void MainWindow::buildMenu() {
    for (const MenuPopupResource& popup : loadMenuResource("MenuControl")) {
        QMenu* menu = menuBar()->addMenu(QString());
        setWindowText(*menu->menuAction(), kMenuTexts, popup.caption);
        traceMenuWhenShown(*menu);
        for (const MenuItemResource& item : popup.items) {
            QAction* action = menu->addAction(QString());
            setWindowText(*action, kMenuTexts, item.caption);
            action->setData(item.commandId);
            const int id = item.commandId;
            connect(action, &QAction::triggered, this, [this, id] {
                traceCommand(id);
                handleCommand(face_, id, *desktop_);
            });
        }
    }
    buildExploreMenu();
}

void MainWindow::buildExploreMenu() {
    exploreMenu_ = menuBar()->addMenu(QString());
    setWindowText(*exploreMenu_->menuAction(), kMenuTexts, QString::fromUtf8(kExploreMenuTitle));
    traceMenuWhenShown(*exploreMenu_);
    for (const ExploreItem& item : exploreItems()) {
        QAction* action = exploreMenu_->addAction(QString());
        setWindowText(*action, kMenuTexts, QString::fromUtf8(item.captionUtf8));
        action->setCheckable(item.checkable);
        action->setData(static_cast<int>(item.command));
        // The menu shows the key; the window's keyPressEvent takes it, beside
        // the classic keys, wherever the focus is in the window.
        if (item.command == ExploreCommand::CopyPicture) {
            action->setShortcut(QKeySequence::Copy);
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        const ExploreCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command](bool checked) {
            traceCommand(static_cast<int>(command));
            exploreCommand(command, checked);
        });
    }
    buildLanguageMenu();
}

// The last item of 探索. In Japanese its title says "Language" too, so that
// a reader who does not read Japanese finds the way out.
void MainWindow::buildLanguageMenu() {
    QMenu* languages = exploreMenu_->addMenu(QString());
    setWindowText(*languages->menuAction(), kMenuTexts, QString::fromUtf8(kLanguageMenuTitle));
    languageActions_ = new QActionGroup(languages);
    for (const LanguageItem& item : kLanguageItems) {
        QAction* action = languages->addAction(QString());
        setWindowText(*action, kMenuTexts, QString::fromUtf8(item.captionUtf8));
        action->setCheckable(true);
        action->setChecked(item.language == model_.language());
        action->setData(static_cast<int>(item.language));
        languageActions_->addAction(action);
        const Language language = item.language;
        connect(action, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
}

QAction* MainWindow::exploreAction(ExploreCommand command) const {
    for (QAction* action : exploreMenu_->actions())
        if (action->data().toInt() == static_cast<int>(command)) return action;
    return nullptr;
}

void MainWindow::exploreCommand(ExploreCommand command, bool checked) {
    switch (command) {
        case ExploreCommand::Panel: openExplorePanel(); break;
        case ExploreCommand::Readout: setReadoutShown(checked); break;
        case ExploreCommand::Annotations: setAnnotationsShown(checked); break;
        case ExploreCommand::SpiceCheck: setSpiceMarksShown(checked); break;
        case ExploreCommand::OpenMeasurement: openMeasurement(); break;
        case ExploreCommand::RemoveMeasurement: removeMeasurement(); break;
        case ExploreCommand::AccessiblePalette: setAccessiblePalette(checked); break;
        // Against time, or a diagram: never piled over a picture of frequency.
        case ExploreCommand::SquareWave:
            model_.setAnalysis(Analysis::SquareWave);
            desktop_->invalidate(true);
            break;
        case ExploreCommand::Schematic:
            model_.setAnalysis(Analysis::Schematic);
            desktop_->invalidate(true);
            break;
        // An analysis like those of 解析, chosen and repainted as they are.
        case ExploreCommand::PoleZero: handleCommand(face_, static_cast<int>(command), *desktop_); break;
        // Part of the picture, as 注釈 is: drawn again, erased, when they come or go (see ModelRepaints).
        case ExploreCommand::Asymptotes: model_.setAsymptotesShown(checked); break;
        case ExploreCommand::SavePicture: savePicture(); break;
        case ExploreCommand::CopyPicture: copyPicture(); break;
        case ExploreCommand::Lecture: setLectureMode(checked); break;
    }
}


void MainWindow::placeAtStart() {
    const PassChoices& ds = model_.choices();
    const int outerWidth = static_cast<int>(kLogicalWidth * ds.displayMagnification);
    const int outerHeight = static_cast<int>(kLogicalHeight * ds.displayMagnification);
    resize(outerWidth, outerHeight);
    move(0, 0);
}

// The size asked for is the outer one, frame and caption included; Qt sizes
// the inside, so take off what the window manager added once it is known.
void MainWindow::fitOuterSize() {
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    if (frameExtra.width() <= 0 && frameExtra.height() <= 0) return;
    const QSize inner = size() - frameExtra;
    resize(inner);
    move(0, 0);
}

void MainWindow::showWithFirstDrawing() {
    placeAtStart();
    // The client area waits for its final size: drawing at the size before the
    // frame is known would only be thrown away by the resize.
    client_->setUpdatesEnabled(false);
    show();
    setFocus();
    processEventsUntil([this] { return windowHandle() && windowHandle()->isExposed(); }, kStartupWaitMs);
    fitOuterSize();
    client_->setUpdatesEnabled(true);
    processEventsUntil([this] { return client_->hasCompleteDrawing(); }, kStartupWaitMs);
    traceMenuBar(*menuBar());
}

void MainWindow::flashCaption() {
    captionInverted_ = !captionInverted_;
    if (!captionInverted_ || attentionRequested_ || isActiveWindow()) return;
    attentionRequested_ = true;
    QApplication::alert(this);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The one key of 探索: Ctrl+C copies the picture (画像をコピー). The
    // classic keys are the letters typed as such; Ctrl+C typed none of them.
    if (event->matches(QKeySequence::Copy)) {
        traceCommand(static_cast<int>(ExploreCommand::CopyPicture));
        copyPicture();
        return;
    }
    // Escape leaves 講義モード, as it leaves any full screen; in the classic
    // window it is a typed key like the others.
    if (event->key() == Qt::Key_Escape && model_.choices().lectureMode) {
        traceCommand(static_cast<int>(ExploreCommand::Lecture));
        setLectureMode(false);
        return;
    }
    const std::string bytes = toSjis(event->text().toStdString());
    if (bytes.empty()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A character outside ASCII arrives as its Shift-JIS bytes, one at a time.
    for (char byte : bytes) {
        traceKey(static_cast<unsigned char>(byte));
        handleChar(face_, static_cast<unsigned char>(byte), *desktop_);
    }
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) attentionRequested_ = false;
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(mainWindowCaption());
        retranslateWindowTexts(*menuBar());
    }
    QMainWindow::changeEvent(event);
}

}  // namespace morvant
