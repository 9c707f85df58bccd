// The application model: everything the user chose, as an object of its own.
// Two models never share anything, and what follows a change of one (the
// annotations, the 解説) is worked out once per change, never per paint.
#include "TestSupport.h"
#include "appmodel/AppModel.h"
#include "teaching/Explanation.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "shell/WindowState.h"

namespace morvant::testing {
namespace {

// A model, the face that paints it into a window stand-in, and the draw list
// of its paints.
struct PaintedModel {
    TestModel app;
    HeadlessLink window{{960, 720}, nullptr};
    PaintedModel() { app.face.window = &window; }
    AppModel& model() { return app.model; }
    std::string paint() {
        RecordingSurface surface;
        paintWindow(app.face, surface);
        return drawListText(surface.ops());
    }
};

Circuit changedCircuit() {
    Circuit c = designCircuit();
    c.amplifier.couplingCapacitance = 100e-9;
    c.curves[2].ratio = 0.05;
    return c;
}

// The second model: another circuit on another analysis, in overlay mode.
void chooseOtherThings(AppModel& model) {
    model.setAnalysis(Analysis::Locus);
    model.setOverlayMode();
    model.setCircuit(changedCircuit());
    model.setDisplayMagnification(1.0);
}

TEST(TwoModels, DrawSideBySideAndNeitherChangesTheOther) {
    PaintedModel first;
    PaintedModel second;
    chooseOtherThings(second.model());
    // What each draws alone, twice over (the second paint carries what the first left).
    PaintedModel firstAlone;
    PaintedModel secondAlone;
    chooseOtherThings(secondAlone.model());
    firstAlone.paint();
    secondAlone.paint();
    const std::string firstExpected = firstAlone.paint();
    const std::string secondExpected = secondAlone.paint();
    ASSERT_NE(firstExpected, secondExpected);

    // Interleaved, each draws exactly what it draws alone.
    first.paint();
    second.paint();
    EXPECT_EQ(first.paint(), firstExpected);
    EXPECT_EQ(second.paint(), secondExpected);

    // The first kept every choice of its own.
    EXPECT_EQ(first.model().choices().analysis, Analysis::GainPhase);
    EXPECT_EQ(first.model().choices().redrawErases, 1);
    EXPECT_EQ(first.model().choices().displayMagnification, 1.5);
    EXPECT_EQ(first.model().circuit(), designCircuit());
    EXPECT_TRUE(first.model().piledNotes().empty());
    EXPECT_EQ(second.model().piledNotes().size(), 1u);  // the changed circuit, on its own picture only
    EXPECT_TRUE(first.model().drawn().locus[0].empty());
    EXPECT_FALSE(second.model().drawn().locus[0].empty());

    // A command on one is not a command on the other.
    second.model().setAnnotationsShown(true);
    second.model().setAccessiblePalette(true);
    EXPECT_FALSE(first.model().extras().bandwidthAnnotations);
    EXPECT_EQ(&first.model().palette(), &classicPalette());
    EXPECT_EQ(first.paint(), firstExpected);
}

TEST(AppModelChanges, EveryCommandTellsItsListenersWhatChanged) {
    AppModel model;
    std::vector<ModelChange> heard;
    const AppModel::Subscription id = model.subscribe([&heard](ModelChange change) { heard.push_back(change); });
    model.setAnalysis(Analysis::Gain);
    model.setOverlayMode();
    model.requestClear();
    model.setPrintMagnification(0.8);
    model.setKeyEcho('q');
    model.setCircuit(changedCircuit());
    model.setAnnotationsShown(true);
    model.setAnnotationsShown(true);  // already on: nothing changed, nothing told
    EXPECT_FALSE(model.setComparedRatio(1.5));  // refused: not a ratio
    EXPECT_TRUE(model.setComparedRatio(0.1));
    EXPECT_FALSE(model.removeMeasurement());  // none to remove
    model.setAccessiblePalette(true);
    model.setLanguage(Language::English);
    model.setLanguage(Language::English);  // already English: nothing told
    model.setLectureMode(true);
    model.setLectureMode(true);  // already on: nothing told
    model.setHighlightedPart(SchematicPart::DrainResistor);
    model.setHighlightedPart(SchematicPart::DrainResistor);  // already lit: nothing told
    const std::vector<ModelChange> expected = {
        ModelChange::Analysis,    ModelChange::DrawMode,    ModelChange::DrawMode,   ModelChange::Magnification,
        ModelChange::KeyEcho,     ModelChange::Circuit,     ModelChange::Annotations, ModelChange::Measurement,
        ModelChange::Palette,     ModelChange::Language,    ModelChange::Lecture,     ModelChange::Highlight,
    };
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(model.repaintErases());  // overlay, but a clear is pending

    model.unsubscribe(id);
    model.setAnalysis(Analysis::Phase);
    EXPECT_EQ(heard.size(), expected.size());
}

// The annotations are computed when the circuit changes and a picture or the
// 解説 needs them, once; a paint of the same circuit reuses them.
TEST(AppModelChanges, AnnotationsAndExplanationAreComputedOncePerChangeNotPerPaint) {
    PaintedModel painted;
    AppModel& model = painted.model();
    for (int i = 0; i < 3; ++i) painted.paint();
    EXPECT_EQ(model.annotationsComputed(), 0);  // the classic picture never needs them

    model.setAnnotationsShown(true);
    const std::string annotated = painted.paint();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(painted.paint(), annotated);
    for (int i = 0; i < 3; ++i) model.explanation();
    EXPECT_EQ(model.annotationsComputed(), 1);
    EXPECT_EQ(model.explanationsComputed(), 1);

    model.setCircuit(changedCircuit());
    for (int i = 0; i < 5; ++i) painted.paint();
    EXPECT_EQ(model.explanation(), explanationText(changedCircuit(), annotateCircuit(changedCircuit())));
    EXPECT_EQ(model.annotationsComputed(), 2);
    EXPECT_EQ(model.explanationsComputed(), 2);

    model.setCircuit(changedCircuit());  // the same values again: nothing to work out
    painted.paint();
    model.explanation();
    EXPECT_EQ(model.annotationsComputed(), 2);
    EXPECT_EQ(model.explanationsComputed(), 2);
}

// What the pass draws from the model's annotations is what it draws from its own.
TEST(AppModelChanges, ThePassDrawsTheModelsAnnotationsAsItsOwn) {
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Locus}) {
        SCOPED_TRACE(int(analysis));
        AppModel model;
        model.setAnalysis(analysis);
        model.setCircuit(changedCircuit());
        model.setAnnotationsShown(true);
        const auto drawnWith = [&model](const CircuitAnnotations* annotations) {
            PassExtras extras = model.extrasForPrint();
            extras.annotations = annotations;
            CurveState state;
            RecordingSurface surface;
            PassOwner owner{model.choices(), state, nullptr, {}, &extras};
            paintAnalysis(surface, owner, model.circuit());
            return drawListText(surface.ops());
        };
        const std::string own = drawnWith(nullptr);
        EXPECT_EQ(drawnWith(&model.annotations()), own);
        PassExtras none = model.extrasForPrint();
        none.bandwidthAnnotations = false;
        CurveState state;
        RecordingSurface plain;
        PassOwner owner{model.choices(), state, nullptr, {}, &none};
        paintAnalysis(plain, owner, model.circuit());
        EXPECT_NE(drawListText(plain.ops()), own);  // the annotations were drawn
    }
}

}  // namespace
}  // namespace morvant::testing
