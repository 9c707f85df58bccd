/*
 * Turns the page's commands, keys, panel edits and file contents into changes to the model and a
 * PageReply, which tells the script whether to repaint, erase, print, show a box, open a dialog,
 * download or set the status line. Painting builds a PassOwner from the model's choices, pass
 * state and link_ for each call. paintForPage records onto surface_, and printForPage records onto
 * a fresh printSurface_. Readouts and schematic hit tests turn canvas pixels into logical units
 * with screenScale, against the viewports the last paint left in the pass state. pageDrawList
 * paints a throwaway face twice, swapping buildDateText for the duration.
 */
#include "web/PageFace.h"

#include <cmath>
#include <cstdio>

#include "draw/RecordingSurface.h"
#include "draw/DrawListJson.h"
#include "draw/PlotViewport.h"
#include "graph/GraphFrame.h"
#include "pass/PaintPass.h"
#include "io/UntrustedText.h"
#include "measurement/MeasurementFile.h"
#include "measurement/Messages.h"
#include "measurement/ScopeTrace.h"
#include "pass/ReadoutMarks.h"
#include "pass/Schematic.h"
#include "scenario/FieldEntry.h"
#include "scenario/ScenarioFile.h"
#include "spice/Netlist.h"
#include "web/PagePanel.h"
#include "text/CLocale.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The window's rules for its dialog and keys (the desktop's shell holds the
// same): an entry is read like atof in the C locale from at most 49 bytes,
// and stored as its absolute value when finite and at most 25.6.
constexpr double kMaxMagnification = 25.6;
// Longer entries are cut to this many bytes before parsing, so anything after the 49th byte is
// ignored.
constexpr std::size_t kEditBytes = 49;
// Each key beeps once and flashes the caption this many times through the link.
constexpr int kFlashesPerKey = 100;

// The sign is dropped, so "-2" is stored as 2. A text with no leading number reads as 0, as atof
// reads it, which isStorableMagnification accepts.
double parseMagnification(std::string_view text) {
    const std::string buffer(text.substr(0, kEditBytes));
    return std::fabs(strtodInCLocale(buffer.c_str(), nullptr));
}

// NaN and infinities fail isfinite, and values above 25.6 are refused while 25.6 itself passes;
// negatives never reach here because parseMagnification takes the absolute value.
bool isStorableMagnification(double value) { return std::isfinite(value) && value <= kMaxMagnification; }

// "%g" in the C locale, as the dialog shows a magnification.
std::string formatMagnification(double value) {
    // Six significant digits under %g: 1.2 shows as "1.2" and 25.6 as "25.6". 32 bytes hold any %g
    // form of a double.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string magnificationRefusal(const char* fieldJa, Language language) {
    // English names the field through the catalogue; the Japanese text uses the key itself, which
    // is already the Japanese name.
    if (language == Language::English) {
        const std::string field(translate(fieldJa, language));
        return "The " + field + " cannot be used.\nEnter a number whose absolute value is at most 25.6.\nThe " +
               field + " stays as it was.";
    }
    return std::string(fieldJa) + "の値が使えません。\n絶対値が 25.6 以下の数値を入力してください。\n" + fieldJa +
           "は元の値のままです。";
}

// A message of the readers and checks in the page's language.
const std::string& said(const Message& message, Language language) {
    return language == Language::English ? message.english : message.japanese;
}

bool isKnownCommand(int id) {
    // The menu's fixed items. Any other id counts only when it names an analysis, so unknown ids
    // get an empty reply and no repaint.
    static constexpr int kIds[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 501, 502, 503, 601, 602, 603, 701, 702};
    for (int known : kIds) {
        if (known == id) return true;
    }
    return analysisOfCommand(id).has_value();
}

PageReply repaintReply(bool erase) {
    // Every reply that changes the picture starts here. `erase` tells the page whether to clear
    // the canvas before drawing.
    PageReply reply;
    reply.repaint = true;
    reply.erase = erase;
    return reply;
}

// A message box; its caption is one of the catalogue's texts.
PageReply messageReply(std::string text, std::string_view captionJa, Language language) {
    PageReply reply;
    reply.messagesUtf8.push_back(std::move(text));
    reply.captionUtf8 = translate(captionJa, language);
    return reply;
}

}  // namespace

// The link starts at the picture size of the initial display magnification; paint sets it again on
// each call.
PageFace::PageFace() { link_.setClientSize(pictureSize()); }

