/*
 * Builds the ordered list of detection passes, each entry pairing a stage, a name, a run condition
 * and a gauge advance mode with a closure that does the work. Nothing is checked while the list is
 * built: the closures call the check families or the supplied hooks only when they are invoked.
 * All hooks are tested first, so a missing one stops the build with a fault before any list
 * exists. The closures own copies of the hooks they need, which lets the list outlive the argument
 * it was built from.
 */
#include "passes/checks/CheckPasses.h"

#include <utility>

#include "passes/checks/CheckSupport.h"
#include "platform/InternalFault.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan::CheckPasses {

namespace {

// An empty std::function tests as false, so a hook nobody set is reported here by name instead of
// throwing std::bad_function_call in the middle of a run. The result refers to the caller's own
// hook and is valid only as long as that is.
template <class Hook>
const Hook& Required(const Hook& hook, const char* name) {
    if (!hook) throw InternalFault("CheckPasses.Table", std::string("no hook ") + name);
    return hook;
}

}  // namespace

std::vector<DetectionPass> Table(CheckHooks hooks) {
    // auto drops the reference and copies the hook; the closures below then capture that copy, not
    // a reference into the parameter.
    auto compCond = Required(hooks.CompCondGenerateProblems, "CompCondGenerateProblems");
    // Required even though its pass is conditional: without this hook the table fails also where
    // NamewardenEnabled would not hold.
    auto namewarden = Required(hooks.NamewardenCheckDazavaz, "NamewardenCheckDazavaz");
    auto tabOrder = Required(hooks.CheckTabOrder, "CheckTabOrder");
    // Called when its pass runs, not here. The string it returns lives until CheckDazavazs
    // returns, so the view passed to it stays valid.
    auto configuration = Required(hooks.BuildConfiguration, "BuildConfiguration");
    // CheckFiles has a default for this argument, but the table always passes the hook.
    auto notUsing = Required(hooks.ProjectsNotUsingFile, "ProjectsNotUsingFile");
    auto releaseFitsHandle = Required(hooks.ReleaseFitsHandle, "ReleaseFitsHandle");
    // The results of these four are dropped because CheckProcedures takes the whole hooks struct,
    // which its closure captures by value.
    Required(hooks.IsOrphanedEventHandler, "IsOrphanedEventHandler");
    Required(hooks.APIDeclareIsFunction, "APIDeclareIsFunction");
    Required(hooks.AnalyzeDeclaredDLLs, "AnalyzeDeclaredDLLs");
    Required(hooks.CreateRecursionAnalyzer, "CreateRecursionAnalyzer");
    using S = DetectionStage;
    using C = DetectionCondition;
    using A = DetectionAdvance;
    // The variable, type, metric and clearing families add their passes at their places in this
    // order.
    return {
        {S::Unfiltered, "CheckDazavazs", C::Always, A::None,
         [configuration](QuilGauge*) { CheckDazavazs(configuration()); }},
        {S::Unfiltered, "CheckMissingFiles", C::Always, A::None, [](QuilGauge*) { CheckMissingFiles(); }},
        {S::Unfiltered, "CheckReferences", C::Always, A::None, [](QuilGauge*) { CheckReferences(); }},
        {S::Unfiltered, "CompCond.GenerateProblems", C::Always, A::None,
         [compCond](QuilGauge*) { compCond(); }},
        {S::Unfiltered, "CheckProcedureScope", C::ClassicWithoutVBA, A::None,
         [](QuilGauge*) { CheckProcedureScope(); }},
        {S::Unfiltered, "CheckVariableScope", C::ClassicOnly, A::None,
         [](QuilGauge*) { CheckVariableScope(); }},
        {S::Unfiltered, "CheckStructScope", C::ClassicOnly, A::None, [](QuilGauge*) { CheckStructScope(); }},
        {S::Checks, "CheckFiles", C::Always, A::Files,
         [tabOrder, notUsing](QuilGauge*) { CheckFiles(tabOrder, notUsing); }},
        {S::Checks, "CheckModules", C::Always, A::VBModules,
         [](QuilGauge*) { CheckModules(RuleFlag(Rules::EmptyProcedureOrModule)); }},
        {S::Checks, "CheckProcedures", C::Always, A::Self,
         [hooks](QuilGauge* gauge) {
             // Both flags are plain bools matched by position, WholePropertyDead then
             // IgnoreCommented, so a swap would still compile. They are read as the pass starts,
             // from the filter current then.
             CheckProcedures(gauge, hooks,
                             {RuleFlag(Rules::DeadProcedure), RuleFlag(Rules::EmptyProcedureOrModule)});
         }},
        {S::Checks, "CheckVariables", C::Always, A::Self, [](QuilGauge* gauge) { CheckVariables(gauge); }},
        {S::Checks, "CheckStructs", C::Always, A::Structs, [](QuilGauge*) { CheckStructs(); }},
        {S::Checks, "CheckControls", C::Always, A::Self, [](QuilGauge* gauge) { CheckControls(gauge); }},
        {S::Checks, "CheckClasses", C::Always, A::VBModules, [](QuilGauge*) { CheckClasses(); }},
        {S::Checks, "CheckHotkeys", C::Always, A::Ctrls,
         [](QuilGauge*) {
             // The returned count of submenu levels is not used.
             CheckMenuHotkeys(1);
             CheckControlHotkeys();
         }},
        {S::Checks, "CheckMetricLimits", C::Always, A::None, [](QuilGauge*) { CheckMetricLimits(); }},
        {S::Checks, "CheckResourceRelease", C::Always, A::None,
         [releaseFitsHandle](QuilGauge*) { CheckResourceRelease(releaseFitsHandle); }},
        {S::Checks, "Namewarden.CheckDazavaz", C::NamewardenEnabled, A::Self,
         [namewarden](QuilGauge* gauge) { namewarden(gauge); }},
    };
}

}  // namespace codrovan::CheckPasses
