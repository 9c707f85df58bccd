/*
 * Turns morvant-render's arguments into a RenderCommandLine and produces its help and version
 * text. The arguments reach QCommandLineParser as Latin-1 and come back as the same bytes. One
 * option table, built by describeOptions, serves both the parse and the help, whose descriptions
 * are English or Japanese wrapped to terminal columns. parseRenderCommandLine answers help and
 * version first, then reads the options in a fixed order, because later steps depend on earlier
 * ones: magnification before --scale, the circuit options before --square-frequency and the
 * readout check, and --format before --measured and the output check. outputPathFor then turns the
 * output pattern into each analysis's file name.
 */
#include "app/RenderCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMap>
#include <QTranslator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/RenderFormats.h"
#include "app/RenderLook.h"
#include "pass/TeachingMarks.h"
#include "text/SiNumber.h"
#include "scenario/CircuitOptions.h"
#include "scenario/FieldEntry.h"
#include "scenario/ScenarioFile.h"
#include "io/UntrustedText.h"
#include "shell/QtFiles.h"

namespace morvant {
namespace {

// Ties the constants to the help texts and error messages below, which spell 0.1 to 8 literally.
// Changing the range fails the build until those texts change too.
static_assert(kMinRenderMagnification == 0.1 && kMaxRenderMagnification == 8.0,
              "the help and the messages name this range");

// The placeholder in an output pattern that outputPathFor replaces with each analysis's name.
constexpr const char* kPatternField = "{analysis}";

// Arguments are bytes; Latin-1 maps each byte to one character and back, so
// the parser sees ASCII option names and file names come back unchanged.
QString fromBytes(const std::string& bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }
// The inverse of fromBytes: a value that came through fromBytes gives back its exact bytes, so
// file names survive the parser unchanged.
std::string toBytes(const QString& text) { return text.toLatin1().toStdString(); }

// Accepts SI-style numbers within the range, both ends included. On refusal `value` is left as it
// was.
bool parseMagnification(const std::string& text, double& value) {
    const NumberEntry entry = parseSiNumber(text);
    if (!entry.ok() || entry.value < kMinRenderMagnification || entry.value > kMaxRenderMagnification) return false;
    value = entry.value;
    return true;
}

// The extension a format's files carry.
const char* extensionOf(RenderFormat format) { return renderFormatInfo(format).extension.data(); }

// A name ending in '/' is always a folder to write into; an existing folder
// named without one is taken as such only for several analyses, so that a
// single picture aimed at a folder's name is refused as before, not hidden in it.
bool namesFolder(const std::string& pattern, size_t analysisCount) {
    // Standard output is never a folder. "out/" is a folder for any count of analyses. An existing
    // folder "out" counts as one only with two or more analyses; with one analysis it stays a
    // plain file name.
    if (pattern.empty() || pattern == "-") return false;
    if (pattern.back() == '/') return true;
    // The bytes are decoded with the file system's encoding only for the directory test; the
    // pattern itself stays as bytes.
    return analysisCount > 1 && QFileInfo(QFile::decodeName(QByteArray::fromStdString(pattern))).isDir();
}
// An option's description in the help's language; the English is what the
// help has always said, the Japanese says the same.
struct Described {
    // UTF-8 texts; addOption picks one of them by the help's language.
    const char* english;
    const char* japanese;
};

// The columns the help gives a description, right of the option names.
constexpr int kDescriptionColumns = 46;

// Kana, kanji and the full-width forms take two columns of a terminal.
bool isWide(char32_t c) {
    // Characters within these ranges count two columns in wrappedJapanese. Every other character
    // counts one, blanks included.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Punctuation a Japanese line does not start with: it stays at the end of the line before.
bool closesPhrase(char32_t c) { return std::u32string_view(U"、。）」，．：！？").find(c) != std::u32string_view::npos; }
// And punctuation it does not end with.
bool opensPhrase(char32_t c) { return c == U'（' || c == U'「'; }

// Japanese lines broken to the columns of a terminal, not to Qt's count of
// characters (which makes them twice as wide): a break may come between two
// wide characters or at a blank, never inside a word of Latin letters.
QString wrappedJapanese(const QString& text) {
    // Works on code points, so a character outside the basic plane is one unit rather than two
    // UTF-16 halves.
    const std::u32string points = text.toStdU32String();
    QString out;
    int column = 0;
    // One wide character, a blank or a Latin word from `at`.
    const auto unitEnd = [&points](std::size_t at) {
        // A non-wide, non-blank character extends to the end of its run, e.g. "--analysis" stays
        // in one piece. A wide character or a blank is a unit of one.
        std::size_t end = at + 1;
        if (!isWide(points[at]) && points[at] != U' ')
            while (end < points.size() && !isWide(points[end]) && points[end] != U' ') ++end;
        return end;
    };
    for (std::size_t i = 0; i < points.size();) {
        std::size_t end = unitEnd(i);
        // An opening bracket goes with what follows it, closing punctuation with what comes before.
        while (end < points.size() && opensPhrase(points[end - 1])) end = unitEnd(end);
        while (end < points.size() && closesPhrase(points[end])) ++end;
        int width = 0;
        for (std::size_t k = i; k < end; ++k) width += isWide(points[k]) ? 2 : 1;
        // Breaks before a unit that would go past 46 columns, but never at the start of a line, so
        // a unit wider than the whole width gets a line of its own. Example: at column 44, a kanji
        // followed by 、 forms one unit of width 4; 48 exceeds 46, so both move to the next line,
        // and 、 never begins a line.
        if (column > 0 && column + width > kDescriptionColumns) {
            // A blank left at the end of the line is dropped.
            if (out.endsWith(QLatin1Char(' '))) out.chop(1);
            out += QLatin1Char('\n');
            column = 0;
            // A blank that would begin the new line is skipped.
            if (points[i] == U' ') {
                ++i;
                continue;
            }
        }
        out += QString::fromStdU32String(points.substr(i, end - i));
        column += width;
        i = end;
    }
    return out;
}

// Japanese descriptions are wrapped here and English ones are passed as written. Without a value
// name the option is a flag that takes no value.
void addOption(QCommandLineParser& parser, Language language, const QStringList& names, Described text,
               const char* valueName = nullptr) {
    const QString description = language == Language::Japanese ? wrappedJapanese(QString::fromUtf8(text.japanese))
                                                               : QString::fromUtf8(text.english);
    parser.addOption({names, description, valueName ? QString(valueName) : QString()});
}

// The check against ngspice.
void describeSpiceOptions(QCommandLineParser& parser, Language l) {
    addOption(parser, l, {"verify"},
              {"Check the picture's circuit against the ngspice simulator and print a table per curve; "
               "exit 0 when the model agrees within 1e-9, 1 when not, 2 when it cannot be checked. With "
               "--analysis square, the square-wave response too (a transient analysis), within 1e-6 of full scale.",
               "絵の回路を回路シミュレータ ngspice で照合し、曲線ごとの表を出力します。モデルが 1e-9 以内で"
               "一致すれば終了コード 0、しなければ 1、照合できなければ 2。--analysis square では方形波応答も"
               "（過渡解析で）フルスケールの 1e-6 以内か照合します。"});
    addOption(parser, l, {"spice-marks"},
              {"Draw the simulator's points over the curves (squares: the model's circuit; crosses: the full "
               "circuit).",
               "シミュレータの点を曲線の上に描きます（四角: モデルの回路、×: 完全な回路）。"});
}

// --verify and --spice-marks; false with `error` set when they cannot go with the rest.
bool parseSpiceOptions(const QCommandLineParser& parser, RenderCommandLine& line, std::string& error) {
    line.options.verify = parser.isSet("verify");
    line.options.withSpiceMarks = parser.isSet("spice-marks");
    // --verify writes only to standard output, so -o or a positional file is refused with it;
    // --spice-marks alongside it is accepted.
    if (line.options.verify && (parser.isSet("output") || !parser.positionalArguments().isEmpty())) {
        error = "--verify prints its table on standard output and takes no output file";
        return false;
    }
    return true;
}

// What the picture shows and how it looks.
void describePictureOptions(QCommandLineParser& parser, Language l) {
    addOption(parser, l, {"analysis"},
              {"The analysis to draw: gain-phase, gain, phase or locus, square (the answer to a square wave "
               "against time), poles (the poles and zeros on the s-plane) or schematic (the circuit diagram "
               "with its values); several separated by commas, or "
               "all, the first four (then -o names a folder or a pattern with {analysis}). Default gain-phase.",
               "描く解析: gain-phase（利得と位相）、gain（利得）、phase（位相）、locus（ベクトル軌跡）、"
               "square（方形波応答、時間軸）、poles（s 平面の極・零点）、schematic（値を書いた回路図）。"
               "コンマで区切って複数、または all"
               "（初めの四つ。そのときは -o にフォルダか {analysis} を含む名前）。既定は gain-phase。"},
              "NAME");
    addOption(parser, l, {"square-frequency"},
              {"The square wave's frequency in Hz for --analysis square, 1m to 1G (SI prefix letters "
               "allowed: 1k); default 100.",
               "--analysis square の方形波の周波数 [Hz]、1m〜1G（1k のように SI 接頭辞も可）。既定は 100。"},
              "FREQ");
    addOption(parser, l, {"magnification"},
              {"Display magnification, 0.1 to 8 (default 1.5).", "表示倍率、0.1〜8（既定 1.5）。"}, "M");
    addOption(parser, l, {"print-magnification"},
              {"Print magnification of the PDF page, 0.1 to 8 (default 1.2).",
               "PDF のページの印刷倍率、0.1〜8（既定 1.2）。"},
              "M");
    addOption(parser, l, {"scale"},
              {"PNG device pixels per picture pixel, 1 to 4 (default 1): the same layout with lines and "
               "text at that resolution, e.g. 2 for a HiDPI screen; magnification times scale at most 8.",
               "絵の 1 画素あたりの PNG のデバイス画素、1〜4（既定 1）。配置は同じまま線と文字をその解像度で"
               "描きます（高精細の画面なら 2 など）。倍率と掛けて 8 まで。"},
              "N");
    addOption(parser, l, {"palette"},
              {"classic (default) or accessible: curve colours with 3:1 contrast on white that stay "
               "distinct for colour-blind eyes.",
               "classic（既定）または accessible: 白地に 3:1 のコントラストを持ち、色覚の違いがあっても"
               "見分けられる曲線の色。"},
              "NAME");
    addOption(parser, l, {"language"},
              {"ja (default) or en: the language of the picture's title, captions, legends and notes.",
               "ja（既定）または en: 絵の題、軸の見出し、凡例、注記の言語。"},
              "LANG");
    addOption(parser, l, {"format"},
              {"png, svg, pdf, drawlist, csv, summary (one CSV row of bandwidth figures per curve), cir "
               "(the circuit as a SPICE netlist) or comparison (the --measured file against the model, as "
               "CSV); by default from the extension of the output, else png.",
               "png、svg、pdf、drawlist、csv、summary（曲線ごとに帯域の数値を CSV で 1 行）、cir（回路の "
               "SPICE ネットリスト）または comparison（--measured のファイルとモデルの比較を CSV で）。"
               "既定は出力の拡張子から、なければ png。"},
              "FORMAT");
    addOption(parser, l, {"annotate"},
              {"Draw the bandwidth annotations into the picture: the -3 dB corners and the peak on the "
               "gain plots with bandwidth, gain-bandwidth product, feedback factor and predicted corners; "
               "decade marks on the vector locus.",
               "帯域の注記を絵に描きます。利得のグラフには -3 dB の折れ点と山、帯域、利得帯域幅積、帰還の量、"
               "予測した折れ点を、ベクトル軌跡には 10 倍ごとの周波数の印を。"});
    addOption(parser, l, {"asymptotes"},
              {"Draw each curve's Bode asymptotes, dashed in its colour: the gain's midband level with "
               "+-20 dB/decade to the corners of its two poles, and the phase's ramps a decade either side of "
               "each corner; the corners are marked.",
               "各曲線のボード線図の漸近線を曲線の色の破線で描きます。利得は中域の高さと二つの極の折れ点からの "
               "±20 dB/decade、位相は各折れ点の前後 1 桁の傾斜。折れ点に印を付けます。"});
    addOption(parser, l, {"lecture"},
              {"Draw the picture as lecture mode shows it for a projector: curves 2 units wide, texts 1.6 "
               "times their size and the readout's box twice its size, in the same layout.",
               "講義モードの絵を描きます（プロジェクター用）。配置はそのままに、曲線を 2 単位の太さに、"
               "文字を 1.6 倍、読み取りの枠を 2 倍に。"});
    addOption(parser, l, {"readout"},
              {"Draw the readout at frequency FREQ in Hz into the picture (SI prefix letters allowed: "
               "1k, 2.5M), within the sweep.",
               "周波数 FREQ [Hz] の読み取りを絵に描きます（1k、2.5M のように SI 接頭辞も可）。掃引範囲の中で。"},
              "FREQ");
    addOption(parser, l, {"measured"},
              {"A measurement file (frequency [Hz], gain [dB], optionally phase [deg] a line) drawn as "
               "marks over the curves.",
               "測定ファイル（1 行に周波数 [Hz]、利得 [dB]、あれば位相 [度]）を曲線の上に印で描きます。"},
              "FILE");
    addOption(parser, l, {"compare-feedback"},
              {"The feedback ratio in percent the measurement is compared with, 0 to 100 (default 1).",
               "測定と比べる帰還率 [%]、0〜100（既定 1）。"},
              "PERCENT");
}

// Where the output goes and which circuit it shows.
void describeOutputAndCircuitOptions(QCommandLineParser& parser, Language l) {
    // Registered under both names, so parser.isSet("output") and parser.value("output") see either
    // spelling.
    addOption(parser, l, {"o", "output"},
              {"Write to FILE ('-' or none: standard output, text formats only). With several analyses, "
               "a folder or a name containing {analysis}.",
               "FILE に書きます（'-' か指定なし: 標準出力、テキストの形式だけ）。複数の解析ではフォルダか "
               "{analysis} を含む名前。"},
              "FILE");
    addOption(parser, l, {"scenario"},
              {"Draw the circuit of a scenario file (the window's explore panel saves them); "
               "applied before --set, --feedback and --sweep.",
               "シナリオファイル（ウィンドウの探索パネルが保存します）の回路を描きます。--set、--feedback、"
               "--sweep より先に適用します。"},
              "FILE");
    addOption(parser, l, {"set"},
              {"Set one amplifier constant, as NAME=VALUE: couplingCapacitance (Cc), drainResistor (RD), "
               "transconductance (gm), drainResistance (rd), gateResistor (RG), drainSourceCapacitance (Cds), "
               "gateSourceCapacitance (Cgs) or gateDrainCapacitance (Cgd); VALUE plain or with a prefix "
               "letter (10n, 40k). Repeatable; a later one wins.",
               "増幅器の定数を一つ NAME=VALUE で設定します: couplingCapacitance（Cc）、drainResistor（RD）、"
               "transconductance（gm）、drainResistance（rd）、gateResistor（RG）、drainSourceCapacitance"
               "（Cds）、gateSourceCapacitance（Cgs）、gateDrainCapacitance（Cgd）。VALUE は数値か接頭辞付き"
               "（10n、40k）。繰り返し可、後のものが勝ちます。"},
              "NAME=VALUE");
    addOption(parser, l, {"feedback"},
              {"Feedback ratios in percent, one to six separated by commas (default 0,1,3,10,30,100), "
               "drawn in that order in the classic colours; negative is positive feedback.",
               "帰還率 [%]、コンマで区切って 1〜6 個（既定 0,1,3,10,30,100）。その順に従来の色で描きます。"
               "負の値は正帰還。"},
              "P1,P2,...");
    addOption(parser, l, {"sweep"},
              {"The sweep: START:END:POINTS, frequencies in Hz (default 0.1:10M:250).",
               "掃引: 開始:終了:点数、周波数は Hz（既定 0.1:10M:250）。"},
              "START:END:POINTS");
}

// English by default, as the parse uses it. The language changes only the descriptions, never the
// option names, so the same arguments parse either way. The calls below set the help's order: the
// picture options, then output and circuit, then the simulator.
QCommandLineParser& describeOptions(QCommandLineParser& parser, Language l = Language::English) {
    parser.setApplicationDescription(QString::fromUtf8(
        l == Language::Japanese
            ? "Morvant の増幅器のグラフ（利得と位相、利得、位相、ベクトル軌跡）を\n"
              "ウィンドウに出るとおりに描き、PNG、SVG、PDF のファイル、描画リスト、\n"
              "CSV の表にします。"
            : "Draws the graphs of the Morvant amplifier (gain and phase, gain, phase or vector locus)\n"
              "exactly as the window shows them, into a PNG, SVG or PDF file, a draw list or a CSV table."));
    // Qt's own help and version options, worded by Qt's catalogue when it has them.
    parser.addHelpOption();
    parser.addVersionOption();
    describePictureOptions(parser, l);
    describeOutputAndCircuitOptions(parser, l);
    describeSpiceOptions(parser, l);
    parser.addPositionalArgument(
        "FILE",
        l == Language::Japanese ? wrappedJapanese(QString::fromUtf8("出力ファイル。-o と同じ（-- の後なら '-' で始まってもよい）。"))
                                : QString("The output file, as with -o (after -- it may start with '-')."),
        "[FILE]");
    return parser;
}

std::string unknownOptionMessage(const QCommandLineParser& parser) {
    // Called only when the parser named an unknown option. A one-letter name is shown with one
    // dash and a longer one with two, e.g. '-x' or '--colour'.
    const QString name = parser.unknownOptionNames().constFirst();
    return "unknown option '" + std::string(name.size() == 1 ? "-" : "--") + escapedForMessage(toBytes(name)) + "'";
}

std::optional<std::vector<Analysis>> parseAnalyses(const QStringList& values, std::string& error) {
    std::vector<Analysis> analyses;
    // Adds each analysis once, at its first position: "gain,gain-phase,gain" gives gain, then
    // gain-phase.
    auto add = [&analyses](Analysis analysis) {
        for (Analysis known : analyses)
            if (known == analysis) return;
        analyses.push_back(analysis);
    };
    // Repeated --analysis options and comma lists combine into one list.
    for (const QString& value : values) {
        for (const QString& name : value.split(',')) {
            if (name == "all") {  // the classic menu's four, as before the 探索 menu's analyses
                for (const AnalysisInfo& info : allAnalyses())
                    if (inClassicMenu(info)) add(info.analysis);
                continue;
            }
            std::optional<Analysis> found = analysisNamed(toBytes(name));
            if (!found) {
                // The message quotes the whole option value, not only the name that failed.
                error = "--analysis must be gain-phase, gain, phase, locus, square, poles, schematic, a list of "
                        "them or all, not '" +
                        escapedForMessage(toBytes(value)) + "'";
                return std::nullopt;
            }
            add(*found);
        }
    }
    // No --analysis at all means gain and phase.
    if (analyses.empty()) analyses.push_back(Analysis::GainPhase);
    return analyses;
}

// --scale, --palette and --language: the picture's resolution, the curves'
// colours and the texts' language.
bool parseLookOptions(const QCommandLineParser& parser, RenderOptions& options, std::string& error) {
    if (parser.isSet("scale")) {
        // The magnification is passed because scale times magnification is limited. It is already
        // parsed here, since parseRenderCommandLine reads it before calling this.
        std::optional<double> scale = parseRenderScale(toBytes(parser.value("scale")), options.magnification, error);
        if (!scale) return false;
        options.scale = *scale;
    }
    if (parser.isSet("palette")) {
        std::optional<RenderPalette> palette = parseRenderPalette(toBytes(parser.value("palette")), error);
        if (!palette) return false;
        options.palette = *palette;
    }
    if (parser.isSet("language")) {
        std::optional<Language> language = parseRenderLanguage(toBytes(parser.value("language")), error);
        if (!language) return false;
        options.language = *language;
    }
    return true;
}

// --measured FILE and --compare-feedback PERCENT (a number from 0 to 100, a
// '%' after it allowed); the file itself is read after parsing.
bool parseMeasuredOptions(const QCommandLineParser& parser, RenderOptions& options, std::string& error) {
    if (parser.isSet("measured")) {
        options.measuredFile = toBytes(parser.value("measured"));
        // An empty name, as from --measured=, is refused while parsing rather than when the file
        // is read.
        if (options.measuredFile.empty()) {
            error = "--measured needs a file name";
            return false;
        }
    }
    if (parser.isSet("compare-feedback")) {
        const std::string value = toBytes(parser.value("compare-feedback"));
        const ComparedRatioEntry entry = readComparedPercent(value);
        if (entry.refusal) {
            error = "--compare-feedback must be a percentage from 0 to 100, not '" + escapedForMessage(value) + "'";
            return false;
        }
        options.compareFeedbackPercent = entry.percent;
    }
    // Relies on --format having been read before this is called.
    if (options.format == RenderFormat::Comparison && options.measuredFile.empty()) {
        error = "--format comparison needs --measured FILE";
        return false;
    }
    return true;
}

// Checks that every output the line asks for has a name that fits its format.
bool checkOutputs(const RenderCommandLine& line, std::string& error) {
    const std::string& pattern = line.outputPattern;
    const bool toStdout = pattern.empty() || pattern == "-";
    // A pattern with {analysis}, or a folder, can hold several files; a single plain name cannot.
    const bool severalFiles = pattern.find(kPatternField) != std::string::npos || namesFolder(pattern, line.analyses.size());
    if (line.analyses.size() > 1 && !severalFiles) {
        error = toStdout ? "several analyses need -o naming a folder or a file name with {analysis}"
                         : "several analyses need -o naming a folder or a file name with {analysis}, not '" +
                               escapedForMessage(pattern) + "'";
        return false;
    }
    // Only the first analysis's path is checked. Its format, derived as renderOne would derive it,
    // is what the remaining checks use.
    const std::string path = outputPathFor(line, line.analyses.front());
    RenderOptions named = line.options;
    named.output = toStdout ? std::string() : path;
    const RenderFormat format = effectiveFormat(named);
    // Any --scale other than 1 is refused unless the effective format is PNG, including PNG chosen
    // by default.
    if (line.options.scale != 1.0 && format != RenderFormat::Png) {
        error = std::string("--scale applies to PNG pictures only, not to ") + extensionOf(format) + " output";
        return false;
    }
    if (toStdout) return true;
    const std::string ext = extensionOfPath(path);
    // Without --format, a known extension or no extension is accepted: "plot.txt" is refused here,
    // while "plot" goes on to the fit check.
    if (!line.options.format && !ext.empty() && !renderFormatOfExtension(ext)) {
        error = "cannot tell the format of '" + escapedForMessage(path) +
                "': name it .png, .svg, .pdf, .drawlist, .csv or .cir, or give --format";
        return false;
    }
    // A format and an extension that do not fit, as renderFormatFitsExtension judges them, are
    // refused. The message names the extension the format expects.
    if (!renderFormatFitsExtension(format, ext)) {
        error = std::string("--format ") + extensionOf(format) + " does not fit the name '" + escapedForMessage(path) +
                "': a " + extensionOf(format) + " file is named ." + extensionOf(format);
        return false;
    }
    return true;
}

// --annotate and --readout FREQ: FREQ a positive frequency in Hz, with a prefix letter allowed.
bool parseBandwidthOptions(const QCommandLineParser& parser, RenderOptions& options, std::string& error) {
    // The three flags are always assigned, so an absent flag leaves them false.
    options.annotate = parser.isSet("annotate");
    options.asymptotes = parser.isSet("asymptotes");
    options.lecture = parser.isSet("lecture");
    if (!parser.isSet("readout")) return true;
    const std::string value = toBytes(parser.value("readout"));
    const NumberEntry entry = parseSiNumber(value);
    // Written as !(value > 0), so NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (!entry.ok() || !(entry.value > 0.0)) {
        error = "--readout must be a positive frequency in Hz such as 1000 or 1k, not '" + escapedForMessage(value) +
                "'";
        return false;
    }
    options.readoutHz = entry.value;
    return true;
}

// --square-frequency FREQ: a frequency in Hz from 1 mHz to 1 GHz, a prefix letter allowed.
// Given, it is the circuit's too; else the circuit's (a scenario's) is taken.
bool parseSquareWaveOption(const QCommandLineParser& parser, RenderOptions& options, std::string& error) {
    // Without the option, the circuit's own frequency is used, possibly one a scenario set. This
    // step must therefore run after parseCircuitOptions.
    if (!parser.isSet("square-frequency")) {
        options.squareWaveHz = options.circuit.squareWave.frequencyHz;
        return true;
    }
    const std::string value = toBytes(parser.value("square-frequency"));
    const NumberEntry entry = parseSiNumber(value);
    if (!entry.ok() || !(entry.value >= kMinSquareWaveHz && entry.value <= kMaxSquareWaveHz)) {
        error = "--square-frequency must be a frequency in Hz from 1m to 1G such as 100 or 1k, not '" +
                escapedForMessage(value) + "'";
        return false;
    }
    options.squareWaveHz = entry.value;
    // The given frequency is written into the circuit too, so the options and the circuit agree.
    options.circuit.squareWave.frequencyHz = entry.value;
    return true;
}

// The scenario file named by the bytes `name`: at most one byte more than a
// scenario may have, so a huge file is refused without reading it all; only a
// regular file, so a pipe or a device never holds the renderer.
bool readScenarioOption(const std::string& name, Circuit& circuit, std::string& error) {
    // Reading one byte past the limit is enough to show that a file is too large, without reading
    // more.
    const InputBytes read = readRegularFile(name, kMaxScenarioBytes + 1);
    if (!read.ok()) {
        error = "--scenario cannot read '" + escapedForMessage(name) + "': " + read.why.english;
        return false;
    }
    return applyScenarioOption(name, read.bytes, circuit, error);
}

// --scenario first, then --set, --feedback and --sweep in the order they were
// given, so that a later value overrides an earlier one.
bool parseCircuitOptions(const QCommandLineParser& parser, Circuit& circuit, std::string& error) {
    const QStringList scenarios = parser.values("scenario");
    // Only one scenario is allowed; it is applied before the other circuit options.
    if (scenarios.size() > 1) {
        error = "--scenario may be given once";
        return false;
    }
    if (!scenarios.isEmpty() && !readScenarioOption(toBytes(scenarios.constFirst()), circuit, error)) return false;
    QMap<QString, qsizetype> used;  // values of each option consumed so far
    // optionNames lists the options in command-line order, with one entry per occurrence, so the
    // nth occurrence of a name takes values(name)[n]. Example: --sweep A --set gm=2m --sweep B
    // applies A, then the set, then B, so B wins.
    for (const QString& name : parser.optionNames()) {
        using Apply = bool (*)(std::string_view, Circuit&, std::string&);
        Apply apply = name == "set"        ? &applySetOption
                      : name == "feedback" ? &applyFeedbackOption
                      : name == "sweep"    ? &applySweepOption
                                           : nullptr;
        if (apply == nullptr) continue;
        const QStringList values = parser.values(name);
        const qsizetype index = used[name]++;
        // Skips an occurrence that has no matching value.
        if (index >= values.size()) continue;
        if (!apply(toBytes(values[index]), circuit, error)) return false;
    }
    return true;
}

// The readout has numbers only where the curves are drawn: from the sweep's
// start to its end, both included. Checked after every option that sets the
// sweep, so the order of the options does not matter.
bool checkReadoutInSweep(const QCommandLineParser& parser, const RenderOptions& options, std::string& error) {
    // A readout of zero means none was asked for, so there is nothing to check.
    if (!(options.readoutHz > 0.0)) return true;
    const SweepRange& sweep = options.circuit.sweep;
    // Both ends are included: a readout at exactly freqMax passes.
    if (options.readoutHz >= sweep.freqMin && options.readoutHz <= sweep.freqMax) return true;
    error = "--readout " + escapedForMessage(toBytes(parser.value("readout"))) + " is outside the sweep (" +
            readoutFrequencyText(sweep.freqMin) + " to " + readoutFrequencyText(sweep.freqMax) + "): give a frequency within it";
    return false;
}

}  // namespace

Language localeLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    // An unset or empty variable counts as absent.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG; with none of them set, the C locale
    // applies.
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : "C";
    const std::string_view name(locale);
    // gettext ignores LANGUAGE in the C locale: its messages are the program's own.
    const bool plain = name == "C" || name.starts_with("C.") || name == "POSIX";
    // The first entry of LANGUAGE, before ':', decides unless the locale is plain. LANGUAGE=ja:en
    // with LANG=en_US.UTF-8 gives Japanese; the same LANGUAGE with no locale variables set gives
    // English.
    const std::string_view first = !plain && set(language) ? std::string_view(language).substr(
                                                                 0, std::string_view(language).find(':'))
                                                           : name;
    // Any name starting with ja, such as ja_JP.UTF-8, means Japanese; every other name means
    // English.
    return first.starts_with("ja") ? Language::Japanese : Language::English;
}