PageReply PageFace::command(int id) {
    // Unknown ids return before the switch, so none of them touches the model.
    if (!isKnownCommand(id)) return {};
    switch (id) {
        // Print and exit only flag the reply for the page to carry out; neither asks for a
        // repaint.
        case kPageCmdPrint: {
            PageReply reply;
            reply.print = true;
            return reply;
        }
        case kPageCmdExit: {
            PageReply reply;
            reply.exit = true;
            return reply;
        }
        // The help item gives a box with an empty text and the catalogue's caption.
        case 701: return messageReply("", "回路と使い方の説明", model_.language());
        case 702: return messageReply("Ver. 0.2,  1999.8", "電子回路シミュレーション", model_.language());
        case 601:
        case 602:
        case kPageCmdMagnification: {
            // The dialog is shown by the page; its closing repaints, erasing.
            PageReply reply;
            // 601 gives DLG1 and 602 gives DLG2; the magnification command, the only other id
            // reaching here, gives DLG3.
            reply.dialog = id == 601 ? "DLG1" : id == 602 ? "DLG2" : "DLG3";
            return reply;
        }
        case kPageCmdOpenData:
        case kPageCmdSaveData: {
            PageReply reply;
            // The page shows its file picker. The outcome comes back through openDataFile,
            // dataFileUnreadable, saveDataFile or dataFileNotChosen.
            reply.fileRequest = id == kPageCmdOpenData ? "open-data" : "save-data";
            return reply;
        }
        // Mode changes and the clear and draw requests fall through to the shared repaint, whose
        // erasing the model decides.
        case 201: model_.setRedrawMode(); break;
        case 202: model_.setOverlayMode(); break;
        case 203: model_.requestClear(); break;
        case 204: model_.drawData(); break;
        default:
            // The analysis commands choose; 301 and 501..503 are the repaint
            // alone, and the data file's commands are the page's to carry out.
            if (std::optional<Analysis> analysis = analysisOfCommand(id)) model_.setAnalysis(*analysis);
            break;
    }
    // Erasing follows the model: erased in redraw mode or after a clear, piled on in overlay mode.
    return repaintReply(model_.repaintErases());
}

PageReply PageFace::openDataFile(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The decoded values replace data_. A file the page could not read arrives through
    // dataFileUnreadable instead.
    decodeDataFile(std::span(data, bytes.size()), data_);
    return repaintReply(model_.repaintErases());
}

PageReply PageFace::dataFileUnreadable() {
    // The failure still repaints, then adds an error box.
    PageReply reply = repaintReply(model_.repaintErases());
    reply.messagesUtf8.push_back("ファイル読み込みに失敗しました。");
    reply.captionUtf8 = "確認";
    reply.error = true;
    return reply;
}

PageReply PageFace::saveDataFile(std::string_view name) {
    PageReply reply = repaintReply(model_.repaintErases());
    // Case-sensitive on the whole name, as the window takes it: "a.DAT" is refused, "a.dat.txt" passes.
    if (name.find(".dat") == std::string_view::npos) {
        reply.messagesUtf8.push_back("DATファイルではありません");
        reply.captionUtf8 = "File";
        return reply;
    }
    // The encoded bytes go to the page for download under the name as chosen.
    const auto bytes = encodeDataFile(data_);
    reply.downloadName = std::string(name);
    reply.downloadBytes.assign(bytes.begin(), bytes.end());
    return reply;
}

PageReply PageFace::dataFileNotChosen(bool forSaving) {
    PageReply reply = repaintReply(model_.repaintErases());
    reply.messagesUtf8.push_back(forSaving ? "GetSaveFileName Error" : "GetOpenFileName Error");
    reply.captionUtf8 = "Open error";
    reply.error = true;
    return reply;
}

PageReply PageFace::key(unsigned char byte) {
    // Every byte, known or not, beeps, flashes, is echoed by the model and repaints with erasing.
    // Only a to c set the display magnification, and only p to r set the print one and ask the
    // page to print.
    link_.beep();
    for (int i = 0; i < kFlashesPerKey; ++i) link_.flashCaption();
    // The raw byte is stored as the echo; from typed() it may be one byte of a multi-byte
    // Shift_JIS character.
    model_.setKeyEcho(static_cast<char>(byte));
    PageReply reply = repaintReply(true);
    switch (byte) {
        case 'a': case 'A': model_.setDisplayMagnification(1.0); break;
        case 'b': case 'B': model_.setDisplayMagnification(1.2); break;
        case 'c': case 'C': model_.setDisplayMagnification(1.5); break;
        case 'p': case 'P': model_.setPrintMagnification(1.2); reply.print = true; break;
        case 'q': case 'Q': model_.setPrintMagnification(1.0); reply.print = true; break;
        case 'r': case 'R': model_.setPrintMagnification(0.8); reply.print = true; break;
        default: break;
    }
    return reply;
}

