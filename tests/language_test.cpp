// The pictures in English: the catalogue of their texts (i18n/core/en.po,
// compiled into the core), the English pictures free of Japanese, and their
// texts laid out inside the picture without running into each other.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"
#include "appmodel/AppModel.h"
#include "draw/RecordingSurface.h"
#include "scenario/ChangedValues.h"
#include "teaching/Explanation.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The code points of a UTF-8 text (the texts here are valid UTF-8).
std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return points;
}

// Kana, kanji, the Japanese punctuation and the full-width forms.
bool hasJapanese(std::string_view utf8) {
    const auto points = codePoints(utf8);
    return std::any_of(points.begin(), points.end(), [](char32_t c) {
        return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
               (c >= 0xFF00 && c <= 0xFFEF);
    });
}

TEST(JapaneseCharacters, AreToldFromLatinGreekAndSymbols) {
    for (const char* japanese : {"負帰還率", "ラッチ", "、", "［", "Ｈ", "βの"}) {
        EXPECT_TRUE(hasJapanese(japanese)) << japanese;
    }
    for (const char* other : {"Gain [dB]", "β=-20%", "+360°", "−", "Ω", ""}) {
        EXPECT_FALSE(hasJapanese(other)) << other;
    }
}

// The entries of the translators' file, read independently of msgfmt: every
// msgid but the header's (the catalogue's entries are one line each).
std::vector<std::string> poKeys() {
    QFile file(QStringLiteral(MORVANT_SOURCE_DIR "/i18n/core/en.po"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::string> keys;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("msgid \"") && line != "msgid \"\"") keys.push_back(line.mid(7, line.size() - 8).toStdString());
    return keys;
}

// Texts that are the same in both languages; none so far.
const std::vector<std::string_view> kSameInBoth = {};

TEST(Catalogue, HasEveryKeyOfTheFileInBothLanguages) {
    const std::vector<std::string> keys = poKeys();
    const auto entries = catalogueEntries();
    // msgfmt leaves out an entry with no English (or a fuzzy one): then the counts differ.
    ASSERT_EQ(entries.size(), keys.size());
    for (const CatalogueEntry& e : entries) {
        SCOPED_TRACE(std::string(e.japanese));
        EXPECT_NE(std::find(keys.begin(), keys.end(), e.japanese), keys.end());
        EXPECT_TRUE(hasJapanese(e.japanese));
        EXPECT_FALSE(e.english.empty());
        EXPECT_FALSE(hasJapanese(e.english)) << e.english;
        if (std::find(kSameInBoth.begin(), kSameInBoth.end(), e.japanese) == kSameInBoth.end()) {
            EXPECT_NE(e.japanese, e.english);
        }
        // The pictures draw Shift-JIS: the English must survive the round trip.
        EXPECT_EQ(sjisToUtf8(toSjis(e.english)), e.english);
    }
}

TEST(Catalogue, TranslatesByTheJapaneseKey) {
    EXPECT_EQ(translate("負帰還率", Language::Japanese), "負帰還率");
    EXPECT_EQ(translate("負帰還率", Language::English), "Feedback");
    EXPECT_EQ(translate("周波数［Ｈｚ］", Language::English), "Frequency [Hz]");
    // A text the catalogue lacks stays as it is (the tests below find it in a picture).
    EXPECT_EQ(translate("未登録", Language::English), "未登録");
    EXPECT_EQ(translate("", Language::English), "");
}

// The texts of the menus and dialogs the window and the page build from
// resources/, without the classic captions' padding (blanks, full-width ones
// too), as the page looks them up.
std::vector<std::string> resourceTexts() {
    std::vector<std::string> texts;
    const auto add = [&texts](const QJsonValue& value) {
        QString text = value.toString();
        while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\u3000')) text.remove(0, 1);
        while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\u3000')) text.chop(1);
        if (!text.isEmpty()) texts.push_back(text.toStdString());
    };
    const auto json = [](const char* name) {
        QFile file(QString(MORVANT_SOURCE_DIR "/resources/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(file.readAll()).object();
    };
    for (const QJsonValue popup : json("menu.json")["popups"].toArray()) {
        add(popup["caption"]);
        for (const QJsonValue item : popup["items"].toArray()) add(item["caption"]);
    }
    for (const QJsonValue dialog : json("dialogs.json")["dialogs"].toObject()) {
        add(dialog["caption"]);
        for (const QJsonValue control : dialog["controls"].toArray()) add(control["text"]);
    }
    return texts;
}

TEST(Catalogue, HasEveryMenuAndDialogText) {
    const std::vector<std::string> texts = resourceTexts();
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        if (!hasJapanese(text)) continue;  // "OK"
        EXPECT_FALSE(hasJapanese(translate(text, Language::English))) << text;
    }
}

// The parts a picture can show, one at a time as the explorations stack them
// in the column right of the plots: none, the bandwidth annotations, the
// readout, a latching curve with changed values, a measurement with a phase a
// turn away, the simulator's marks. (The readout's box is opaque and covers
// whatever it is drawn over, the latch's warning too: they go one at a time.)
enum class Parts { None, Annotations, Readout, Latch, Measured, Spice };
constexpr Parts kAllParts[] = {Parts::None, Parts::Annotations, Parts::Readout, Parts::Latch, Parts::Measured,
                               Parts::Spice};

RenderOptions pictureWith(Parts parts, Analysis analysis, Language language, double magnification) {
    RenderOptions options;
    options.analysis = analysis;
    options.language = language;
    options.magnification = magnification;
    options.circuit = designCircuit();
    switch (parts) {
        case Parts::None: break;
        case Parts::Annotations: options.annotate = true; break;
        case Parts::Readout: options.readoutHz = 1000.0; break;
        case Parts::Latch:
            options.circuit.curves[1].ratio = -0.2;  // latches: A0 is about -80
            options.circuit.axes.phaseMin = -400.0;
            options.circuit.sweep.pointCount = 120;
            break;
        case Parts::Measured: {
            MeasuredMarks& measured = options.extras.measured;
            measured.nameUtf8 = "bench.csv";
            for (double hz : {10.0, 1000.0, 100000.0}) measured.points.push_back({1, hz, 30.0, 180.0});
            break;
        }
        case Parts::Spice: {
            const SpiceMarkSeries series{0, 0.0, {100.0, 10000.0}, {Complex(-70.0, 1.0), Complex(-70.0, -1.0)}};
            options.spiceMarks.model = {series};
            options.spiceMarks.full = {series};
            break;
        }
    }
    return options;
}

// The texts the renderer's draw list holds, in logical units (the mapping to
// the magnified picture comes after them).
std::vector<TextOp> textsOf(const RenderOptions& options) {
    Program program(options);
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface);
    std::vector<TextOp> texts;
    for (const DrawOp& op : surface.ops())
        if (const auto* text = std::get_if<TextOp>(&op); text != nullptr && !text->text.empty()) texts.push_back(*text);
    return texts;
}

TEST(RenderLanguageOption, IsJapaneseUnlessEnglishIsAsked) {
    std::string error;
    const auto plain = parseRenderCommandLine({"-o", "a.png"}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_EQ(plain->options.language, Language::Japanese);
    const auto english = parseRenderCommandLine({"--language", "en", "-o", "a.png"}, error);
    ASSERT_TRUE(english.has_value()) << error;
    EXPECT_EQ(english->options.language, Language::English);
    const auto japanese = parseRenderCommandLine({"--language", "ja", "-o", "a.png"}, error);
    ASSERT_TRUE(japanese.has_value()) << error;
    EXPECT_EQ(japanese->options.language, Language::Japanese);
}

class EnglishPicture : public testing::ProgramStateTest {};

// The classic analyses and the explore layer's (the square wave's answer).
std::vector<AnalysisInfo> everyAnalysis() {
    std::vector<AnalysisInfo> all(allAnalyses().begin(), allAnalyses().end());
    all.insert(all.end(), exploreAnalyses().begin(), exploreAnalyses().end());
    return all;
}

TEST_F(EnglishPicture, HasNoJapaneseLeft) {
    std::vector<TextOp> english, japanese;
    for (const AnalysisInfo& info : everyAnalysis()) {
        for (const Parts parts : kAllParts) {
            resetProgramState();
            const std::vector<TextOp> en = textsOf(pictureWith(parts, info.analysis, Language::English, 1.5));
            english.insert(english.end(), en.begin(), en.end());
            resetProgramState();
            const std::vector<TextOp> ja = textsOf(pictureWith(parts, info.analysis, Language::Japanese, 1.5));
            japanese.insert(japanese.end(), ja.begin(), ja.end());
        }
    }
    for (const TextOp& t : english) EXPECT_FALSE(hasJapanese(t.text)) << t.text;
    // The parts were all drawn: the Japanese pictures show each of them.
    for (const char* key : {"帯域", "測定", "モデルの回路", "ずらして表示", "ラッチ", "設計値から変更"}) {
        EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(),
                                [key](const TextOp& t) { return t.text.find(key) != std::string::npos; }))
            << key;
    }
}

