#pragma once
// The browser page's face over the application model: the menu commands, the
// typed keys and the magnification dialog forwarded to the model, and the
// page's picture drawn by the same pass as the window's. The page's script
// shows what a command asks for (a message, a repaint, the browser's print);
// everything computed and drawn stays here and below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appmodel/AppModel.h"
#include "draw/RecordingSurface.h"
#include "io/DataArrays.h"
#include "teaching/Readout.h"
#include "web/PageSurface.h"

namespace morvant {

// What the page does after a command or a key.
struct PageReply {
    bool repaint = false;  // draw the picture again ...
    bool erase = false;    // ... on a white canvas
    bool print = false;    // open the browser's print of the picture at the print magnification
    bool exit = false;     // 終了: the page closes its tab if the browser lets it
    std::string dialog;    // a dialog to show ("DLG1".."DLG3"; DLG3's values: magnificationTexts)
    std::vector<std::string> messagesUtf8;  // message boxes to show one after the other
    std::string captionUtf8;                 // their caption
    bool error = false;                      // they are errors' boxes
    std::string statusUtf8;                  // for the explore panel's status line ("" leaves it empty)
    std::string downloadName;                // a file the page offers for download ("" for none) ...
    std::string downloadText;                // ... and its text (UTF-8) ...
    std::vector<unsigned char> downloadBytes;  // ... or, when not empty, its bytes as they are
    // The data file's commands: the page asks for a file ("open-data") or a
    // name ("save-data"), then calls openDataFile/saveDataFile or dataFileNotChosen.
    std::string fileRequest;
};

// The page's stand-in for the window: the canvas's size, and the completion
// signal (a beep and caption flashes) counted for the page to show.
class PageLink final : public WindowLink {
public:
    ClientSize clientSize() const override { return size_; }
    void beep() override {
        ++beeps_;
        if (recorder_ != nullptr) recorder_->recordBeep();
    }
    void flashCaption() override {
        ++flashes_;
        if (recorder_ != nullptr) recorder_->recordFlash();
    }
    void setClientSize(ClientSize size) { size_ = size; }
    // The draw list records the signal where the window gives it.
    void setRecorder(RecordingSurface* recorder) { recorder_ = recorder; }
    int beeps() const { return beeps_; }

private:
    ClientSize size_{960, 720};
    int beeps_ = 0;
    int flashes_ = 0;
    RecordingSurface* recorder_ = nullptr;
};

// Menu command ids, as the menu resource carries them (the window's menu bar
// and the page's are made from the same file).
inline constexpr int kPageCmdOpenData = 101;
inline constexpr int kPageCmdSaveData = 102;
inline constexpr int kPageCmdPrint = 103;
inline constexpr int kPageCmdExit = 104;
inline constexpr int kPageCmdMagnification = 603;

// The printer the page prints for: its picture goes to the browser's print at
// this many dots an inch, shown at its size on paper.
inline constexpr int kPagePrintDpi = 300;

class PageFace {
public:
    PageFace();
    PageFace(const PageFace&) = delete;
    PageFace& operator=(const PageFace&) = delete;

    AppModel& model() { return model_; }
    PageLink& link() { return link_; }

    // A menu command by its id; unknown ids do nothing.
    PageReply command(int id);
    // One typed byte, as the window takes it: the completion signal, the key
    // echo, a/b/c and p/q/r, then an erasing repaint.
    PageReply key(unsigned char byte);
    // A typed character (UTF-8): one key per Shift-JIS byte, as the window
    // gets a character outside ASCII; the reply asks for all they asked for.
    PageReply typed(std::string_view utf8);
    // The magnification dialog's two texts, as it opens.
    std::vector<std::string> magnificationTexts() const;
    // The dialog's OK: each entry stored, or refused with a message and kept.
    PageReply setMagnifications(std::string_view displayText, std::string_view printText);

    // The 探索 menu's items the model carries out (902 読み取り and 905
    // 測定データ... are the page's: the mouse, and a file the user picks);
    // `checked`: a checkable item's new state.
    PageReply explore(int id, bool checked);
    // A measurement file's bytes and name, read as the window reads one. The
    // page reads no more than measurementBytesRead() of a file; `fileSize` is
    // the whole file's, so that a longer one is refused as the window refuses it.
    // While the square wave is shown, and for a file that reads only as one,
    // the file is an oscilloscope trace (see shell/MeasurementCommands.h).
    PageReply openMeasurement(std::string_view bytes, std::string_view name, double fileSize);
    static std::size_t measurementBytesRead();
    // A scenario file: the page reads no more of one than this, and the
    // reader refuses a longer one.
    static std::size_t scenarioBytesRead();
    // The readout for the point (x, y) of the canvas [device pixels]: drawn
    // onto `surface` over the picture, and returned for the panel's table;
    // nothing (nothing drawn) where it reads nothing.
    std::optional<Readout> readoutAt(Surface& surface, int x, int y);
    // The panel's field of the part of 回路図 at the canvas point (x, y)
    // [device pixels]; empty off the parts, for C_in and on any other picture.
    std::string_view schematicFieldAt(int x, int y) const;
    // The panel's field being edited ("" when none): its part of 回路図 lit,
    // repainted only when that changes the diagram on show.
    PageReply highlightField(std::string_view key);

