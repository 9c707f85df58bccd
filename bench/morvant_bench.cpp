// Figures to compare from one release to the next: the sweep alone, one
// complete drawing pass per analysis onto each kind of surface, PNG encoding.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "draw/DiscardingSurface.h"
#include "draw/QtOutput.h"
#include "draw/QtSurface.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessWindow.h"
#include "draw/RecordingSurface.h"
#include "model/VectorState.h"
#include "pass/AnalysisDriver.h"
#include "pass/PaintPass.h"
#include "plot/Response.h"

namespace morvant {
namespace {

// A window that neither beeps nor flashes: the signal is the desktop's cost.
HeadlessWindow quietWindow({960, 720}, nullptr);

// The program as after start-up: the gain-and-phase drawing has run once.
WindowChoices choices;
PassState passState;

void paint(Surface& surface) {
    PassOwner owner{choices, passState, &quietWindow, {}};
    paintAnalysis(surface, owner);
}

void startProgram(Analysis analysis) {
    choices = WindowChoices{};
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

// Registered by name alone (no argument suffix), so that the names stay the
// same from one release to the next.
void registerPasses(const char* kind, void (*pass)(benchmark::State&, Analysis)) {
    for (const AnalysisInfo& info : allAnalyses()) {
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
