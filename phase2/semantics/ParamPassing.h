#pragma once
// The direction in which data flows through each parameter, worked out once all references of
// phase 2 are recorded: into the procedure ("in"), out of it ("out"), both, or only possibly
// ("in?", "out?"). A parameter of analysed code takes its direction from its own reads and
// writes, from the procedures that override, implement or handle it, and from the ByRef
// parameters it is passed on to; a parameter of a library member or a Declare from its
// declaration (ByRef or ByVal, In and Out attributes). The states stay in the parameters'
// LocalIdent records: OutputState -1 cannot pass data out, 0 not written, 1 possibly written,
// 2 written; InputState 0 not read, 1 possibly read, 2 read.
#include <cstdint>
#include <string_view>
#include <vector>

namespace codrovan::ParamPassing {

// Analyses every procedure of the tables and fills the direction texts.
void AnalyzeAll();
// The parameters and lambda parameters of the procedure, once per run.
void AnalyzeProc(int32_t procNr);
// Sets the states of the LocalIdent range first..last of the procedure.
void AnalyzeParams(int32_t procNr, int32_t first, int32_t last, bool isLambda);
// The procedures whose parameters mirror the procedure's: its overrides, its implementors and,
// for an event, its handlers.
std::vector<int32_t> RelatedProcs(int32_t procNr);
void MergeFromRelated(int32_t procNr);
// A state only ever rises.
void RaiseOutState(int32_t localIdentNr, int32_t state);
void RaiseInState(int32_t localIdentNr, int32_t state);
// The text of a pair of states ("in", "in?/out", ...); empty before the first run.
std::u16string_view DirectionText(int32_t outputState, int32_t inputState);
// The references the runs of this analysis have looked at: a growth test counts them.
int64_t ReferenceSteps();

}  // namespace codrovan::ParamPassing