    // 読出し's file: its bytes (the page reads no more than kDataFileBytes) taken
    // into the data arrays; the repaint the window's command ends with.
    PageReply openDataFile(std::string_view bytes);
    // A file the browser could not read: the window's message, the arrays kept.
    PageReply dataFileUnreadable();
    // 保存's name: the arrays offered for download under it, or refused with
    // the window's message when it does not contain ".dat".
    PageReply saveDataFile(std::string_view name);
    // The file or name not given: the window's message for a cancelled dialog.
    PageReply dataFileNotChosen(bool forSaving);
    const DataArrays& dataArrays() const { return data_; }

    // The explore panel: a field's entry read and checked as the window's
    // panel does; on a refusal, why (UTF-8) in the reply's messages, the
    // circuit unchanged. A change is drawn as a redraw would draw it.
    PageReply setPanelField(std::string_view key, std::string_view text);
    // An amplifier constant one decade down or up (the decades of kDecadeSteps),
    // and curve `curve` (0..5) shown or hidden: taken or refused as a typed
    // entry is.
    PageReply stepPanelField(std::string_view key, int decades);
    PageReply showPanelCurve(int curve, bool shown);
    // 測定との比較's compared ratio typed in percent, read as the window's
    // panel reads it: a refusal's message (UTF-8) in the reply, the ratio
    // kept; a new ratio redraws the measurement's marks. Nothing without a
    // measurement (the window's tab is disabled then).
    PageReply setComparedRatio(std::string_view percentText);
    // 設計値に戻す: the design's circuit again.
    PageReply resetCircuit();
    // A scenario file's bytes (the desktop's format) and name: its circuit
    // taken, or refused with the reader's message and the circuit kept.
    PageReply openScenario(std::string_view bytes, std::string_view name);
    // 前回の値: the circuit the page kept at the end of its last visit (a
    // scenario text; empty when there is none).
    PageReply restoreLastSession(std::string_view scenarioText);
    // The circuit as a scenario file, for saving and for the next visit.
    std::string scenarioText() const;

    // The canvas size the picture needs at the display magnification [device pixels].
    ClientSize pictureSize() const;
    // Draws the model's picture onto `surface` as the window paints it;
    // `erase` forgets the circuits piled on the picture first.
    void paint(Surface& surface, bool erase);
    // The same, onto the page's own surface, for the script to replay.
    const PageSurface& paintForPage(bool erase);

    // The print pass at the print magnification onto `surface`, as the
    // window prints onto a page of `printerDpi` dots an inch (one unit a dot)
    // from a screen of 96: the print's pens, texts and layout.
    void print(Surface& surface, int printerDpi);
    // The dots the printed picture covers at the print magnification.
    ClientSize printSize(int printerDpi) const;
    // The same onto the page's print surface, at kPagePrintDpi, for the
    // script to replay onto what the browser prints.
    const PageSurface& printForPage();

private:
    // The circuit a panel's change made, taken and drawn when `ok`, else the
    // refusal `whyNot` in the reply's messages.
    PageReply panelChange(bool ok, const Circuit& circuit, const std::string& whyNot);

    AppModel model_;
    PageLink link_;
    PageSurface surface_;
    PageSurface printSurface_{kPagePrintDpi};
    DataArrays data_;  // travels between the two data file commands, as the window's
};

// The draw list of the page opened at `magnification` (its first drawing, of
// gain and phase, done) with `analysis` then chosen: the picture in the text
// format morvant-render writes with --format drawlist, the date stamp drawn
// from `compilerDate` ("Oct 30 1999"; empty: the build's date).
std::string pageDrawList(Analysis analysis, double magnification, const std::string& compilerDate);
// The same for `circuit` in `language`: what morvant-render draws from a
// scenario file of that circuit (--scenario) with --language.
std::string pageDrawList(Analysis analysis, double magnification, const std::string& compilerDate,
                         const Circuit& circuit, Language language);

}  // namespace morvant
