#pragma once
// The analyses the program draws, each once: its menu command, its name on the
// renderer's command line, its title and the graph kind that draws it. A new
// analysis is a row here, a menu entry and its golden files; on a new kind of
// graph, also a row in graph/GraphKind.h.

#include <optional>
#include <span>
#include <string_view>

#include "graph/GraphKind.h"

namespace morvant {

// SquareWave, PoleZero and Schematic are the explore layer's: never in the
// classic 解析 menu.
enum class Analysis { GainPhase, Gain, Phase, Locus, SquareWave, PoleZero, Schematic };

struct AnalysisInfo {
    Analysis analysis;
    int commandId;          // the menu command that chooses it
    std::string_view name;  // `morvant-render --analysis NAME`, and the benchmarks' names
    const char* titleUtf8;  // centred above the graph (drawn in Shift-JIS)
    const GraphKind* kind;  // the kind of graph that draws it (graph/GraphKind.h)
};

inline constexpr AnalysisInfo kAnalysisTable[] = {
    {Analysis::GainPhase, 401, "gain-phase", "ＦＥＴ負帰還増幅器の利得、位相－周波数特性 ", &kGainAndPhaseGraph},
    {Analysis::Gain, 402, "gain", "ＦＥＴ負帰還増幅器の利得－周波数特性 ", &kGainGraph},
    {Analysis::Phase, 403, "phase", "ＦＥＴ負帰還増幅器の位相－周波数特性 ", &kPhaseGraph},
    {Analysis::Locus, 404, "locus", "ＦＥＴ負帰還増幅器のベクトル軌跡 ", &kLocusGraph},
    // Chosen from the 探索 menu (its command id is that menu's), not from 解析.
    {Analysis::PoleZero, 910, "poles", "ＦＥＴ負帰還増幅器の極・零点 ", &kPoleZeroGraph},
};

// The analyses the 探索 (explore) menu adds, each chosen by its own item there
// (its command continues the explore menu's ids) and by name on the renderer's
// command line; never in the classic 解析 menu nor among `all`.
inline constexpr AnalysisInfo kExploreAnalysisTable[] = {
    {Analysis::SquareWave, 908, "square", "ＦＥＴ負帰還増幅器の方形波応答 ", &kSquareWaveGraph},
    {Analysis::Schematic, 914, "schematic", "ＦＥＴ負帰還増幅器の回路図 ", &kSchematicGraph},
};

// Every analysis of the classic 解析 menu, in menu order.
inline std::span<const AnalysisInfo> allAnalyses() { return kAnalysisTable; }

// The explore layer's analyses.
inline std::span<const AnalysisInfo> exploreAnalyses() { return kExploreAnalysisTable; }

// Whether the classic 解析 menu lists the analysis (its commands are the 400s);
// the others are offered by the 探索 menu only.
inline bool inClassicMenu(const AnalysisInfo& info) { return info.commandId / 100 == 4; }

// The table row of an analysis (of either table); a value outside the
// enumeration gets the first row.
const AnalysisInfo& analysisInfo(Analysis analysis);

// The analysis of a command-line name (of either table); none when unknown.
std::optional<Analysis> analysisNamed(std::string_view name);
// The analysis of a command of the first table (the classic 解析 menu's, and
// 極・零点 of 探索); none for any other command.
std::optional<Analysis> analysisOfCommand(int commandId);

// Whether the analysis is drawn against time (the square wave's answer)
// rather than frequency.
bool isTimeAnalysis(Analysis analysis);

// Whether the analysis is the circuit diagram, which plots nothing.
bool isSchematicAnalysis(Analysis analysis);

}  // namespace morvant