namespace {

// Qt's own words in the help (the headings, its help and version options)
// from Qt's Japanese catalogue, while the help is written.
class QtJapanese {
public:
    // Loads the catalogue only when an application object exists. installed_ records whether
    // installation succeeded, so the destructor removes only what this object added.
    QtJapanese() {
        if (QCoreApplication::instance() != nullptr &&
            translator_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installed_ = QCoreApplication::installTranslator(&translator_);
    }
    ~QtJapanese() {
        if (installed_) QCoreApplication::removeTranslator(&translator_);
    }
    QtJapanese(const QtJapanese&) = delete;
    QtJapanese& operator=(const QtJapanese&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};

// Qt's help options, which its Japanese catalogue has no words for.
void wordHelpOptionsInJapanese(QString& text) {
    // Plain text replacement in the finished help, matched against Qt's English wording of the two
    // options.
    text.replace(QStringLiteral("Displays help on commandline options."),
                 QString::fromUtf8("コマンドラインのオプションの説明を表示する。"));
    text.replace(QStringLiteral("Displays help including Qt specific options."),
                 QString::fromUtf8("Qt の一般的なオプションを含めて説明を表示する。"));
}

}  // namespace

std::string renderHelpText(Language language) {
    // Held in an optional so the translator is installed only for Japanese. It stays installed
    // until the help text and the usage words below have been produced.
    std::optional<QtJapanese> qtWords;
    if (language == Language::Japanese) qtWords.emplace();
    QCommandLineParser parser;
    describeOptions(parser, language);
    QString text = parser.helpText();
    // The usage line names the program as it was called; name it as installed.
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1").arg(QString());
    const QString options = QLatin1Char(' ') + QCoreApplication::translate("QCommandLineParser", "[options]");
    const qsizetype end = text.indexOf(options);
    // indexOf gives -1 when the text is absent, so the replacement happens only when both pieces
    // are found. Everything between them is replaced: "Usage: /build/morvant-render [options]"
    // becomes "Usage: morvant-render [options]".
    if (text.startsWith(usage) && end > 0) text.replace(usage.size(), end - usage.size(), "morvant-render");
    if (language == Language::Japanese) wordHelpOptionsInJapanese(text);
    return text.toStdString();
}

std::string renderVersionText() { return std::string("morvant-render ") + MORVANT_VERSION + "\n"; }

std::string outputPathFor(const RenderCommandLine& line, Analysis analysis) {
    std::string path = line.outputPattern;
    const std::string name(analysisName(analysis));
    // Every {analysis} is replaced, and each search resumes after the inserted name:
    // "plots/{analysis}-{analysis}.svg" for gain gives "plots/gain-gain.svg".
    if (path.find(kPatternField) != std::string::npos) {
        for (size_t at = path.find(kPatternField); at != std::string::npos; at = path.find(kPatternField, at))
            path.replace(at, std::string_view(kPatternField).size(), name), at += name.size();
        return path;
    }
    // A plain name that is not taken as a folder is used as it stands, for every analysis.
    if (!namesFolder(path, line.analyses.size())) return path;
    if (path.back() != '/') path += '/';
    // A folder gets the analysis's name plus the extension of --format, else png: "out" with two
    // analyses gives "out/phase.png" for phase.
    return path + name + '.' + extensionOf(line.options.format.value_or(RenderFormat::Png));
}

std::optional<RenderCommandLine> parseRenderCommandLine(const std::vector<std::string>& args, std::string& error) {
    QCommandLineParser parser;
    describeOptions(parser);
    // A program name goes first because the parser takes the first argument as the program and
    // skips it.
    QStringList arguments{"morvant-render"};
    for (const std::string& arg : args) arguments << fromBytes(arg);
    if (!parser.parse(arguments)) {
        error = parser.unknownOptionNames().isEmpty() ? escapedForMessage(toBytes(parser.errorText()))
                                                      : unknownOptionMessage(parser);
        // Qt's messages end with a full stop; it is dropped so the caller can append its own
        // suffix.
        if (!error.empty() && error.back() == '.') error.pop_back();
        return std::nullopt;
    }
    RenderCommandLine line;
    // Help is answered before any value is checked, so a bad value elsewhere does not block it. A
    // bad --language here falls back to the locale, and its error is discarded.
    if (parser.isSet("help") || parser.isSet("help-all")) {
        line.action = RenderCommandLine::Action::Help;
        std::string ignored;
        const std::optional<Language> asked =
            parser.isSet("language") ? parseRenderLanguage(toBytes(parser.value("language")), ignored) : std::nullopt;
        line.helpLanguage = asked.value_or(localeLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                          std::getenv("LC_MESSAGES"), std::getenv("LANG")));
        return line;
    }
    if (parser.isSet("version")) {
        line.action = RenderCommandLine::Action::Version;
        return line;
    }
    std::optional<std::vector<Analysis>> analyses = parseAnalyses(parser.values("analysis"), error);
    if (!analyses) return std::nullopt;
    line.analyses = *analyses;
    // The first analysis also fills the options that the checks below use.
    line.options.analysis = line.analyses.front();
    for (const char* name : {"magnification", "print-magnification"}) {
        if (!parser.isSet(name)) continue;
        // Binds to whichever field the current option name sets.
        double& target = std::string_view(name) == "magnification" ? line.options.magnification
                                                                   : line.options.printMagnification;
        const std::string value = toBytes(parser.value(name));
        if (!parseMagnification(value, target)) {
            error = std::string("--") + name + " must be a number from 0.1 to 8, not '" +
                    escapedForMessage(value) + "'";
            return std::nullopt;
        }
    }
    if (!parseLookOptions(parser, line.options, error)) return std::nullopt;
    if (parser.isSet("format")) {
        const std::string value = toBytes(parser.value("format"));
        line.options.format = renderFormatNamed(value);
        if (!line.options.format) {
            error = "--format must be png, svg, pdf, drawlist, csv, summary, cir or comparison, not '" + escapedForMessage(value) + "'";
            return std::nullopt;
        }
    }
    if (!parseBandwidthOptions(parser, line.options, error)) return std::nullopt;
    if (!parseCircuitOptions(parser, line.options.circuit, error)) return std::nullopt;
    if (!parseSquareWaveOption(parser, line.options, error)) return std::nullopt;
    if (!checkReadoutInSweep(parser, line.options, error)) return std::nullopt;
    if (!parseSpiceOptions(parser, line, error)) return std::nullopt;
    // --verify needs neither a measurement nor an output, so it returns before those are parsed.
    if (line.options.verify) return line;
    if (!parseMeasuredOptions(parser, line.options, error)) return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    // One positional file is allowed, and only without -o.
    if (positional.size() > 1 || (positional.size() == 1 && parser.isSet("output"))) {
        error = "unexpected argument '" + escapedForMessage(toBytes(positional.constLast())) +
                "': give one output file, with -o or alone";
        return std::nullopt;
    }
    line.outputPattern = positional.isEmpty() ? toBytes(parser.value("output")) : toBytes(positional.constFirst());
    if (!checkOutputs(line, error)) return std::nullopt;
    // Set for the first analysis; runRender sets it again for each analysis.
    line.options.output = outputPathFor(line, line.analyses.front());
    return line;
}

}  // namespace morvant
