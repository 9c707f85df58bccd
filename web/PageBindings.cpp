// The page's script calls these: the face's commands, its picture as typed
// arrays, and the draw list in the renderer's text format for the tests.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "web/PageBench.h"
#include "web/PageFace.h"
#include "pass/ReadoutMarks.h"
#include "scenario/FieldEntry.h"
#include "teaching/DerivedValues.h"
#include "teaching/Latch.h"
#include "teaching/Summary.h"
#include "web/PagePanel.h"
#include "text/Catalogue.h"
#include "web/PageRaster.h"

namespace morvant {
namespace {

using emscripten::val;

val stringArray(const std::vector<std::string>& strings) {
    val out = val::array();
    for (const std::string& s : strings) out.call<void>("push", s);
    return out;
}

// The pixels of `commands` for a canvas of width x height: {left, top,
// right, bottom} of what was written, and the whole image as RGBA bytes (a
// view of the module's memory: read it before the next call).
val rasterObject(PageRaster& raster, const std::vector<std::int32_t>& commands, int width, int height, bool white) {
    raster.reset(width, height, white);
    raster.draw(commands);
    const PixelRegion written = raster.written();
    val out = val::object();
    out.set("width", raster.width());
    out.set("height", raster.height());
    out.set("left", written.left);
    out.set("top", written.top);
    out.set("right", written.right);
    out.set("bottom", written.bottom);
    out.set("pixels", val(emscripten::typed_memory_view(raster.pixels().size(), raster.pixels().data())));
    return out;
}

val replyObject(const PageReply& reply) {
    val out = val::object();
    out.set("repaint", reply.repaint);
    out.set("erase", reply.erase);
    out.set("print", reply.print);
    out.set("exit", reply.exit);
    out.set("dialog", reply.dialog);
    out.set("messages", stringArray(reply.messagesUtf8));
    out.set("caption", reply.captionUtf8);
    out.set("error", reply.error);
    out.set("status", reply.statusUtf8);
    out.set("downloadName", reply.downloadName);
    out.set("downloadText", reply.downloadText);
    // A copy: a view of the module's memory would not outlive the reply.
    out.set("downloadBytes", val::global("Uint8Array")
                                 .new_(emscripten::typed_memory_view(reply.downloadBytes.size(), reply.downloadBytes.data()))
                                 .call<val>("slice"));
    out.set("fileRequest", reply.fileRequest);
    return out;
}

// One face for the page's life; the script holds it as `Page`.
class Page {
public:
    val command(int id) { return replyObject(face_.command(id)); }
    val key(int byte) { return replyObject(face_.key(static_cast<unsigned char>(byte))); }
    val keyText(const std::string& utf8) { return replyObject(face_.typed(utf8)); }
    val magnificationTexts() const { return stringArray(face_.magnificationTexts()); }
    val setMagnifications(const std::string& display, const std::string& print) {
        return replyObject(face_.setMagnifications(display, print));
    }
    // The picture's commands (a view of the module's memory: read it before
    // the next call) and texts, and the canvas size they fill.
    val paint(bool erase) {
        const PageSurface& surface = face_.paintForPage(erase);
        painted_ = &surface;
        const ClientSize size = face_.pictureSize();
        val out = val::object();
        out.set("width", size.width);
        out.set("height", size.height);
        out.set("commands", val(emscripten::typed_memory_view(surface.commands().size(), surface.commands().data())));
        out.set("texts", stringArray(surface.texts()));
        return out;
    }
    // The print pass at the print magnification, as paint() gives the
    // picture: printer dots of `dpi` dots an inch.
    val print() {
        const PageSurface& surface = face_.printForPage();
        printed_ = &surface;
        const ClientSize size = face_.printSize(kPagePrintDpi);
        val out = val::object();
        out.set("width", size.width);
        out.set("height", size.height);
        out.set("dpi", kPagePrintDpi);
        out.set("commands", val(emscripten::typed_memory_view(surface.commands().size(), surface.commands().data())));
        out.set("texts", stringArray(surface.texts()));
        return out;
    }
    // The last paint()'s lines, dots and boxes for the canvas (width x
    // height): on white when `erase`, else over nothing, to be laid over
    // the picture the canvas holds.
    val rasterPicture(int width, int height, bool erase) {
        static const std::vector<std::int32_t> none;
        return rasterObject(raster_, painted_ != nullptr ? painted_->commands() : none, width, height, erase);
    }
    // The last print()'s lines, dots and boxes on white, for the print's canvas.
    val rasterPrint(int width, int height) {
        static const std::vector<std::int32_t> none;
        return rasterObject(raster_, printed_ != nullptr ? printed_->commands() : none, width, height, true);
    }
    // The last readout()'s marks, over nothing, for the layer over the picture.
    val rasterReadout(int width, int height) { return rasterObject(raster_, readout_.commands(), width, height, false); }
    val explore(int id, bool checked) { return replyObject(face_.explore(id, checked)); }
    // The file's bytes as a Uint8Array: never through text, which would change them.
    val openMeasurement(val bytes, const std::string& name, double fileSize) {
        const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
        return replyObject(face_.openMeasurement(std::string(data.begin(), data.end()), name, fileSize));
    }
    // How much of a file the page reads at most: the readers refuse anything longer.
    double measurementBytesRead() const { return double(PageFace::measurementBytesRead()); }
    double scenarioBytesRead() const { return double(PageFace::scenarioBytesRead()); }
    // The readout at a canvas point, as paint() gives the picture, with the
    // panel's table (frequency, and ratio, gain, phase a shown curve); null
    // where it reads nothing.
    val readout(int x, int y) {
        readout_.clear();
        const std::optional<Readout> readout = face_.readoutAt(readout_, x, y);
        if (!readout) return val::null();
        val out = val::object();
        out.set("frequency", readoutFrequencyText(readout->hz));
        val rows = val::array();
        for (const ReadoutRow& row : readoutRows(*readout))
            rows.call<void>("push", stringArray({row.ratio, row.gainDb, row.phaseDeg}));
        out.set("rows", rows);
        // The numbers behind the texts, for checking them against the native program's.
        out.set("hz", readout->hz);
        val values = val::array();
        for (const CurveReading& curve : readout->curves) {
            if (!curve.shown) continue;
            val row = val::array();
            row.call<void>("push", curve.beta);
            row.call<void>("push", curve.value.gainDb);
            row.call<void>("push", curve.value.phaseDeg);
            values.call<void>("push", row);
        }
        out.set("values", values);
        out.set("commands", val(emscripten::typed_memory_view(readout_.commands().size(), readout_.commands().data())));
        out.set("texts", stringArray(readout_.texts()));
        return out;
    }
    // The panel's field of the part of 回路図 at a canvas point; "" where none.
    std::string schematicFieldAt(int x, int y) const { return std::string(face_.schematicFieldAt(x, y)); }
    // The field being edited in the panel ("" when none), lit on 回路図.
    val highlightField(const std::string& key) { return replyObject(face_.highlightField(key)); }
    // The explore panel's fields: [{key, label, unit, text}], in the panel's order.
    val panelFields() const {
        val out = val::array();
        for (const PanelField& f : morvant::panelFields(face_.model().circuit(), face_.model().language())) {
            val field = val::object();
            field.set("key", f.key);
            field.set("label", f.label);
            field.set("unit", f.unit);
            field.set("text", f.text);
            field.set("group", f.group);
            field.set("curve", f.curve);
            field.set("shown", f.shown);
            field.set("steps", f.steps);
            out.call<void>("push", field);
        }
        return out;
    }
    val setPanelField(const std::string& key, const std::string& text) {
        return replyObject(face_.setPanelField(key, text));
    }
    // The decade steps beside each amplifier constant: [{label, decades}].
    val decadeSteps() const {
        val out = val::array();
        for (const DecadeStep& step : kDecadeSteps) {
            val item = val::object();
            item.set("label", std::string(step.label));
            item.set("decades", step.decades);
            out.call<void>("push", item);
        }
        return out;
    }
    val stepPanelField(const std::string& key, int decades) { return replyObject(face_.stepPanelField(key, decades)); }
    val showPanelCurve(int curve, bool shown) { return replyObject(face_.showPanelCurve(curve, shown)); }
    // The colours of the six curves in the palette drawn with (0xRRGGBB), for
    // the switches, which show their curve's colour as the window's do.
    val curveColours() const {
        val out = val::array();
        for (int i = 0; i < kCurveCount; ++i) out.call<void>("push", int(face_.model().palette()[curveColour(i)]));
        return out;
    }
    // The warning under the feedback ratios while a shown curve latches ("" when none).
    std::string latchWarning() const { return latchWarningText(face_.model().circuit(), face_.model().language()); }
    // The values derived from the amplifier's constants, as lines: [{name, text}].
    val derivedValues() const {
        val out = val::array();
        for (const DerivedValueLine& line : derivedValueLines(face_.model().circuit().amplifier, face_.model().language())) {
            val item = val::object();
            item.set("name", std::string(line.name));
            item.set("text", line.text);
            out.call<void>("push", item);
        }
        return out;
    }
    // The draw list of the circuit the page holds, in its language, with the
    // analysis named as the renderer names it: what morvant-render draws from
    // the page's scenario; empty for an unknown name.
    std::string circuitDrawList(const std::string& analysisName, double magnification, const std::string& compilerDate) const {
        const std::optional<Analysis> analysis = analysisNamed(analysisName);
        if (!analysis) return {};
        return pageDrawList(*analysis, magnification, compilerDate, face_.model().circuit(), face_.model().language());
    }
    val openDataFile(val bytes) {
        const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
        return replyObject(face_.openDataFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
    }
    val dataFileUnreadable() { return replyObject(face_.dataFileUnreadable()); }
    val saveDataFile(const std::string& name) { return replyObject(face_.saveDataFile(name)); }
    val dataFileNotChosen(bool forSaving) { return replyObject(face_.dataFileNotChosen(forSaving)); }
    double dataFileBytes() const { return double(kDataFileBytes); }
    val resetCircuit() { return replyObject(face_.resetCircuit()); }
    val openScenario(val bytes, const std::string& name) {
        const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
        return replyObject(face_.openScenario(std::string(data.begin(), data.end()), name));
    }
    val restoreLastSession(const std::string& text) { return replyObject(face_.restoreLastSession(text)); }
    std::string scenarioText() const { return face_.scenarioText(); }
    std::string explanation() const { return face_.model().explanation(); }
    // The figures 解説 is written from, in the renderer's summary format, for checking them.
    std::string explanationFigures() const { return summaryCsv(face_.model().annotations()); }
    // The 測定との比較 tab: {rows, summary}, or null without a measurement.
    val comparison() const {
        const MeasuredMarks& marks = face_.model().extras().measured;
        if (marks.empty()) return val::null();
        const Comparison compared = compareWithModel(face_.model().circuit(), marks.comparedRatio, marks.points);
        val rows = val::array();
        for (const std::vector<std::string>& row : comparisonTableRows(compared)) rows.call<void>("push", stringArray(row));
        val out = val::object();
        out.set("rows", rows);
        out.set("summary", comparisonSummaryText(compared, face_.model().language()));
        out.set("comparedPercent", comparedPercentText(marks.comparedRatio));
        // Its numbers in the renderer's comparison format, for checking them.
        out.set("csv", comparisonCsv(compared));
        return out;
    }
    val setComparedRatio(const std::string& percent) { return replyObject(face_.setComparedRatio(percent)); }
    double displayMagnification() const { return face_.model().choices().displayMagnification; }
    double printMagnification() const { return face_.model().choices().printMagnification; }
    int analysisCommand() const { return analysisInfo(face_.model().choices().analysis).commandId; }
    bool lectureMode() const { return face_.model().choices().lectureMode; }
    // The language of the page's texts and its picture: "ja" or "en".
    std::string language() const { return face_.model().language() == Language::English ? "en" : "ja"; }
    void setLanguage(const std::string& code) {
        face_.model().setLanguage(code == "en" ? Language::English : Language::Japanese);
    }
    // One of the page's texts (its Japanese, the catalogue's key) in the page's
    // language: the page's own labels and the menus read the same catalogue as
    // the picture.
    std::string translate(const std::string& japanese) const {
        return std::string(morvant::translate(japanese, face_.model().language()));
    }

private:
    mutable PageFace face_;
    PageSurface readout_;
    const PageSurface* painted_ = nullptr;
    const PageSurface* printed_ = nullptr;
    PageRaster raster_;
};

// The draw list of the page opened at `magnification` with the analysis
// named as the renderer names it ("gain-phase", "gain", "phase", "locus");
// empty for an unknown name.
std::string drawList(const std::string& analysisName, double magnification, const std::string& compilerDate) {
    const std::optional<Analysis> analysis = analysisNamed(analysisName);
    if (!analysis) return {};
    return pageDrawList(*analysis, magnification, compilerDate);
}

// morvant-bench's recording pass of the analysis named as the renderer names
// it, `runs` times in the page: the mean time of one [ms]; -1 for an unknown name.
double recordingPassMillisecondsNamed(const std::string& analysisName, int runs) {
    const std::optional<Analysis> analysis = analysisNamed(analysisName);
    return analysis ? recordingPassMilliseconds(*analysis, runs) : -1.0;
}

}  // namespace
}  // namespace morvant

EMSCRIPTEN_BINDINGS(morvant_page) {
    using namespace emscripten;
    using morvant::Page;
    class_<Page>("Page")
        .constructor<>()
        .function("command", &Page::command)
        .function("key", &Page::key)
        .function("keyText", &Page::keyText)
        .function("magnificationTexts", &Page::magnificationTexts)
        .function("setMagnifications", &Page::setMagnifications)
        .function("paint", &Page::paint)
        .function("print", &Page::print)
        .function("rasterPicture", &Page::rasterPicture)
        .function("rasterReadout", &Page::rasterReadout)
        .function("rasterPrint", &Page::rasterPrint)
        .function("explore", &Page::explore)
        .function("openMeasurement", &Page::openMeasurement)
        .function("readout", &Page::readout)
        .function("schematicFieldAt", &Page::schematicFieldAt)
        .function("highlightField", &Page::highlightField)
        .function("measurementBytesRead", &Page::measurementBytesRead)
        .function("scenarioBytesRead", &Page::scenarioBytesRead)
        .function("panelFields", &Page::panelFields)
        .function("setPanelField", &Page::setPanelField)
        .function("decadeSteps", &Page::decadeSteps)
        .function("stepPanelField", &Page::stepPanelField)
        .function("showPanelCurve", &Page::showPanelCurve)
        .function("derivedValues", &Page::derivedValues)
        .function("curveColours", &Page::curveColours)
        .function("latchWarning", &Page::latchWarning)
        .function("circuitDrawList", &Page::circuitDrawList)
        .function("resetCircuit", &Page::resetCircuit)
        .function("openDataFile", &Page::openDataFile)
        .function("dataFileUnreadable", &Page::dataFileUnreadable)
        .function("saveDataFile", &Page::saveDataFile)
        .function("dataFileNotChosen", &Page::dataFileNotChosen)
        .function("dataFileBytes", &Page::dataFileBytes)
        .function("openScenario", &Page::openScenario)
        .function("restoreLastSession", &Page::restoreLastSession)
        .function("scenarioText", &Page::scenarioText)
        .function("explanation", &Page::explanation)
        .function("explanationFigures", &Page::explanationFigures)
        .function("comparison", &Page::comparison)
        .function("setComparedRatio", &Page::setComparedRatio)
        .function("displayMagnification", &Page::displayMagnification)
        .function("printMagnification", &Page::printMagnification)
        .function("analysisCommand", &Page::analysisCommand)
        .function("lectureMode", &Page::lectureMode)
        .function("language", &Page::language)
        .function("setLanguage", &Page::setLanguage)
        .function("translate", &Page::translate);
    function("drawList", &morvant::drawList);
    function("recordingPassMilliseconds", &morvant::recordingPassMillisecondsNamed);
}
