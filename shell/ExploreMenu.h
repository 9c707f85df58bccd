#pragma once
// The 探索 (explore) menu: what the program offers beyond the classic window.
// It is the last drop-down of the menu bar; every item is off until chosen, so
// the classic window, its keys and its pictures are untouched until then. The
// command ids continue the classic menus' scheme of hundreds per drop-down.

#include <span>

#include "text/Language.h"

namespace morvant {

enum class ExploreCommand {
    Panel = 901,              // 探索パネル...: the circuit, feedback, sweep and axes, live
    Readout = 902,            // 読み取り: values under the mouse (checkable)
    Annotations = 903,        // 注釈: midband gain, corners, what feedback bought (checkable)
    SpiceCheck = 904,         // SPICE照合: the curves against ngspice (checkable)
    OpenMeasurement = 905,    // 測定データ...: a lab measurement over the curves
    RemoveMeasurement = 906,  // 測定データを消去
    AccessiblePalette = 907,  // 見分けやすい配色: colours for every eye (checkable)
    SquareWave = 908,         // 方形波応答: the square wave's answer against time (an analysis of its own)
    PoleZero = 910,           // 極・零点: the analysis of the gain's poles and zeros (pass/Analyses.h)
    Asymptotes = 911,         // 漸近線: the curves' Bode asymptotes (checkable)
    SavePicture = 912,        // 画像として保存...: the picture as a PNG, SVG or PDF file
    CopyPicture = 913,        // 画像をコピー: the picture as shown onto the clipboard (also Ctrl+C, see MainWindow::keyPressEvent)
    Schematic = 914,          // 回路図: the stage's circuit diagram with its values (an analysis of its own)
    Lecture = 915,            // 講義モード: large type and thick curves, full screen, for a projector (checkable)
};

struct ExploreItem {
    ExploreCommand command;
    const char* captionUtf8;
    bool checkable;
};

inline constexpr const char* kExploreMenuTitle = "探索";

inline constexpr ExploreItem kExploreItems[] = {
    {ExploreCommand::Panel, "探索パネル...", false},
    {ExploreCommand::Readout, "読み取り", true},
    {ExploreCommand::Annotations, "注釈", true},
    {ExploreCommand::SpiceCheck, "SPICE照合", true},
    {ExploreCommand::OpenMeasurement, "測定データ...", false},
    {ExploreCommand::RemoveMeasurement, "測定データを消去", false},
    {ExploreCommand::AccessiblePalette, "見分けやすい配色", true},
    {ExploreCommand::SquareWave, "方形波応答", false},
    {ExploreCommand::PoleZero, "極・零点", false},
    {ExploreCommand::Schematic, "回路図", false},
    {ExploreCommand::Asymptotes, "漸近線", true},
    {ExploreCommand::SavePicture, "画像として保存...", false},
    {ExploreCommand::CopyPicture, "画像をコピー", false},
    {ExploreCommand::Lecture, "講義モード", true},
};

inline std::span<const ExploreItem> exploreItems() { return kExploreItems; }

// The submenu after the items: the language of the window and the picture.
inline constexpr const char* kLanguageMenuTitle = "表示言語 / Language";

struct LanguageItem {
    Language language;
    const char* captionUtf8;
};

inline constexpr LanguageItem kLanguageItems[] = {
    {Language::Japanese, "日本語"},
    {Language::English, "English"},
};

}  // namespace morvant
