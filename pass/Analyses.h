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

enum class Analysis { GainPhase, Gain, Phase, Locus, PoleZero };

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

// Every analysis in menu order.
inline std::span<const AnalysisInfo> allAnalyses() { return kAnalysisTable; }

// Whether the classic 解析 menu lists the analysis (its commands are the 400s);
// the others are offered by the 探索 menu only.
inline bool inClassicMenu(const AnalysisInfo& info) { return info.commandId / 100 == 4; }

// The table row of an analysis; a value outside the enumeration gets the first row.
const AnalysisInfo& analysisInfo(Analysis analysis);

// The analysis of a command-line name or of a menu command; none when unknown.
std::optional<Analysis> analysisNamed(std::string_view name);
std::optional<Analysis> analysisOfCommand(int commandId);

}  // namespace morvant
