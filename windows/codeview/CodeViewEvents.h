#pragma once
// The 15 events through which the code view asks its host (the main window) to act, in their
// declaration order. Calls are synchronous, on the user-interface thread; every default ignores
// the event, so a host implements what it answers.
#include <cstdint>
#include <string_view>

namespace codrovan {

class CodeViewEvents {
  public:
    virtual ~CodeViewEvents() = default;
    // 1-3: a rebuild shows another file, module or procedure.
    virtual void FileSelected(int32_t /*FileNr*/) {}
    virtual void ModuleSelected(int32_t /*ModuleNr*/) {}
    virtual void ProcedureSelected(int32_t /*ProcNr*/) {}
    // 4: the mouse is over a link (its description and location), or both empty when it left.
    virtual void ShowStatus(std::u16string_view /*Status1*/, std::u16string_view /*Status2*/) {}
    // 5: the mouse is over a problem icon of the margin.
    virtual void OnProblemIcon(int32_t /*ProblemNr*/) {}
    // 6, 7: the back and forward buttons, or the popup's Back and Forward.
    virtual void Backwards() {}
    virtual void Forwards() {}
    // 8: before the link popup opens; the host says whether going back and forward is possible.
    virtual void RequireBackwardForwardEnableInfo(bool& /*BW*/, bool& /*FW*/) {}
    // 9: the end of every good paint, with the vertical scroll value.
    virtual void UpdateHistory(int32_t /*y*/) {}
    // 10: a left click on a problem icon of a line with problems.
    virtual void RequireProblemsForLine(int32_t /*FileNr*/, int32_t /*LineNr*/) {}
    // 11: a link to a control is followed.
    virtual void JumpToControl(int32_t /*CtrlNr*/) {}
    // 12, 13: an identifier or a type without a declaration line is to be shown.
    virtual void JumpToIdent(int32_t /*IdentNr*/) {}
    virtual void JumpToStruct(int32_t /*StructNr*/) {}
    // 14: Ctrl+Up (0), Ctrl+Down (1), Ctrl+Left (2), Ctrl+Right (3).
    virtual void MoveInTree(int32_t /*Direction*/) {}
    // 15: a left click on a line inside a procedure (not on a link): the procedure the user works in.
    virtual void ProcedureClicked(int32_t /*ProcNr*/) {}
};

}  // namespace codrovan
