// The 回路図 analysis: `--analysis schematic` on the command line and only the
// 探索 menu's; the draw list names every part once with its value in the
// circuit drawn, the texts inside the picture and clear of each other at every
// magnification and in both languages; the parts' hit boxes and fields; the
// highlighted part in its colour, and nowhere but on the diagram.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"
#include "draw/RecordingSurface.h"
#include "pass/Schematic.h"
#include "scenario/CircuitFields.h"
#include "shell/ExploreMenu.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

std::vector<TextOp> paintSchematic(const Circuit& circuit, Language language = Language::Japanese,
                                   double magnification = 1.5, SchematicPart highlighted = SchematicPart::None,
                                   Analysis analysis = Analysis::Schematic) {
    RenderOptions options;
    options.analysis = analysis;
    options.circuit = circuit;
    options.language = language;
    options.magnification = magnification;
    Program program(options);
    program.choices.highlightedPart = highlighted;
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface);
    std::vector<TextOp> texts;
    for (const DrawOp& op : surface.ops())
        if (const auto* t = std::get_if<TextOp>(&op)) texts.push_back(*t);
    return texts;
}

std::vector<DrawOp> opsOf(Analysis analysis, SchematicPart highlighted) {
    RenderOptions options;
    options.analysis = analysis;
    Program program(options);
    program.choices.highlightedPart = highlighted;
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface);
    return surface.ops();
}

// A text's box in logical units: a cell per Shift-JIS byte.
SchematicBox boxOf(const TextOp& t) {
    const int cells = static_cast<int>(toSjis(t.text).size());
    return {t.at.x, t.at.y, t.at.x + cells * t.width, t.at.y + t.height};
}

bool overlap(const SchematicBox& a, const SchematicBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(SchematicCommandLine, IsAnAnalysisOfTheExploreMenuOnly) {
    std::string error;
    const std::optional<RenderCommandLine> line =
        parseRenderCommandLine({"--analysis", "schematic", "-o", "s.svg"}, error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_EQ(line->options.analysis, Analysis::Schematic);
    const std::optional<RenderCommandLine> all = parseRenderCommandLine({"--analysis", "all", "-o", "d/"}, error);
    ASSERT_TRUE(all.has_value()) << error;
    EXPECT_EQ(std::count(all->analyses.begin(), all->analyses.end(), Analysis::Schematic), 0);
    EXPECT_EQ(analysisInfo(Analysis::Schematic).commandId, static_cast<int>(ExploreCommand::Schematic));
    EXPECT_EQ(static_cast<int>(ExploreCommand::Schematic), 914);
    EXPECT_FALSE(analysisOfCommand(914).has_value());
    EXPECT_TRUE(std::any_of(exploreItems().begin(), exploreItems().end(), [](const ExploreItem& item) {
        return item.command == ExploreCommand::Schematic && std::string(item.captionUtf8) == "回路図";
    }));
    for (const AnalysisInfo& info : allAnalyses()) EXPECT_FALSE(isSchematicAnalysis(info.analysis)) << info.name;
    // It sweeps nothing: its CSV is the header alone.
    EXPECT_EQ(renderCsv(line->options), "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg\n");
}

// The names and values of every part, written out here by hand for each
// circuit: C_in is (1 + gm (r_d || R_D)) C_gd + C_gs.
struct LabelCase {
    const char* name;
    Circuit circuit;
    std::map<std::string, std::string> values;  // name -> value
};

std::vector<LabelCase> labelCases() {
    Circuit changed = designCircuit();
    changed.amplifier.drainResistor = 4700.0;          // R' = 4205.8, A_0 = -42.058
    changed.amplifier.gateDrainCapacitance = 2.2e-12;  // C_in = 43.058 x 2.2p + 20p = 114.73p
    changed.amplifier.couplingCapacitance = 4.7e-6;
    changed.amplifier.gateResistor = 2.2e6;
    changed.curves[2].ratio = 0.05;
    changed.curves[5].shown = false;
    return {
        {"design",
         designCircuit(),
         {{"g_m", "10 mS"}, {"C_gs", "20 pF"}, {"C_gd", "3 pF"}, {"R_D", "10 kΩ"}, {"r_d", "40 kΩ"},
          {"C_ds", "3 pF"}, {"C_c", "10 nF"}, {"R_G", "1 MΩ"}, {"C_in", "263 pF"}, {"β", "0, 1, 3, 10, 30, 100 %"}}},
        {"changed",
         changed,
         {{"g_m", "10 mS"}, {"C_gs", "20 pF"}, {"C_gd", "2.2 pF"}, {"R_D", "4.7 kΩ"}, {"r_d", "40 kΩ"},
          {"C_ds", "3 pF"}, {"C_c", "4.7 uF"}, {"R_G", "2.2 MΩ"}, {"C_in", "114.7 pF"}, {"β", "0, 1, 5, 10, 30 %"}}},
    };
}

// Each name once, its value the next text, a line below and no farther
// aside than the longer of the two.
TEST(SchematicPicture, EveryPartIsNamedOnceWithItsValue) {
    for (const LabelCase& c : labelCases()) {
        for (Language language : {Language::Japanese, Language::English}) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::English ? " en" : " ja"));
            const std::vector<TextOp> texts = paintSchematic(c.circuit, language);
            for (const auto& [name, value] : c.values) {
                SCOPED_TRACE(name);
                const auto named = [&](const TextOp& t) { return t.text == name; };
                ASSERT_EQ(std::count_if(texts.begin(), texts.end(), named), 1);
                const auto at = std::find_if(texts.begin(), texts.end(), named);
                ASSERT_NE(at + 1, texts.end());
                const TextOp& shown = *(at + 1);
                EXPECT_EQ(shown.text, value);
                EXPECT_GE(shown.at.y, at->at.y + at->height);
                EXPECT_LE(shown.at.y, at->at.y + 2 * at->height);
                const SchematicBox a = boxOf(*at), b = boxOf(shown);
                EXPECT_TRUE(a.left < b.right && b.left < a.right) << "the value is not under its name";
            }
        }
    }
}

