#pragma once
// Shared test helpers: a model of the test's own for every test.

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>

#include "model/Amplifier.h"
#include "shell/WindowState.h"

namespace morvant::testing {

// A model as the program starts with it, and the window's face over it (no
// window link until a test gives one).
struct TestModel {
    AppModel model;
    WindowFace face{model};
};

// Shift-JIS bytes of a UTF-8 literal, for comparing with the program's texts.
std::string sjis(const char* utf8);

// Af of the amplifier written out once more with std::complex, node by node
// from the circuit diagram (the drain node R' || C_o drives the coupling
// capacitor into R_in || C_in), with the program's 2 pi, 6.2831854: an
// independent check on the model's code.
std::complex<double> referenceGain(const AmplifierConstants& k, double beta, double hz);

// While it lives, every graph shows the golden pictures' date stamp
// ("Oct 30 1999") instead of the build's; the build's comes back after.
class GoldenDate {
public:
    GoldenDate();
    ~GoldenDate();
    GoldenDate(const GoldenDate&) = delete;
    GoldenDate& operator=(const GoldenDate&) = delete;

private:
    const char* saved_;
};

// Every test draws its own model; nothing of the program outlives a test.
class ProgramStateTest : public ::testing::Test {
protected:
    AppModel& model() { return app_->model; }
    WindowFace& face() { return app_->face; }
    // A fresh model and face, as at start-up (the next run of the program).
    void resetProgramState() { app_ = std::make_unique<TestModel>(); }

private:
    std::unique_ptr<TestModel> app_ = std::make_unique<TestModel>();
};

}  // namespace morvant::testing

#include <string_view>
#include <vector>

#include "draw/DrawListJson.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"

namespace morvant {

// Failed comparisons of operation values print their draw-list lines.
inline void PrintTo(const DrawOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const MappingOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const LineOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const PixelOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const RectOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const TextOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const ClipOp& op, std::ostream* os) { *os << drawOpLine(op); }
inline void PrintTo(const Point& p, std::ostream* os) { *os << '[' << p.x << ',' << p.y << ']'; }

}  // namespace morvant

namespace morvant::testing {

// A fresh program drawing onto a recording surface, with a headless window
// that records the completion signal there too. `context` is what the
// primitives draw with when a test calls them directly (screen, scale 1).
class DrawingTest : public ProgramStateTest {
protected:
    RecordingSurface surface;
    HeadlessLink window{{960, 720}, &surface};
    DrawContext context{.surface = surface, .palette = classicPalette(), .window = &window};
    GraphViewports& views = model().passState().viewports;  // the test's model's, for all of the test

    void SetUp() override;
    // Recorded operations of one kind, in order.
    template <typename Op>
    std::vector<Op> opsOf() const {
        std::vector<Op> found;
        for (const DrawOp& op : surface.ops())
            if (const Op* o = std::get_if<Op>(&op)) found.push_back(*o);
        return found;
    }
    // A pass of the window's analysis with the test's window and context.
    void paint();
    void print(double scaleX, double scaleY);
};

}  // namespace morvant::testing