PageReply PageFace::typed(std::string_view utf8) {
    // An empty text leaves every flag false, so the page does not repaint.
    PageReply all;
    // Each byte of the text's Shift_JIS form goes through key(). Only repaint, erase and print are
    // merged, the only flags key() sets. For "bq" the display becomes 1.2, the print 1.0, and
    // print is asked.
    for (char byte : toSjis(utf8)) {
        const PageReply reply = key(static_cast<unsigned char>(byte));
        all.repaint = all.repaint || reply.repaint;
        all.erase = all.erase || reply.erase;
        all.print = all.print || reply.print;
    }
    return all;
}

std::vector<std::string> PageFace::magnificationTexts() const {
    // Display first, then print, the order of the dialog's two fields.
    return {formatMagnification(model_.choices().displayMagnification),
            formatMagnification(model_.choices().printMagnification)};
}

PageReply PageFace::setMagnifications(std::string_view displayText, std::string_view printText) {
    // The two fields are judged separately: a refused one keeps its old value while the other may
    // still change. With ("2", "30") the display becomes 2, the print value stays, and one message
    // with the error caption returns. The reply always repaints with erasing.
    PageReply reply = repaintReply(true);
    const double display = parseMagnification(displayText);
    if (isStorableMagnification(display)) model_.setDisplayMagnification(display);
    else reply.messagesUtf8.push_back(magnificationRefusal("表示倍率", model_.language()));
    const double print = parseMagnification(printText);
    if (isStorableMagnification(print)) model_.setPrintMagnification(print);
    else reply.messagesUtf8.push_back(magnificationRefusal("印刷倍率", model_.language()));
    if (!reply.messagesUtf8.empty()) {
        reply.captionUtf8 = translate("グラフ倍率の設定", model_.language());
        reply.error = true;
    }
    return reply;
}

PageReply PageFace::explore(int id, bool checked) {
    switch (id) {
        case 903:
            // A toggle already in the asked state gives an empty reply, so a repeated click does
            // not repaint.
            if (model_.extras().bandwidthAnnotations == checked) return {};
            model_.setAnnotationsShown(checked);
            return repaintReply(true);
        case 904: {
            // The simulator is a native library: the page offers the netlist it would be given.
            const Language language = model_.language();
            PageReply reply = messageReply(
                std::string(translate("SPICE照合は ngspice を使うため、デスクトップ版のプログラムでだけ使えます。",
                                      language)) +
                    "\n" +
                    std::string(translate(
                        "この回路のネットリスト（morvant.cir）をダウンロードします。ngspice で確かめられます。",
                        language)),
                "SPICE照合", language);
            reply.downloadName = "morvant.cir";
            // The netlist is written from the circuit as it stands now, panel edits included.
            reply.downloadText = modelNetlist(model_.circuit());
            return reply;
        }
        // With no measurement to remove, the reply is empty and nothing repaints.
        case 906: return model_.removeMeasurement() ? repaintReply(true) : PageReply{};
        case 908:
            // 方形波応答: an analysis of its own, chosen as the window's 探索 item chooses it.
            model_.setAnalysis(Analysis::SquareWave);
            return repaintReply(true);
        case 914:
            // 回路図: the circuit diagram, an analysis of its own as 方形波応答 is.
            model_.setAnalysis(Analysis::Schematic);
            return repaintReply(true);
        case 911:
            if (model_.extras().asymptotes == checked) return {};
            model_.setAsymptotesShown(checked);
            return repaintReply(true);
        case 915:
            // 講義モード: the page goes full screen itself (a browser asks for it from the click).
            if (model_.choices().lectureMode == checked) return {};
            model_.setLectureMode(checked);
            return repaintReply(true);
        case 907:
            // The whole picture in one palette: a pile in two would pair the
            // legend's colours with the wrong curves.
            model_.setAccessiblePalette(checked);
            return repaintReply(true);
        // Unknown explore ids change nothing.
        default: return {};
    }
}

std::size_t PageFace::measurementBytesRead() { return kMaxMeasurementFileBytes; }

