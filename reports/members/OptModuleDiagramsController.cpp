/*
 * Holds the choices behind the report dialog between opening and running. Load copies the stored
 * options and the availability of each type into state_, the form edits that state, and Run writes
 * it back to the options before handing it to the runner. Load has to come before DoubleClick,
 * because the Enabled flags start out false and a double-click on a type with a false flag is
 * refused.
 */
#include "reports/members/OptModuleDiagramsController.h"

#include <algorithm>

#include "toolkit/logic/OptionsModule.h"

namespace codrovan {
namespace {

// Indexed by report type, so the order must follow the type numbers; the ampersand marks the
// access key of a caption.
constexpr const char16_t* kTypeCaptions[] = {u"&All procedures and variables",
                                             u"Data &input (Friend, Public)",
                                             u"Data &output (Friend, Public)",
                                             u"E&xternal access",
                                             u"Ex&ternal data input",
                                             u"Exter&nal data output",
                                             u"Module &data",
                                             u"Pri&vate data",
                                             u"Data &read access (Friend and Public)",
                                             u"Data &write access (Friend and Public)",
                                             u"Propertie&s",
                                             u"Proced&ures",
                                             u"&Methods (Subs and Functions)",
                                             u"&Events",
                                             u"&Constructors",
                                             u"Constructors and &finalizers",
                                             u"Procedures wit&h out parameters"};

constexpr const char16_t* kParamStyles[] = {u"Compact", u"Detailed with param types",
                                            u"Detailed with param names"};

}  // namespace

OptModuleDiagramsController::OptModuleDiagramsController(Runner runner) : runner_(std::move(runner)) {
    // An empty std::function throws when called, so Run relies on this default.
    if (!runner_) runner_ = ReportModuleDiag::ReportModuleDiagrams;
}

std::u16string OptModuleDiagramsController::TypeCaption(ModuleDiagramType type) {
    return type >= 0 && type <= kLastModuleDiagramType ? kTypeCaptions[type] : u"";
}

std::u16string OptModuleDiagramsController::ParamStyleCaption(MemberParamStyle style) {
    return style >= 0 && style <= 2 ? kParamStyles[style] : u"";
}

void OptModuleDiagramsController::Load() {
    const ProgramOptions& options = OptionsModule::Options();
    // The options store clamps what it reads; a value set in memory is clamped here as well.
    state_.ParamStyle = std::clamp(options.ModuleDiagramStyle, 0, 2);
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t)
        state_.Enabled[static_cast<size_t>(t)] = ModuleDiagrams::IsAvailable(t);
    const ModuleDiagramType stored = options.ModuleDiagram;
    // The range test comes first because it guards the index into Enabled. With 16 stored after
    // phase 1, Enabled[16] is false and type 0 is chosen.
    state_.Type =
        stored >= 0 && stored <= kLastModuleDiagramType && state_.Enabled[static_cast<size_t>(stored)]
            ? stored
            : 0;
}

void OptModuleDiagramsController::Run() {
    ProgramOptions& options = OptionsModule::Options();
    // Both options are stored before the runner is called, so they already hold the new choice
    // while the report is written.
    options.ModuleDiagramStyle = state_.ParamStyle;
    options.ModuleDiagram = state_.Type;
    runner_(state_.ParamStyle, state_.Type);
}

bool OptModuleDiagramsController::DoubleClick(ModuleDiagramType type) {
    // A refused type leaves both the state and the stored options unchanged.
    if (type < 0 || type > kLastModuleDiagramType || !state_.Enabled[static_cast<size_t>(type)]) return false;
    state_.Type = type;
    Run();
    return true;
}

}  // namespace codrovan
