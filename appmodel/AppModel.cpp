#include "appmodel/AppModel.h"

#include <algorithm>
#include <cmath>

#include "teaching/Explanation.h"
#include "scenario/ChangedValues.h"

namespace morvant {

AppModel::Subscription AppModel::subscribe(Listener listener) {
    const Subscription id = nextSubscription_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AppModel::unsubscribe(Subscription subscription) {
    std::erase_if(listeners_, [subscription](const auto& entry) { return entry.first == subscription; });
}

void AppModel::tell(ModelChange change) {
    // A listener may subscribe or unsubscribe while it is told: tell a copy.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) entry.second(change);
}

void AppModel::setAnalysis(Analysis analysis) {
    // The 解説 has the square wave's paragraph while its analysis is shown.
    if (isTimeAnalysis(analysis) != isTimeAnalysis(choices_.analysis)) explanation_.reset();
    choices_.analysis = analysis;
    tell(ModelChange::Analysis);
}

void AppModel::setRedrawMode() {
    choices_.redrawErases = 1;
    choices_.clearRequested = 0;
    tell(ModelChange::DrawMode);
}

void AppModel::setOverlayMode() {
    choices_.redrawErases = 0;
    choices_.clearRequested = 0;
    tell(ModelChange::DrawMode);
}

void AppModel::requestClear() {
    choices_.clearRequested = 1;
    tell(ModelChange::DrawMode);
}

void AppModel::drawData() {
    choices_.clearRequested = 0;
    tell(ModelChange::DrawMode);
}

void AppModel::setDisplayMagnification(double magnification) {
    choices_.displayMagnification = magnification;
    tell(ModelChange::Magnification);
}

void AppModel::setPrintMagnification(double magnification) {
    choices_.printMagnification = magnification;
    tell(ModelChange::Magnification);
}

void AppModel::setKeyEcho(char byte) {
    choices_.keyText[0] = byte;
    choices_.keyText[1] = '\0';
    tell(ModelChange::KeyEcho);
}

void AppModel::setCircuit(const Circuit& circuit) {
    if (circuit != circuit_) {
        circuit_ = circuit;
        annotations_.reset();
        forgetScopeComparison();
    }
    // Told even when nothing differs: the panel's every accepted entry is a
    // drawing the user asked for.
    tell(ModelChange::Circuit);
}

void AppModel::setAnnotationsShown(bool on) {
    if (extras_.bandwidthAnnotations == on) return;
    extras_.bandwidthAnnotations = on;
    tell(ModelChange::Annotations);
}

void AppModel::setAsymptotesShown(bool on) {
    if (extras_.asymptotes == on) return;
    extras_.asymptotes = on;
    tell(ModelChange::Annotations);
}

void AppModel::setAccessiblePalette(bool on) {
    palette_ = on ? &accessiblePalette() : &classicPalette();
    tell(ModelChange::Palette);
}

void AppModel::setLectureMode(bool on) {
    if (choices_.lectureMode == on) return;
    choices_.lectureMode = on;
    tell(ModelChange::Lecture);
}

void AppModel::setLanguage(Language language) {
    if (language == choices_.language) return;
    choices_.language = language;
    explanation_.reset();  // written in the language of the moment
    tell(ModelChange::Language);
}

void AppModel::setMeasurement(std::vector<MeasuredPoint> points, std::string nameUtf8) {
    MeasuredMarks& marks = extras_.measured;
    marks.points = std::move(points);
    marks.nameUtf8 = std::move(nameUtf8);
    if (!(marks.comparedRatio >= 0.0 && marks.comparedRatio <= 1.0)) marks.comparedRatio = kDefaultComparedRatio;
    tell(ModelChange::Measurement);
}

void AppModel::setScopeTrace(std::vector<ScopeSample> samples, std::string nameUtf8) {
    ScopeTraceMarks& trace = extras_.scopeTrace;
    trace.samples = std::move(samples);
    trace.nameUtf8 = std::move(nameUtf8);
    MeasuredMarks& marks = extras_.measured;
    if (!(marks.comparedRatio >= 0.0 && marks.comparedRatio <= 1.0)) marks.comparedRatio = kDefaultComparedRatio;
    trace.comparedRatio = marks.comparedRatio;
    forgetScopeComparison();
    tell(ModelChange::Measurement);
}

bool AppModel::removeMeasurement() {
    if (!extras_.anyMeasurement()) return false;
    MeasuredMarks& marks = extras_.measured;
    marks.points.clear();
    marks.nameUtf8.clear();
    extras_.scopeTrace.samples.clear();
    extras_.scopeTrace.nameUtf8.clear();
    forgetScopeComparison();
    tell(ModelChange::Measurement);
    return true;
}

bool AppModel::setComparedRatio(double beta) {
    if (!std::isfinite(beta) || beta < 0.0 || beta > 1.0) return false;
    MeasuredMarks& marks = extras_.measured;
    if (marks.comparedRatio == beta) return false;
    marks.comparedRatio = beta;
    extras_.scopeTrace.comparedRatio = beta;
    forgetScopeComparison();
    tell(ModelChange::Measurement);
    return true;
}

void AppModel::setSpiceMarks(SpiceMarks marks) {
    extras_.spiceMarks = std::move(marks);
    tell(ModelChange::SpiceMarks);
}

void AppModel::setReadoutHz(double hz) {
    extras_.readoutHz = hz;
    tell(ModelChange::Readout);
}

void AppModel::setHighlightedPart(SchematicPart part) {
    if (part == choices_.highlightedPart) return;
    choices_.highlightedPart = part;
    tell(ModelChange::Highlight);
}

const CircuitAnnotations& AppModel::annotations() const {
    if (!annotations_) {
        annotations_ = std::make_unique<const CircuitAnnotations>(annotateCircuit(circuit_));
        ++annotationsComputed_;
    }
    return *annotations_;
}

const std::string& AppModel::explanation() const {
    if (!explanation_) {
        std::string text = explanationText(circuit_, annotations(), choices_.language);
        if (isTimeAnalysis(choices_.analysis)) {
            text += squareWaveExplanationText(circuit_, circuit_.squareWave.frequencyHz, choices_.language);
            const ScopeTraceMarks& trace = extras_.scopeTrace;
            if (!trace.empty())
                text += scopeTraceExplanationText(trace.nameUtf8, scopeComparison(), trace.comparedRatio,
                                                  choices_.language);
        }
        explanation_ = std::make_unique<const std::string>(std::move(text));
        ++explanationsComputed_;
    }
    return *explanation_;
}

// The comparison searches the edge over a thousand steps of a period, each a
// pass over every sample: kept from one paint to the next.
const TraceComparison& AppModel::scopeComparison() const {
    if (!scopeComparison_) {
        const ScopeTraceMarks& trace = extras_.scopeTrace;
        scopeComparison_ = std::make_unique<const TraceComparison>(
            trace.empty() ? TraceComparison{}
                          : compareScopeTrace(trace.samples, circuit_, trace.comparedRatio, circuit_.squareWave.frequencyHz));
    }
    return *scopeComparison_;
}

// The 解説 states the comparison: it goes with it.
void AppModel::forgetScopeComparison() {
    scopeComparison_.reset();
    explanation_.reset();
}

PassExtras AppModel::extrasForPrint() const {
    PassExtras extras = extras_;
    // Only the square-wave picture draws the trace.
    if (!extras.scopeTrace.empty() && isTimeAnalysis(choices_.analysis))
        extras.scopeTrace.comparison = scopeComparison();
    extras.changedValuesNote.clear();
    if (circuit_ != designCircuit()) extras.changedValuesNote = changedValuesNote(circuit_, choices_.language);
    // Only a picture that shows them needs them: the classic one never asks.
    if (extras.bandwidthAnnotations) extras.annotations = &annotations();
    return extras;
}

// The screen's picture keeps what earlier passes drew until it is erased: the
// pass's circuit joins the pile, and in overlay mode every circuit on it gets a
// numbered line of its own, this one its number beside its curves too.
PassExtras AppModel::extrasForPaint() {
    PassExtras extras = extrasForPrint();
    if (!extras.changedValuesNote.empty()) {
        auto& pile = piledNotes_;
        auto found = std::find(pile.begin(), pile.end(), extras.changedValuesNote);
        if (found == pile.end()) found = pile.insert(pile.end(), extras.changedValuesNote);
        if (choices_.redrawErases == 0) extras.overlaidNumber = int(found - pile.begin()) + 1;
    }
    if (choices_.redrawErases == 0) extras.overlaidNotes = piledNotes_;
    return extras;
}

}  // namespace morvant
