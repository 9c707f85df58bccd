// Figures to compare from one release to the next: the sweep alone, one
// complete drawing pass per analysis onto each kind of surface, PNG encoding.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "appmodel/AppModel.h"
#include "teaching/Annotations.h"
#include "teaching/Readout.h"
#include "draw/DiscardingSurface.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "measurement/ScopeTrace.h"
#include "measurement/TraceComparison.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"
#include "model/SquareWave.h"
#include "model/VectorState.h"
#include "pass/AnalysisDriver.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"
#include "curves/Response.h"
#include "scenario/ChangedValues.h"
#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "spice/SpiceCheck.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// A window that neither beeps nor flashes: the signal is the desktop's cost.
HeadlessLink quietWindow({960, 720}, nullptr);

// The program as after start-up: the gain-and-phase drawing has run once.
PassChoices choices;
CurveState passState;

void paint(Surface& surface) {
    PassOwner owner{choices, passState, &quietWindow, {}};
    paintAnalysis(surface, owner);
}

void startProgram(Analysis analysis) {
    choices = PassChoices{};
    passState.reset();
    DiscardingSurface scratch;
    paint(scratch);
    choices.analysis = analysis;
}

void Sweep(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    GraphDescriptor d;
    storeAnalysisDescriptor(d, circuit, Analysis::GainPhase);
    CurveResponse response{circuit.amplifier, deriveAmplifier(circuit.amplifier), 0.0};
    SweepState sweep;
    UnwrapState unwrap;
    // As a drawing pass does before its arithmetic (Qt's start-up leaves the
    // vector registers in their slow state).
    clearUpperVectorState();
    for (auto _ : state) {
        for (auto it = circuit.curves.rbegin(); it != circuit.curves.rend(); ++it) {
            response.beta = it->ratio;
            for (startSweep(sweep, d); sweepContinues(sweep, d); nextSweepFrequency(sweep)) {
                gainAndPhase(sweep, response.at(sweep.sweepFrequency));
                unwrapPhase(unwrap, sweep.phaseDeg);
            }
        }
        benchmark::DoNotOptimize(sweep.phaseDeg);
    }
}

void RasterPass(benchmark::State& state, Analysis analysis) {
    startProgram(analysis);
    QImage image = newCanvas(1.5);
    QPainter painter(&image);
    QtSurface surface(painter);
    for (auto _ : state) paint(surface);
}

void RecordingPass(benchmark::State& state, Analysis analysis) {
    startProgram(analysis);
    RecordingSurface surface;
    for (auto _ : state) {
        surface.clear();
        paint(surface);
    }
}

// The print path at 600 dots per inch at a print magnification of 1.2, onto a
// fresh A4 page of a PDF document held in memory. Only the pass is timed; the
// page's start is not, and the document's end (compressing the page, embedding
// the font) is shown apart, as end_ms.
void PrintPass(benchmark::State& state, Analysis analysis) {
    startProgram(analysis);
    double endSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        {
            QtSurface surface(painter);
            state.ResumeTiming();
            PassOwner owner{choices, passState, &quietWindow, {}};
            printAnalysis(surface, 600 * 1.2 / 96, 600 * 1.2 / 96, owner);
            state.PauseTiming();
        }
        const auto ending = std::chrono::steady_clock::now();
        painter.end();
        endSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
        state.counters["bytes"] = static_cast<double>(bytes.size());
        state.ResumeTiming();
    }
    state.counters["end_ms"] = benchmark::Counter(1000.0 * endSeconds, benchmark::Counter::kAvgIterations);
}

void EncodePng(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    QImage image = newCanvas(1.5);
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        paint(surface);
    }
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        writeCompactPng(image, buffer);
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

