#include "pass/Analyses.h"

namespace morvant {

const AnalysisInfo& analysisInfo(Analysis analysis) {
    for (const AnalysisInfo& info : kAnalysisTable)
        if (info.analysis == analysis) return info;
    for (const AnalysisInfo& info : kExploreAnalysisTable)
        if (info.analysis == analysis) return info;
    // An analysis found in neither table gives the first main-table entry, so a reference is
    // always returned.
    return kAnalysisTable[0];
}

std::optional<Analysis> analysisNamed(std::string_view name) {
    for (const AnalysisInfo& info : kAnalysisTable)
        if (info.name == name) return info.analysis;
    for (const AnalysisInfo& info : kExploreAnalysisTable)
        if (info.name == name) return info.analysis;
    return std::nullopt;
}

// Only the main table is searched; explore analyses have no command.
std::optional<Analysis> analysisOfCommand(int commandId) {
    for (const AnalysisInfo& info : kAnalysisTable)
        if (info.commandId == commandId) return info.analysis;
    return std::nullopt;
}

// kind is dereferenced, so every entry reached here needs a non-null kind.
bool isTimeAnalysis(Analysis analysis) { return shows(*analysisInfo(analysis).kind, Quantity::Time); }

// Compares pointers: only an entry pointing at kSchematicGraph itself counts.
bool isSchematicAnalysis(Analysis analysis) { return analysisInfo(analysis).kind == &kSchematicGraph; }

}  // namespace morvant
