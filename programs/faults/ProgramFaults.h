#pragma once
// Test doubles that throw inside the analysis, for the test builds of the programs
// (analysis-probe-faults, dazavaz-faults) only: they show that a fault of a component is an
// internal error that the probe's document lists and the window shows, never a quietly missing
// finding. The shipped programs never link this.
//
// CODROVAN_FAULTS names the doubles, comma-separated (unreadable exercises a failure the analysis
// is told to go on after, which is no internal error):
//   condition  the constant resolver of the condition evaluator throws std::out_of_range for the
//              name FaultyFlag when it resolves variables too (the evaluator of run-time
//              conditions);
//   internal-condition  the same resolver raises the program's internal fault (InternalFault)
//              for FaultyFlag instead, as one whose service is gone;
//   unreadable the same resolver throws a VB error (13, Type mismatch) for FaultyFlag instead: a
//              condition the evaluator cannot read, which the flow review passes over and counts;
//   unwired-resolver  the factory of constant resolvers takes itself out of the analysis when the
//              code flow review asks for its first resolver: a service removed in the middle of
//              an analysis;
//   naming     the gauge of the naming pass throws std::logic_error the first time the pass
//              advances it;
//   internal-naming  the same gauge raises the internal fault instead;
//   internal-report  the report page "Summary" raises the internal fault while it runs (the
//              probe's --report Summary, the window's Report menu);
//   internal-command  the naming metrics that the window's Save metrics command writes raise the
//              internal fault;
//   library    the progress of the analysis throws std::logic_error the first time a type library
//              reader yields to it.
namespace codrovan::ProgramFaults {

// Wraps the process-wide services of the analysis with the doubles CODROVAN_FAULTS names; call
// after InstallAnalysisServices.
void ArmFromEnvironment();

}  // namespace codrovan::ProgramFaults