// A lab file at the point cap: a header, then 10,000 lines of frequency (with
// a prefix letter above 1 kHz), gain and phase, comma separated, CRLF ends.
std::string measurementFile() {
    std::string text = "Frequency [Hz],Gain [dB],Phase [deg]\r\n";
    // toChars, not printf: the locale must not turn the points into commas.
    const auto append = [&text](double value, std::chars_format format, int precision) {
        char buffer[32];
        text.append(buffer, toChars(buffer, buffer + sizeof buffer, value, format, precision).ptr);
    };
    for (int i = 0; i < static_cast<int>(kMaxMeasurementPoints); ++i) {
        const double hz = 0.1 * std::pow(10.0, 8.0 * i / (kMaxMeasurementPoints - 1));
        const bool kilo = hz >= 1000.0;
        append(kilo ? hz / 1000.0 : hz, std::chars_format::general, 6);
        text += kilo ? "k," : ",";
        append(33.0 - 0.001 * i, std::chars_format::fixed, 3);
        text += ',';
        append(-180.0 + 0.03 * i, std::chars_format::fixed, 2);
        text += "\r\n";
    }
    return text;
}

// Reading the largest file the program takes (the budget for reading and
// drawing it is 20 ms over the picture alone).
void MeasurementRead(benchmark::State& state) {
    const std::string text = measurementFile();
    for (auto _ : state) {
        MeasurementFile f = readMeasurement(text, SweepRange{});
        benchmark::DoNotOptimize(f.points.data());
        if (f.points.size() != kMaxMeasurementPoints) state.SkipWithError("the file did not read whole");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The model at every one of those points, and the CSV of the comparison.
void MeasurementCompare(benchmark::State& state) {
    const MeasurementFile f = readMeasurement(measurementFile(), SweepRange{});
    for (auto _ : state) {
        const Comparison c = compareWithModel(designCircuit(), 0.01, f.points);
        std::string csv = comparisonCsv(c);
        benchmark::DoNotOptimize(csv.data());
    }
}

// The whole SPICE check of the design's circuit (both netlists written, loaded,
// analysed over 6 curves x 249 points and compared) once the library is loaded.
void SpiceCheckDesign(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    if (checkAgainstSpice(circuit).status != SpiceStatus::Agrees) {
        state.SkipWithError("ngspice is missing or disagrees");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(checkAgainstSpice(circuit));
}

// The transient check of the design's square wave at 100 Hz (6 curves, two
// periods from rest through ngspice's .tran, compared with the model).
void SpiceTransientDesign(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    if (checkTransientAgainstSpice(circuit, 100.0).status != SpiceStatus::Agrees) {
        state.SkipWithError("ngspice is missing or disagrees");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(checkTransientAgainstSpice(circuit, 100.0));
}

// A raster pass of an analysis with SPICE照合's marks over it (both sets, every
// shown curve): compare with Pass/raster/<analysis> for what the marks cost.
void SpiceMarksPass(benchmark::State& state, Analysis analysis) {
    const Circuit circuit = designCircuit();
    const SpiceCheck check = checkAgainstSpice(circuit);
    if (check.status != SpiceStatus::Agrees) {
        state.SkipWithError("ngspice is missing or disagrees");
        return;
    }
    startProgram(analysis);
    PassExtras extras;
    extras.spiceMarks = spiceMarksOf(circuit, check);
    QImage image = newCanvas(1.5);
    QPainter painter(&image);
    QtSurface surface(painter);
    for (auto _ : state) {
        PassOwner owner{choices, passState, &quietWindow, {}, &extras};
        paintAnalysis(surface, owner, circuit);
    }
    state.counters["marks"] = passState.spiceMarksDrawn;
}

// The raster pass with 漸近線 on: against Pass/raster/NAME, what the straight
// lines of the six curves add.
void AsymptotesPass(benchmark::State& state, Analysis analysis) {
    const Circuit circuit = designCircuit();
    startProgram(analysis);
    PassExtras extras;
    extras.asymptotes = true;
    QImage image = newCanvas(1.5);
    QPainter painter(&image);
    QtSurface surface(painter);
    for (auto _ : state) {
        PassOwner owner{choices, passState, &quietWindow, {}, &extras};
        paintAnalysis(surface, owner, circuit);
    }
}

// Every annotation of the design's six curves (and the open loop they are
// predicted from), found on the model as the explore panel asks for them.
void AllAnnotations(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    for (auto _ : state) benchmark::DoNotOptimize(annotateCircuit(circuit));
}

// The readout's numbers for one mouse position: six curves at one frequency,
// each phase moved to the drawn curve's turn.
void ReadoutNumbers(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    double hz = 1234.5;
    for (auto _ : state) {
        const Readout r = readoutAt(circuit, hz);
        double sum = 0.0;
        for (const CurveReading& c : r.curves) sum += phaseNearReference(c.value.phaseDeg, -200.0);
        benchmark::DoNotOptimize(sum);
        hz = hz < 1e6 ? hz * 1.001 : 1234.5;
    }
}

// Registered by name alone (no argument suffix), so that the names stay the
// same from one release to the next.
void registerPasses(const char* kind, void (*pass)(benchmark::State&, Analysis)) {
    std::vector<AnalysisInfo> analyses(allAnalyses().begin(), allAnalyses().end());
    analyses.insert(analyses.end(), exploreAnalyses().begin(), exploreAnalyses().end());
    for (const AnalysisInfo& info : analyses) {
        const std::string name = std::string("Pass/") + kind + "/" + std::string(info.name);
        const Analysis analysis = info.analysis;
        benchmark::RegisterBenchmark(name.c_str(), [pass, analysis](benchmark::State& state) { pass(state, analysis); })
            ->Unit(benchmark::kMillisecond);
    }
}

// Writing a recorded pass as draw-list text (the renderer's drawlist output).
void WriteDrawList(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    RecordingSurface surface;
    paint(surface);
    for (auto _ : state) {
        std::string text = drawListText(surface.ops());
        benchmark::DoNotOptimize(text.data());
    }
}

// One mouse move of the readout as the window handles it: the readout under
// the mouse (six curves, phases on the drawn turns, or the locus pick), the
// widget's picture blitted and the readout drawn over it on a 960 x 720 image.
void ReadoutStep(benchmark::State& state, Analysis analysis) {
    choices = PassChoices{};
    passState.reset();
    const Circuit circuit = designCircuit();
    DrawnCurves drawn;
    QImage picture = newCanvas(1.5);
    {
        QPainter painter(&picture);
        QtSurface surface(painter);
        paint(surface);
        choices.analysis = analysis;
        PassOwner owner{choices, passState, &quietWindow, collectDrawnCurves(circuit, drawn)};
        paintAnalysis(surface, owner, circuit);
    }
    const GraphKind& kind = *analysisInfo(analysis).kind;
    const PlotViewport& v = firstViewport(passState.viewports, kind);
    QImage screen(picture.size(), QImage::Format_RGB32);
    double fraction = 0.1;
    for (auto _ : state) {
        const PointReadout r = readoutAtPoint(circuit, passState.viewports, kind, v.left + v.width * fraction,
                                              v.bottom - v.height * 0.5, drawn);
        QPainter painter(&screen);
        painter.drawImage(0, 0, picture);
        QtSurface surface(painter);
        setScreenMapping(surface, kLogicalWidth, kLogicalHeight, 1.5);
        const DrawContext dc{.surface = surface, .palette = classicPalette(), .window = &quietWindow};
        if (r.found) drawReadout(dc, passState.viewports, kind, r.readout, r.locusCurve);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        fraction = fraction < 0.9 ? fraction + 0.01 : 0.1;
    }
}

// The square wave's answer for the six design ratios: 2 000 samples of the
// switched-on and the steady output over three periods each, and the edge
// figures (rise time, sag) of each ratio.
void SquareWaveSixRatios(benchmark::State& state) {
    const Circuit circuit = designCircuit();
    const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
    for (auto _ : state) {
        for (const FeedbackCurve& curve : circuit.curves) {
            const GainPolynomial g = gainPolynomial(circuit.amplifier, d, curve.ratio);
            const SquareWaveTrace trace = sampleSquareWave(SquareWaveResponse(g, kDefaultSquareWaveHz), 3.0);
            benchmark::DoNotOptimize(trace.steady.data());
            benchmark::DoNotOptimize(edgeFigures(g, kDefaultSquareWaveHz));
        }
    }
}

// The annotations of the design's circuit, computed and drawn over the gain
// and phase graph on a draw list.
void AnnotationsDrawn(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    const Circuit circuit = designCircuit();
    for (auto _ : state) {
        RecordingSurface surface;
        setScreenMapping(surface, kLogicalWidth, kLogicalHeight, 1.5);
        const DrawContext dc{.surface = surface, .palette = classicPalette(), .window = &quietWindow};
        CurveContext pass{dc, passState, {}, {}};
        drawBandwidthAnnotations(circuit, kGainAndPhaseGraph, pass);
        benchmark::DoNotOptimize(surface.ops().data());
    }
}

// The gain-and-phase pass at device pixel ratio 2 (a HiDPI window, or
// morvant-render --scale 2) onto its 1920 x 1440 picture: four times the
// pixels of Pass/raster/gain-phase, the same operations.
void RasterPassRatio2(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    QImage image = newCanvas(1.5 * 2);
    QPainter painter(&image);
    QtSurface surface(painter);
    for (auto _ : state) {
        PassOwner owner{choices, passState, &quietWindow, {}};
        paintAnalysis(surface, owner, designCircuit(), classicPalette(), 2.0);
    }
}

// What a change typed in the explore panel costs at magnification 1.5: the
// whole gain-phase pass of a changed circuit at the largest sweep the panel
// accepts (six curves of 2000 points, one of them positive feedback), with the
// list of changed values, into the window's picture. The budget is 16 ms.
void ChangedPass(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    Circuit circuit = designCircuit();
    circuit.amplifier.couplingCapacitance = 1e-7;
    circuit.amplifier.transconductance = 2.5e-3;
    circuit.curves[2].ratio = -0.04;
    circuit.sweep.pointCount = 2000;
    QImage image = newCanvas(1.5);
    QPainter painter(&image);
    QtSurface surface(painter);
    for (auto _ : state) {
        PassExtras extras;
        extras.changedValuesNote = changedValuesNote(circuit);
        PassOwner owner{choices, passState, &quietWindow, {}, &extras};
        paintAnalysis(surface, owner, circuit);
    }
}

// Reading the largest measurement file and drawing its marks with the
// picture on the raster: the budget is 20 ms over Pass/raster/gain-phase.
void MeasurementOverPicture(benchmark::State& state) {
    startProgram(Analysis::GainPhase);
    const std::string text = measurementFile();
    QImage image = newCanvas(1.5);
    QPainter painter(&image);
    QtSurface surface(painter);
    PassExtras extras;
    for (auto _ : state) {
        MeasurementFile f = readMeasurement(text, SweepRange{});
        extras.measured.points = std::move(f.points);
        extras.measured.nameUtf8 = "bench.csv";
        PassOwner owner{choices, passState, &quietWindow, {}, &extras};
        paintAnalysis(surface, owner);
    }
    state.counters["marks"] = passState.measuredMarksDrawn;
}

// An oscilloscope trace (the model itself, delayed) compared with the
// square-wave steady state, edges aligned: 1000 samples over two periods, as
// the sample file, and the most a file may hold over twenty. The comparison
// is made again at each change of the circuit, so the budget is the panel's.
void ScopeTraceCompare(benchmark::State& state) {
    const Circuit c = designCircuit();
    const SquareWaveResponse unit(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.01), 100.0, 1.0);
    const auto count = static_cast<int>(state.range(0));
    const double interval = 20e-3 / count * (count > 1000 ? 10 : 1);
    std::vector<ScopeSample> samples;
    for (int i = 0; i < count; ++i) {
        const double t = -5e-3 + i * interval;
        samples.push_back({i + 1, t, 0.1 * unit.steady(t - 0.37e-3)});
    }
    for (auto _ : state) benchmark::DoNotOptimize(compareTraceWithSquareWave(unit, samples));
}

// One change typed into the explore panel's 方形波 frequency field while the
// square wave is shown, as the panel and the window carry it out: the text
// read into the field and the circuit checked, the model's command, the
// finished picture onto a recording surface at magnification 1.5 and the
// 解説 the panel shows after it. The frequency alternates between 100 Hz and
// 1 kHz, so every change is a new circuit. The budget is 16 ms.
// With an argument, the largest oscilloscope trace a file may hold is shown
// over it: every change compares it with the changed circuit again.
void PanelChangeSquare(benchmark::State& state) {
    AppModel model;
    model.setDisplayMagnification(1.5);
    model.setAnalysis(Analysis::SquareWave);
    if (state.range(0) > 0) {
        const SquareWaveResponse unit(
            gainPolynomial(model.circuit().amplifier, deriveAmplifier(model.circuit().amplifier), 0.01), 100.0, 1.0);
        std::vector<ScopeSample> samples;
        for (int i = 0; i < state.range(0); ++i) {
            const double t = -5e-3 + i * 1e-6;
            samples.push_back({i + 1, t, 0.1 * unit.steady(t - 0.37e-3)});
        }
        model.setScopeTrace(std::move(samples), "bench.csv");
    }
    RecordingSurface surface;
    const char* texts[] = {"1k", "100"};
    int change = 0;
    for (auto _ : state) {
        Circuit candidate = model.circuit();
        if (setFieldFromText(candidate, "squareWave.frequency", texts[change++ % 2]) ||
            !checkCircuit(candidate).empty()) {
            state.SkipWithError("the panel refused the change");
            break;
        }
        model.setCircuit(candidate);
        surface.clear();
        const PassExtras extras = model.extrasForPaint();
        PassOwner owner{model.choices(), model.passState(), &quietWindow, {}, &extras};
        paintAnalysis(surface, owner, model.circuit(), model.palette());
        benchmark::DoNotOptimize(model.explanation().data());
    }
}

}  // namespace
}  // namespace morvant

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using namespace morvant;
    benchmark::RegisterBenchmark("Sweep", Sweep)->Unit(benchmark::kMicrosecond);
    registerPasses("raster", RasterPass);
    registerPasses("recording", RecordingPass);
    registerPasses("print", PrintPass);
    benchmark::RegisterBenchmark("EncodePng", EncodePng)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteDrawList", WriteDrawList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeasurementRead/10000", MeasurementRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeasurementCompare/10000", MeasurementCompare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeasurementOverPicture/10000", MeasurementOverPicture)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScopeTraceCompare", ScopeTraceCompare)
        ->Arg(1000)
        ->Arg(static_cast<int64_t>(kMaxScopeSamples))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SpiceCheck/design", SpiceCheckDesign)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SpiceCheck/transient-100Hz", SpiceTransientDesign)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    registerPasses("spice-marks", SpiceMarksPass);
    registerPasses("asymptotes", AsymptotesPass);
    benchmark::RegisterBenchmark("Annotations", AllAnnotations)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Readout", ReadoutNumbers)->Unit(benchmark::kMicrosecond);
    for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
        benchmark::RegisterBenchmark(("ReadoutStep/" + std::string(info.name)).c_str(),
                                     [analysis](benchmark::State& state) { ReadoutStep(state, analysis); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("SquareWave/six-ratios", SquareWaveSixRatios)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AnnotationsDrawn", AnnotationsDrawn)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Pass/raster-ratio2/gain-phase", RasterPassRatio2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pass/changed/gain-phase", ChangedPass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelChange/square", PanelChangeSquare)
        ->Arg(0)
        ->Arg(static_cast<int64_t>(kMaxScopeSamples))
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