TEST(ChangedValuesNote, IsWrittenInEnglish) {
    Circuit c = designCircuit();
    c.curves[2].ratio = 0.5;
    c.curves[5].shown = false;
    c.axes.phaseMin = -400.0;
    EXPECT_EQ(changedValuesNote(c, Language::English),
              "Changed from the design: β3 = 50 %, β6 hidden, phaseMin = -400 deg");
    EXPECT_EQ(changedValuesNote(c), "設計値から変更: β3 = 50 %, β6 非表示, 位相軸の最小 = -400 度");
}

// The 解説 of three circuits: the design, one whose sweep leaves out the open
// loop's lower corner, one with latching curves and a hidden one. The Japanese
// files hold the text as the panel showed it before it learnt English.
struct ExplainedCircuit {
    const char* file;
    Circuit circuit;
};

std::vector<ExplainedCircuit> explainedCircuits() {
    Circuit narrow = designCircuit();
    narrow.sweep.freqMin = 20.0;
    Circuit latching = designCircuit();
    latching.curves[2].ratio = -0.05;
    latching.curves[4].ratio = -0.2;
    latching.curves[5].shown = false;
    return {{"design", designCircuit()}, {"narrow-sweep", narrow}, {"latching", latching}};
}

std::string fileText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

TEST(Explanation, JapaneseAsBeforeAndEnglishWithTheSameNumbers) {
    for (const ExplainedCircuit& e : explainedCircuits()) {
        SCOPED_TRACE(e.file);
        const CircuitAnnotations annotations = annotateCircuit(e.circuit);
        const std::string japanese = explanationText(e.circuit, annotations, Language::Japanese);
        EXPECT_EQ(japanese, fileText(std::string(MORVANT_SOURCE_DIR "/tests/explanation/") + e.file + ".ja.txt"));
        const std::string english = explanationText(e.circuit, annotations, Language::English);
        EXPECT_FALSE(hasJapanese(english)) << english;
        // The same paragraphs, one line a shown curve.
        EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), std::count(japanese.begin(), japanese.end(), '\n'));
    }
    // The live numbers, worked out by hand for the design: A0 = -10 mS x 8 kOhm;
    // f_L = 1 / (2 pi 10 nF 1.008 MOhm); f_H = 1 / (2 pi 7.9365 kOhm 269 pF).
    const Circuit design = designCircuit();
    const std::string english = explanationText(design, annotateCircuit(design), Language::English);
    for (const char* fragment : {"A₀ = −g_m R′ = -80 (38.06 dB)", "= 20 pF + 81 × 3 pF = 263 pF",
                                 "f_L ≈ 1 / (2π C_c (R′ + R_in)) = 15.79 Hz", "(R′ ∥ R_in)(C_o + C_in)) = 74.55 kHz",
                                 "• β = 10 %: |1 − βA₀| = 9 (19.08 dB)", "latches for β ≤ −1 / |A₀| = -1.25 %."}) {
        EXPECT_NE(english.find(fragment), std::string::npos) << fragment << "\n" << english;
    }
    // The poles and zeros, by hand: N = -10 mS x 8 kOhm x 1 MOhm x 10 nF = -0.8 s;
    // c2 = tau1 tau2 + C_c (R' tau2 + R_in tau1) = 2.1532624e-8 s^2 with tau1 = 48 ns,
    // tau2 = 263 us; c1 = 10.343048 ms + 0.8 s beta; the poles the roots of
    // 1 + c1 s + c2 s^2 (at 10 %: -11.07 and -4.196e6 rad/s), the centre
    // 1 / (2 pi sqrt c2) = 1084.6 Hz and 0.8 s / (2 pi c2) = 5.913 MHz.
    for (const char* fragment : {"N = −g_m R′ R_in C_c = -0.8 s.", "c₂ = 2.153e-08 s² stays",
                                 "• β = 10 %: poles -11.07 rad/s (1.762 Hz) and -4.196 Mrad/s (667.8 kHz)\n",
                                 "f₀ = 1 / (2π√c₂) = 1.085 kHz,", "|N| / (2π c₂) = 5.913 MHz: c₁ cancels"}) {
        EXPECT_NE(english.find(fragment), std::string::npos) << fragment << "\n" << english;
    }
    // The asymptotes against the curve at the open loop's corners, by hand: the
    // midband level 20 log10(0.8 / 10.343048 ms) = 37.768 dB, and |Af| there
    // from N s / (1 + c1 s + c2 s^2) at s = j 2 pi 15.39 Hz and j 2 pi 76.43 kHz:
    // 3.0086 dB below at both.
    EXPECT_NE(english.find("without feedback the curve lies 3.01 dB below at 15.39 Hz and 3.01 dB below at 76.43 kHz."),
              std::string::npos)
        << english;
    // Positive feedback that all but cancels c1 (c1 = 183.048 us at -1.27 %) makes
    // a complex pair: -c1 / 2c2 = -4250 rad/s, sqrt(4 c2 - c1^2) / 2c2 = 5327 rad/s,
    // on the centre's circle; at -5 % c1 < 0 and both poles are in the right half-plane.
    Circuit pair = designCircuit();
    pair.curves[1].ratio = -0.0127;
    pair.curves[2].ratio = -0.05;
    const std::string pairText = explanationText(pair, annotateCircuit(pair), Language::English);
    for (const char* fragment :
         {"• β = -1.27 %: poles a complex pair -4.25 krad/s ± j 5.327 krad/s (|p| = 1.085 kHz)\n",
          "• β = -5 %: poles 33.72 rad/s (5.367 Hz) and 1.377 Mrad/s (219.2 kHz); a pole in the right half-plane, "
          "unstable\n"}) {
        EXPECT_NE(pairText.find(fragment), std::string::npos) << fragment << "\n" << pairText;
    }
    const Circuit narrow = explainedCircuits()[1].circuit;
    EXPECT_NE(explanationText(narrow, annotateCircuit(narrow), Language::English)
                  .find("(the actual value without feedback — (below the sweep))"),
              std::string::npos);
}

