#pragma once
// The logic of "Module members report – Select type": which report types the analysis allows, the
// type and parameter style shown when the dialog opens, and the run that stores both choices in the
// program's options and writes the report. The form (reports/members/ui/OptModuleDiagrams) shows
// this state and forwards its events; tests drive it directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "reports/members/ModuleDiagrams.h"

namespace codrovan {

class OptModuleDiagramsController {
  public:
    // Writes the report of a type with a parameter style; by default ReportModuleDiag's.
    using Runner = std::function<void(MemberParamStyle params, ModuleDiagramType type)>;

    struct DialogState {
        MemberParamStyle ParamStyle = 1;  // the list index of cboParamStyle
        ModuleDiagramType Type = 0;       // the option button that is set
        std::array<bool, kLastModuleDiagramType + 1> Enabled{};
    };

    explicit OptModuleDiagramsController(Runner runner = {});

    // The form's Load: the stored parameter style, the types the analysis allows, and the stored
    // type when it is allowed, else type 0.
    void Load();
    DialogState& State() { return state_; }
    // OK and the double-click of a type: stores the choices as "ModuleDiagramStyle" and
    // "ModuleDiagram" and writes the report. A double-click selects its type first; a type the
    // analysis does not allow is not run.
    void Run();
    bool DoubleClick(ModuleDiagramType type);

    // The captions of the dialog.
    static std::u16string TypeCaption(ModuleDiagramType type);
    static std::u16string ParamStyleCaption(MemberParamStyle style);
    static constexpr char16_t kTitle[] = u"Module members report \u2013 Select type";

  private:
    Runner runner_;
    DialogState state_;
};

}  // namespace codrovan