// One byte past the scenario limit is read, so a longer file still reaches readScenario with more
// than kMaxScenarioBytes bytes and can be refused.
std::size_t PageFace::scenarioBytesRead() { return kMaxScenarioBytes + 1; }

namespace {

PageReply refusedMeasurement(const std::string& shownName, const Message& why, Language language) {
    // The escaped file name stands on its own line above the reader's message.
    PageReply reply = messageReply(shownName + "\n" + said(why, language), "測定データ", language);
    reply.error = true;
    return reply;
}

// An oscilloscope trace, read as the window reads one.
PageReply openScopeTrace(AppModel& model, const ScopeTrace& trace, const std::string& shownName) {
    // A failed trace is refused before the model is touched.
    if (!trace.ok()) return refusedMeasurement(shownName, trace.message, model.language());
    model.setScopeTrace(trace.samples, shownName);
    PageReply reply = repaintReply(true);
    const bool english = model.language() == Language::English;
    // English takes the one-line notice, Japanese the full notice; an empty notice leaves only the
    // repaint, with no box.
    const std::string notice = english ? scopeNoticeLine(trace.report) : scopeNotice(trace.report);
    if (!notice.empty()) {
        reply.messagesUtf8.push_back(shownName + "\n" + notice);
        reply.captionUtf8 = translate("測定データ", model.language());
    }
    return reply;
}

}  // namespace

PageReply PageFace::openMeasurement(std::string_view bytes, std::string_view name, double fileSize) {
    // The order of tries is fixed. A file over the limit is refused without being read. Under a
    // time analysis the bytes are read only as a scope trace. Otherwise they are read as a sweep
    // measurement, and when none of its points lies on the sweep, again as a scope trace, which
    // switches to the square wave.
    const bool tooLarge = fileSize > double(kMaxMeasurementFileBytes);
    // The name is escaped before it enters any message or status text.
    const std::string shownName = escapedForMessage(name);
    if (!tooLarge && isTimeAnalysis(model_.choices().analysis))
        return openScopeTrace(model_, readScopeTrace(bytes), shownName);
    const MeasurementFile file =
        tooLarge ? measurement_reading::tooLargeToRead() : readMeasurement(bytes, model_.circuit().sweep);
    if (!tooLarge && !file.hasPointOnSweep()) {
        // A trace against time belongs to the square wave, as in the window.
        const ScopeTrace trace = readScopeTrace(bytes);
        if (trace.ok()) {
            model_.setAnalysis(Analysis::SquareWave);
            return openScopeTrace(model_, trace, shownName);
        }
    }
    if (!file.ok()) return refusedMeasurement(shownName, file.message, model_.language());
    model_.setMeasurement(file.points, shownName);
    PageReply reply = repaintReply(true);
    const bool english = model_.language() == Language::English;
    const std::string notice = english ? measurementNoticeLine(file.report) : measurementNotice(file.report);
    if (!notice.empty()) {
        reply.messagesUtf8.push_back(shownName + "\n" + notice);
        reply.captionUtf8 = translate("測定データ", model_.language());
    }
    return reply;
}

namespace {

// Canvas pixels per logical unit (isotropic: the smaller ratio, as the surface maps).
double screenScale(double magnification) {
    // saturateLogical bounds each canvas side. The ratio of the bounded side to the logical side
    // gives the pixels per unit, and the smaller ratio keeps shapes unstretched. At magnification
    // 1.5 both ratios are 1.5 unless a side saturates.
    const double sx = saturateLogical(kLogicalWidth * magnification) / double(kLogicalWidth);
    const double sy = saturateLogical(kLogicalHeight * magnification) / double(kLogicalHeight);
    return std::min(sx, sy);
}

}  // namespace

std::optional<Readout> PageFace::readoutAt(Surface& surface, int x, int y) {
    const PassChoices& choices = model_.choices();
    const double scale = screenScale(choices.displayMagnification);
    // The negated test also catches NaN; a zero scale would divide by zero below.
    if (!(scale > 0.0)) return std::nullopt;
    const GraphKind& kind = *analysisInfo(choices.analysis).kind;
    // Canvas pixels become logical units to match the viewports the last paint stored. When no
    // curve is hit, nothing is drawn on `surface`.
    const PointReadout r =
        readoutAtPoint(model_.circuit(), model_.passState().viewports, kind, x / scale, y / scale, model_.drawn());
    if (!r.found) return std::nullopt;
    const DrawContext dc = screenContext(surface, choices, model_.palette(), &link_);
    const MeasuredMarks& measured = model_.extras().measured;
    // The measured point nearest the read frequency on the compared curve, as drawn, is marked
    // beside the readout when there is one.
    const std::optional<MeasuredPoint> point = nearestMeasuredAsDrawn(
        measured, model_.circuit(), comparedCurveAsDrawn(measured, model_.circuit(), model_.drawn()), r.readout.hz);
    drawReadout(dc, model_.passState().viewports, kind, r.readout, r.locusCurve, point ? &*point : nullptr);
    return r.readout;
}

