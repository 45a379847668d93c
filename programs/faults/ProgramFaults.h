#pragma once
// Test doubles that throw inside the analysis, for the test builds of the programs
// (analysis-probe-faults, dazavaz-faults) only: they show that a fault of a component is an
// internal error that the probe's document lists and the window shows, never a quietly missing
// finding. The shipped programs never link this.
//
// CODROVAN_FAULTS names the doubles, comma-separated (the last one also exercises a failure the
// analysis is told to go on after, which is no internal error):
//   condition  the constant resolver of the condition evaluator throws std::out_of_range for the
//              name FaultyFlag when it resolves variables too (the evaluator of run-time
//              conditions);
//   unreadable the same resolver throws a VB error (13, Type mismatch) for FaultyFlag instead: a
//              condition the evaluator cannot read, which the flow review passes over and counts;
//   naming     the gauge of the naming pass throws std::logic_error the first time the pass
//              advances it;
//   library    the progress of the analysis throws std::logic_error the first time a type library
//              reader yields to it.
namespace codrovan::ProgramFaults {

// Wraps the process-wide services of the analysis with the doubles CODROVAN_FAULTS names; call
// after InstallAnalysisServices.
void ArmFromEnvironment();

}  // namespace codrovan::ProgramFaults