TEST(Explanation, FollowsTheModelsLanguage) {
    AppModel model;
    const std::string japanese = model.explanation();
    EXPECT_TRUE(hasJapanese(japanese));
    model.setLanguage(Language::English);
    EXPECT_EQ(model.explanation(), explanationText(designCircuit(), annotateCircuit(designCircuit()), Language::English));
    model.setLanguage(Language::Japanese);
    EXPECT_EQ(model.explanation(), japanese);
}

struct Box {
    int left, top, right, bottom;  // device units, right and bottom exclusive
};

// Where a text's inked cells go: one cell a Shift-JIS byte, blanks at its
// ends left out; a turned text runs upwards from its point on its baseline,
// its letters standing left of it.
Box boxOf(const TextOp& t) {
    const std::string sjis = toSjis(t.text);
    const std::size_t first = sjis.find_first_not_of(' ');
    const int lead = int(first == std::string::npos ? 0 : first) * t.width;
    const int length = int(first == std::string::npos ? 0 : sjis.find_last_not_of(' ') + 1 - first) * t.width;
    if (t.angle == 90) return {t.at.x - t.height, t.at.y - lead - length, t.at.x, t.at.y - lead};
    return {t.at.x + lead, t.at.y, t.at.x + lead + length, t.at.y + t.height};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(EnglishPicture, TextsFitThePictureAndKeepApartAtEveryMagnification) {
    for (const double magnification : {0.5, 1.0, 1.5, 2.0, 3.0, 4.0})
    for (const Parts parts : kAllParts)
    for (const AnalysisInfo& info : everyAnalysis()) {
        SCOPED_TRACE(std::string(info.name) + " with parts " + std::to_string(int(parts)) + " at " +
                     std::to_string(magnification));
        resetProgramState();
        const RenderOptions options = pictureWith(parts, info.analysis, Language::English, magnification);
        const int width = 640, height = 480;
        const std::vector<TextOp> texts = textsOf(options);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Box a = boxOf(texts[i]);
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= width && a.bottom <= height) << texts[i].text;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                // Drawn again over itself with each curve (the legend's tag, the print hint).
                if (texts[j].text == texts[i].text && texts[j].at == texts[i].at) continue;
                EXPECT_FALSE(overlap(a, boxOf(texts[j]))) << "'" << texts[i].text << "' and '" << texts[j].text << "'";
            }
        }
    }
}

}  // namespace
}  // namespace morvant