std::string_view PageFace::schematicFieldAt(int x, int y) const {
    const PassChoices& choices = model_.choices();
    const double scale = screenScale(choices.displayMagnification);
    // Answers only in the schematic analysis. floor sends each pixel to the logical unit that
    // holds it: x = -1 at scale 1.5 gives -1, not 0.
    if (!isSchematicAnalysis(choices.analysis) || !(scale > 0.0)) return {};
    return schematicFieldKey(schematicPartAt(static_cast<int>(std::floor(x / scale)),
                                             static_cast<int>(std::floor(y / scale))));
}

PageReply PageFace::highlightField(std::string_view key) {
    const SchematicPart part = schematicPartOfField(key);
    // An unchanged part gives an empty reply. Outside the schematic the part is still stored, but
    // no repaint is asked.
    if (part == model_.choices().highlightedPart) return {};
    model_.setHighlightedPart(part);
    return isSchematicAnalysis(model_.choices().analysis) ? repaintReply(true) : PageReply{};
}

PageReply PageFace::panelChange(bool ok, const Circuit& circuit, const std::string& whyNot) {
    // A refused edit leaves the model's circuit untouched: callers edit a copy, and only an
    // accepted copy is stored here.
    if (!ok) {
        PageReply reply;
        reply.messagesUtf8.push_back(whyNot);
        reply.error = true;
        return reply;
    }
    model_.setCircuit(circuit);
    // As a redraw would: erased in redraw mode or after a clear, piled on the picture in overlay mode.
    return repaintReply(model_.repaintErases());
}

PageReply PageFace::setPanelField(std::string_view key, std::string_view text) {
    // A copy, so a failed edit that changed some fields never reaches the model.
    Circuit circuit = model_.circuit();
    std::string whyNot;
    const bool ok = morvant::setPanelField(circuit, key, text, whyNot, model_.language());
    return panelChange(ok, circuit, whyNot);
}

PageReply PageFace::stepPanelField(std::string_view key, int decades) {
    Circuit circuit = model_.circuit();
    std::string whyNot;
    const bool ok = morvant::stepPanelField(circuit, key, decades, whyNot, model_.language());
    return panelChange(ok, circuit, whyNot);
}

PageReply PageFace::showPanelCurve(int curve, bool shown) {
    Circuit circuit = model_.circuit();
    std::string whyNot;
    const bool ok = morvant::showPanelCurve(circuit, curve, shown, whyNot, model_.language());
    return panelChange(ok, circuit, whyNot);
}

PageReply PageFace::setComparedRatio(std::string_view percentText) {
    // Without a measurement there is no compared curve, so the entry is ignored.
    if (model_.extras().measured.empty()) return {};
    const ComparedRatioEntry entry = readComparedPercent(percentText);
    if (entry.refusal) {
        PageReply reply;
        reply.messagesUtf8.push_back(said(*entry.refusal, model_.language()));
        reply.error = true;
        return reply;
    }
    // The marks of the compared curve are in the picture: a new one erases, as the window's repaint does.
    return model_.setComparedRatio(entry.ratio) ? repaintReply(true) : PageReply{};
}

PageReply PageFace::resetCircuit() {
    // The design circuit replaces whatever the panel, a scenario or a session set.
    model_.setCircuit(designCircuit());
    return repaintReply(model_.repaintErases());
}

PageReply PageFace::openScenario(std::string_view bytes, std::string_view name) {
    // Scenario outcomes go to the status line, not a box. A failed read changes nothing and asks
    // no repaint.
    const ScenarioRead read = readScenario(bytes);
    const std::string shownName = escapedForMessage(name);
    if (!read.ok) {
        PageReply reply;
        reply.statusUtf8 = shownName + ": " + said(read.error, model_.language());
        return reply;
    }
    model_.setCircuit(read.circuit);
    PageReply reply = repaintReply(model_.repaintErases());
    reply.statusUtf8 = model_.language() == Language::English ? "Opened " + shownName + "." : shownName + " を開きました。";
    return reply;
}

