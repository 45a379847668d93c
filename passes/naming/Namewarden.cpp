#include "passes/naming/Namewarden.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/AnalysisContext.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan::Namewarden {
namespace {

constexpr std::u16string_view kOptions = u"Options\\Namewarden";
constexpr std::u16string_view kStandards = u"Options\\Namewarden\\Standards";

std::function<void(const Standards&)>& SavedHook() {
    static std::function<void(const Standards&)> hook;
    return hook;
}

// The state of one run of the naming command. The command works on the analysis it finds (it
// regenerates that analysis's problems), so its run is a part of that analysis's context.
struct CommandState {
    std::u16string selectedAtStart;
    bool standardEdited = false;
};

CommandState& Command() {
    return AnalysisContext::Current().Part<CommandState>();
}

}  // namespace

std::u16string GetSelectedStandard() {
    return PROFILE32::ReadSetting(kOptions, u"Standard", u"Default");
}

void SetSelectedStandard(std::u16string_view name) {
    PROFILE32::StoreSetting(kOptions, u"Standard", name);
}

std::u16string StandardSection(std::u16string_view name) {
    if (name.empty()) return {};
    // Settings sections nest at "\": escaped, a name such as "x\Rec" stays one key instead of
    // reaching into the standard "x".
    std::u16string section(kStandards);
    section += u'\\';
    for (char16_t c : name) {
        if (c == u'%')
            section += u"%25";
        else if (c == u'\\')
            section += u"%5C";
        else
            section += c;
    }
    return section;
}

void DeleteStandard(std::u16string_view name) {
    const std::u16string section = StandardSection(name);
    if (section.empty()) return;
    PROFILE32::DeleteSetting(section);
    PROFILE32::DeleteSetting(kStandards, name);
}

void NoteStandardSaved(const Standards& standard) {
    // Saving the selected standard in the selector's editor is a change even when the selection
    // stays the same.
    if (standard.Name == Command().selectedAtStart) Command().standardEdited = true;
    if (SavedHook()) SavedHook()(standard);
}

std::u16string SelectedAtStart() {
    return Command().selectedAtStart;
}

void SetSelectedAtStart(std::u16string_view name) {
    Command().selectedAtStart = name;
}

bool ShowNamewarden(NamewardenHost& host, bool askEnable) {
    CommandState& state = Command();
    state.selectedAtStart = GetSelectedStandard();
    state.standardEdited = false;
    const std::u16string chosen = host.SelectStandard(state.selectedAtStart);
    bool changed = state.standardEdited;
    bool result = false;
    if (!chosen.empty()) {
        changed = changed || chosen != GetSelectedStandard();
        SetSelectedStandard(chosen);
        if (askEnable && host.ProblemStoreExists() && !host.NamewardenEnabled()) {
            const MsgBoxResult answer = TheHost().Prompts().MsgBox(
                u"Namewarden is not enabled. Would you like to enable it in Problem options now?",
                MsgBoxButtons::vbYesNo, MsgBoxIcon::vbQuestion, u"Namewarden");
            if (answer == MsgBoxResult::vbYes) host.ShowProblemOptions();
        }
        result = true;
    }
    if (changed && host.AnalysisComplete()) {
        host.ShowHourglass();
        host.ReGenerate();
        host.PopulateProblems();
        host.UpdateHypertext();
        host.RestoreMousePointer();
    }
    return result;
}

void SetStandardSavedHook(std::function<void(const Standards&)> hook) {
    SavedHook() = std::move(hook);
}

}  // namespace codrovan::Namewarden