TEST(SchematicPicture, TextsLieInsideAndApartAtEveryMagnification) {
    Circuit wide = designCircuit();  // values of the most cells the letters write
    wide.amplifier.gateResistor = 123.4e3;
    wide.amplifier.drainResistor = 999.9e3;
    wide.amplifier.drainResistance = 1.234e6;
    wide.amplifier.transconductance = 123.4e-3;
    wide.amplifier.couplingCapacitance = 4.567e-6;
    wide.amplifier.gateDrainCapacitance = 123.4e-12;
    wide.curves = {{{-12.5e-2}, {0.0125}, {0.333}, {1.5}, {2.75}, {10.0}}};
    for (const Circuit& circuit : {designCircuit(), wide}) {
        for (Language language : {Language::Japanese, Language::English}) {
            for (double magnification : {0.5, 1.0, 1.5, 4.0}) {
                SCOPED_TRACE(std::to_string(magnification) + (language == Language::English ? " en" : " ja"));
                const std::vector<TextOp> texts = paintSchematic(circuit, language, magnification);
                ASSERT_GE(texts.size(), 20u);
                for (size_t i = 0; i < texts.size(); ++i) {
                    const SchematicBox a = boxOf(texts[i]);
                    EXPECT_EQ(texts[i].angle, 0) << texts[i].text;
                    // Above the bottom 34 units, which the window's caption and menu bar
                    // hide (its outer size is the picture's).
                    EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= 640 && a.bottom <= 446) << texts[i].text;
                    for (size_t j = i + 1; j < texts.size(); ++j)
                        EXPECT_FALSE(overlap(a, boxOf(texts[j]))) << texts[i].text << " over " << texts[j].text;
                }
            }
        }
    }
}

// A click on a part's label finds the part, the boxes are apart, and every
// part but C_in leads to a field of the panel that leads back to it.
TEST(SchematicHitBoxes, LabelsAnswerForTheirPartsAndFieldsLeadBack) {
    const std::vector<TextOp> texts = paintSchematic(designCircuit());
    const std::vector<SchematicLabel> labels = schematicLabels(designCircuit());
    ASSERT_EQ(labels.size(), 10u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const SchematicLabel& label = labels[i];
        SCOPED_TRACE(label.name);
        // The name, and the value drawn next (two parts may have the same value).
        const auto named = std::find_if(texts.begin(), texts.end(), [&](const TextOp& t) { return t.text == label.name; });
        ASSERT_NE(named, texts.end());
        ASSERT_NE(named + 1, texts.end());
        ASSERT_EQ((named + 1)->text, label.value);
        for (const TextOp* text : {&*named, &*(named + 1)}) {
            const SchematicBox b = boxOf(*text);
            EXPECT_EQ(schematicPartAt((b.left + b.right) / 2, (b.top + b.bottom) / 2), label.part);
            EXPECT_EQ(schematicPartAt(b.left, b.top), label.part);
            EXPECT_EQ(schematicPartAt(b.right - 1, b.bottom - 1), label.part);
        }
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(overlap(schematicHitBox(label.part), schematicHitBox(labels[j].part))) << labels[j].name;
        const std::string_view key = schematicFieldKey(label.part);
        if (label.part == SchematicPart::NextInputCapacitance) {
            EXPECT_TRUE(key.empty());
            continue;
        }
        EXPECT_EQ(schematicPartOfField(key), label.part) << key;
        if (label.part != SchematicPart::Feedback) {
            EXPECT_NE(findAmplifierField(key), nullptr) << key;
        }
    }
    for (const char* key : {"feedback[0]", "feedback[5]"}) EXPECT_EQ(schematicPartOfField(key), SchematicPart::Feedback);
    for (const char* key : {"sweep.freqMin", "axes.gainMax", "", "Cc"})
        EXPECT_EQ(schematicPartOfField(key), SchematicPart::None) << key;
    // The title and the corners answer for nothing.
    for (const auto& [x, y] : {std::pair{320, 12}, std::pair{0, 0}, std::pair{639, 479}, std::pair{-5, 700}})
        EXPECT_EQ(schematicPartAt(x, y), SchematicPart::None);
}

// The highlighted part's name and value in the highlight colour, every other
// text as without it; the other analyses draw the same with or without it.
TEST(SchematicHighlight, ColoursItsPartOnlyAndOnlyOnTheDiagram) {
    const Colour black = classicPalette()[ColourSlot::Black];
    const Colour red = classicPalette()[ColourSlot::Red];
    const std::vector<TextOp> plain = paintSchematic(designCircuit());
    const std::vector<TextOp> lit = paintSchematic(designCircuit(), Language::Japanese, 1.5, SchematicPart::DrainResistor);
    ASSERT_EQ(plain.size(), lit.size());
    for (size_t i = 0; i < lit.size(); ++i) {
        SCOPED_TRACE(lit[i].text);
        EXPECT_EQ(plain[i].text, lit[i].text);
        EXPECT_EQ(plain[i].colour, black);
        const bool ofRd = lit[i].text == "R_D" || lit[i].text == "10 kΩ";
        EXPECT_EQ(lit[i].colour, ofRd ? red : black);
    }
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Locus, Analysis::PoleZero, Analysis::SquareWave})
        EXPECT_EQ(opsOf(analysis, SchematicPart::DrainResistor), opsOf(analysis, SchematicPart::None));
}

}  // namespace
}  // namespace morvant