PageReply PageFace::restoreLastSession(std::string_view scenarioText) {
    // An empty text skips the reader and takes the not-ok branch below.
    const ScenarioRead read = scenarioText.empty() ? ScenarioRead{} : readScenario(scenarioText);
    if (!read.ok) {
        PageReply reply;
        reply.statusUtf8 = translate("前回の値はありません。", model_.language());
        return reply;
    }
    model_.setCircuit(read.circuit);
    PageReply reply = repaintReply(model_.repaintErases());
    reply.statusUtf8 = translate("前回の値に戻しました。", model_.language());
    return reply;
}

std::string PageFace::scenarioText() const { return writeScenario(model_.circuit()); }

ClientSize PageFace::pictureSize() const {
    // Each side is the logical size times the display magnification, bounded by saturateLogical:
    // 1.5 gives one and a half times each side.
    const double m = model_.choices().displayMagnification;
    return {saturateLogical(kLogicalWidth * m), saturateLogical(kLogicalHeight * m)};
}

void PageFace::paint(Surface& surface, bool erase) {
    // Erasing is recorded first. The link then takes the current picture size, and the drawn
    // curves are emptied so this paint's curves replace the last one's.
    if (erase) model_.pictureErased();
    link_.setClientSize(pictureSize());
    model_.drawn().clear();
    const PassExtras extras = model_.extrasForPaint();
    PassOwner owner{model_.choices(), model_.passState(), &link_,
                    collectDrawnCurves(model_.circuit(), model_.drawn()), &extras};
    paintAnalysis(surface, owner, model_.circuit(), model_.palette(), 1.0);
}

const PageSurface& PageFace::paintForPage(bool erase) {
    surface_.clear();
    paint(surface_, erase);
    return surface_;
}

void PageFace::print(Surface& surface, int printerDpi) {
    const double magnification = model_.choices().printMagnification;
    // Both axes share one scale from the printer's dots an inch, the print magnification and the
    // assumed screen dpi.
    const double scaleX = printScale(printerDpi, magnification, kAssumedScreenDpi);
    const double scaleY = printScale(printerDpi, magnification, kAssumedScreenDpi);
    const PassExtras extras = model_.extrasForPrint();
    // The print pass gets no drawn-curve collector, so model_.drawn() keeps the last screen
    // paint's curves for readouts.
    PassOwner owner{model_.choices(), model_.passState(), &link_, {}, &extras};
    printAnalysis(surface, scaleX, scaleY, owner, model_.circuit(), model_.palette());
}

ClientSize PageFace::printSize(int printerDpi) const {
    // The same scale as print() uses, so the size matches the printed commands.
    const double scale = printScale(printerDpi, model_.choices().printMagnification, kAssumedScreenDpi);
    return {saturateLogical(kLogicalWidth * scale), saturateLogical(kLogicalHeight * scale)};
}

const PageSurface& PageFace::printForPage() {
    // A surface of its own: the screen's keeps its mapping, the printer's page has none.
    printSurface_ = PageSurface(kPagePrintDpi);
    print(printSurface_, kPagePrintDpi);
    return printSurface_;
}

std::string pageDrawList(Analysis analysis, double magnification, const std::string& compilerDate) {
    // The default page: the design circuit in Japanese.
    return pageDrawList(analysis, magnification, compilerDate, designCircuit(), Language::Japanese);
}

std::string pageDrawList(Analysis analysis, double magnification, const std::string& compilerDate,
                         const Circuit& circuit, Language language) {
    // buildDateText is shared state. The old pointer is put back at the end, and compilerDate must
    // outlive both paints because only its c_str is kept.
    const char* savedDate = buildDateText;
    if (!compilerDate.empty()) buildDateText = compilerDate.c_str();
    // A fresh face, so the page's own model and surfaces stay untouched.
    PageFace face;
    face.model().setLanguage(language);
    face.model().setCircuit(circuit);
    face.model().setDisplayMagnification(magnification);
    RecordingSurface firstDrawing;
    // The first paint, in the analysis as constructed, gives the pass state a prior drawing; its
    // record is dropped.
    face.paint(firstDrawing, true);
    face.model().setAnalysis(analysis);
    RecordingSurface surface;
    // The link's own output is recorded into the same surface, so the draw list holds it too.
    face.link().setRecorder(&surface);
    face.paint(surface, true);
    buildDateText = savedDate;
    // Only the second paint's operations are written out.
    return drawListText(surface.ops());
}

}  // namespace morvant
