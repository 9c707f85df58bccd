#pragma once
// Everything the user has chosen, as one object: the analysis, the drawing
// modes and magnifications, the circuit, the explorations drawn into the
// picture (annotations, measurement, SPICE marks), the palette, and what the
// drawings carry from one to the next. The menus and the explore panel change
// it only through its commands; whoever shows it (the Qt window, a test, a
// browser page) subscribes and hears what changed. Standard C++ only: no face
// of the program is needed to hold or change it.
//
// What follows from a change is worked out once per change, never per paint:
// the teaching annotations and the 解説 text of the circuit are computed the
// first time they are asked for after the circuit changed, and kept.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "teaching/Annotations.h"
#include "model/Circuit.h"
#include "pass/PaintPass.h"
#include "pass/PassExtras.h"
#include "pass/TeachingMarks.h"
#include "pass/PassChoices.h"
#include "curves/CurveState.h"

namespace morvant {

// The curve a measurement is compared with until the student picks another:
// the classic family's 1 % curve, the one the lab course builds and the
// sample was made at. Kept when another file is opened.
inline constexpr double kDefaultComparedRatio = 0.01;

// What a change touched; a listener redraws or recomputes only what depends on it.
enum class ModelChange {
    Analysis,       // the analysis menu
    DrawMode,       // redraw / overlay / clear / draw data
    Magnification,  // display or print magnification (keys, dialog)
    KeyEcho,        // the last typed key
    Circuit,        // constants, feedback ratios, sweep, axes
    Annotations,    // 注釈 or 漸近線 on or off
    Measurement,    // a measurement opened or removed, or its compared ratio
    SpiceMarks,     // the simulator's points over the curves
    Readout,        // the readout drawn into the picture (renderer-style, at a frequency)
    Palette,        // classic or accessible colours
    Language,       // the language of the picture's and the faces' texts
    Lecture,        // 講義モード on or off
    Highlight,      // the part of 回路図 whose field the panel edits
};

class AppModel {
public:
    using Listener = std::function<void(ModelChange)>;
    using Subscription = std::size_t;

    AppModel() = default;
    // Listeners hold references to the model they were given: it stays where it is.
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // Listeners are told after every command, in the order they subscribed.
    Subscription subscribe(Listener listener);
    void unsubscribe(Subscription subscription);

    // ---- What the user has chosen ------------------------------------------
    const PassChoices& choices() const { return choices_; }
    const Circuit& circuit() const { return circuit_; }
    const PassExtras& extras() const { return extras_; }
    const Palette& palette() const { return *palette_; }
    const std::vector<std::string>& piledNotes() const { return piledNotes_; }
    // Redraw mode, or a clear not yet followed by a drawing: the next repaint erases.
    bool repaintErases() const { return choices_.redrawErases == 1 || choices_.clearRequested == 1; }

    // ---- Commands of the menus, the keys and the dialogs ------------------
    void setAnalysis(Analysis analysis);
    void setRedrawMode();   // 再描画: every repaint erases first
    void setOverlayMode();  // 重ね描き: drawings pile up on the picture
    void requestClear();    // 消去: the next repaint erases, whatever the mode
    void drawData();        // データ描画: the clear is forgotten
    void setDisplayMagnification(double magnification);
    void setPrintMagnification(double magnification);
    // The typed byte echoed after the print hint.
    void setKeyEcho(char byte);

    // ---- Commands of the explore panel and the 探索 menu -----------------
    void setCircuit(const Circuit& circuit);
    void setAnnotationsShown(bool on);
    // 漸近線: told as a change of the annotations (a drawing over the curves).
    void setAsymptotesShown(bool on);
    void setAccessiblePalette(bool on);
    // 講義モード: the screen's picture in large type with thick curves (the
    // faces also fill the screen); nothing is told when it is already so.
    void setLectureMode(bool on);
    // The language the picture and the faces write in; nothing is told when
    // it is the one already chosen.
    void setLanguage(Language language);
    Language language() const { return choices_.language; }
    // A measurement read from a file: its points and its (escaped) name. The
    // compared ratio is kept when it is a ratio, else the default.
    void setMeasurement(std::vector<MeasuredPoint> points, std::string nameUtf8);
    // An oscilloscope trace read from a file: its samples and its (escaped)
    // name, compared with the steady state of the measurement's compared ratio.
    void setScopeTrace(std::vector<ScopeSample> samples, std::string nameUtf8);
    // The measurement and the trace; false when there was neither.
    bool removeMeasurement();
    // The ratio the measurement is compared with; false (nothing changed) for a
    // value outside 0..1 or the one already set.
    bool setComparedRatio(double beta);
    void setSpiceMarks(SpiceMarks marks);
    // The readout drawn into the picture at `hz` (0: none), as the renderer draws it.
    void setReadoutHz(double hz);
    // The part of 回路図 whose field the explore panel is editing (None: no
    // field of a part); told only when it changes. Only the diagram shows it.
    void setHighlightedPart(SchematicPart part);

    // ---- Derived from the circuit, once per change -------------------------
    const CircuitAnnotations& annotations() const;
    const std::string& explanation() const;  // the 解説 text (UTF-8)
    // The trace against the model's steady state (not valid without a trace).
    const TraceComparison& scopeComparison() const;
    // How many times each was computed since the model was made: a paint
    // never adds one, a change of the circuit at most one.
    int annotationsComputed() const { return annotationsComputed_; }
    int explanationsComputed() const { return explanationsComputed_; }

    // ---- The drawings ----------------------------------------------------
    // What the drawings carry from one to the next, and what the last screen
    // paint drew (the readout's phase turns and locus). Passes write them.
    CurveState& passState() { return pass_; }
    const CurveState& passState() const { return pass_; }
    DrawnCurves& drawn() { return drawn_; }
    const DrawnCurves& drawn() const { return drawn_; }

    // What a print draws after the analysis: the list of changed values when
    // the circuit is not the design's, and the annotations computed for it.
    PassExtras extrasForPrint() const;
    // What a screen paint draws after the analysis: as a print, with the
    // circuit joining the pile of the picture (numbered in overlay mode).
    PassExtras extrasForPaint();
    // The picture was erased: no circuit is piled on it any more.
    void pictureErased() { piledNotes_.clear(); }

private:
    void tell(ModelChange change);
    void forgetScopeComparison();

    PassChoices choices_;
    Circuit circuit_ = designCircuit();
    PassExtras extras_;
    const Palette* palette_ = &classicPalette();
    // The changed values' notes of the circuits drawn on the picture since it
    // was last erased, in drawing order: overlay mode numbers them.
    std::vector<std::string> piledNotes_;
    CurveState pass_;
    DrawnCurves drawn_;

    // Computed for circuit_ when first asked for; reset by a change of it.
    mutable std::unique_ptr<const CircuitAnnotations> annotations_;
    mutable std::unique_ptr<const std::string> explanation_;
    mutable std::unique_ptr<const TraceComparison> scopeComparison_;
    mutable int annotationsComputed_ = 0;
    mutable int explanationsComputed_ = 0;

    std::vector<std::pair<Subscription, Listener>> listeners_;
    Subscription nextSubscription_ = 1;
};

}  // namespace morvant
