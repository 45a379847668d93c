/*
 * Maps button values to their texts, switches toolbar flags as an analysis advances, composes the
 * caption and the load error, and unloads child windows. The toolbar methods build on one another:
 * DisableToolbar sets a base, AnalysisStarting locks three buttons, and the two phase methods turn
 * further buttons on without clearing any. ChildWindows shares ownership of its entries and asks
 * KeptByClose, by name, which ones to pass over.
 */
#include "windows/main/DazavazState.h"

#include <algorithm>

#include "phase1/AnalysisState.h"
#include "platform/Utf.h"

namespace codrovan::DazavazState {

namespace {

struct ButtonText {
    std::u16string_view name, toolTip;
};

// The numeric value of a Button is the index here, so the rows must stand in enum order: hbThings0
// has the value 2 and picks the third row. A row too few would still compile and leave the last
// button with empty texts.
constexpr std::array<ButtonText, kButtonCount> kButtons{{
    {u"hbOpen", u"Analyze"},
    {u"hbFind", u"Find"},
    {u"hbThings0", u"Variables, constants and parameters"},
    {u"hbThings1", u"Procedures"},
    {u"hbThings2", u"Data types"},
    {u"hbThings3", u"Modules"},
    {u"hbConstsEnums", u"Constants and Enums"},
    {u"hbCallTree", u"Call tree (Ctrl+T)"},
    {u"hbXref", u"References"},
    {u"hbQualityReport", u"Design quality report"},
    {u"hbSummaryReport", u"Summary report"},
    {u"hbReportType", u"Report options"},
    {u"hbSuperCv", u"Super Codrovan (F5)"},
    {u"hbTomesmith", u"Tomewright (F6)"},
    {u"hbGraphavel", u"Graphavel (F7)"},
    {u"hbNamewarden", u"Namewarden (F8)"},
    {u"hbEnterpriseDiagrams", u"Enterprise Diagrams (Ctrl+F7)"},
    {u"hbMetrovan", u"Tallyscope Viewer (Ctrl+M)"},
    {u"hbBack", u"Back"},
    {u"hbForward", u"Forward"},
}};

}  // namespace

std::u16string_view ButtonName(Button button) {
    return kButtons[static_cast<size_t>(button)].name;
}

std::u16string_view ButtonToolTip(Button button) {
    return kButtons[static_cast<size_t>(button)].toolTip;
}

void Toolbar::DisableToolbar() {
    enabled_.fill(false);
    for (Button button : {Button::hbSuperCv, Button::hbTomesmith, Button::hbGraphavel, Button::hbNamewarden,
                          Button::hbReportType, Button::hbMetrovan})
        Enable(button, true);
}

// The remaining flags keep their state. AnalysisEnded turns hbOpen on again but leaves Back and
// Forward alone.
void Toolbar::AnalysisStarting() {
    for (Button button : {Button::hbOpen, Button::hbBack, Button::hbForward}) Enable(button, false);
}

void Toolbar::Phase1Done() {
    for (Button button : {Button::hbThings0, Button::hbThings1, Button::hbThings2, Button::hbThings3,
                          Button::hbConstsEnums, Button::hbSummaryReport, Button::hbFind})
        Enable(button, true);
}

void Toolbar::Phase2Done() {
    for (Button button :
         {Button::hbCallTree, Button::hbXref, Button::hbQualityReport, Button::hbEnterpriseDiagrams})
        Enable(button, true);
}

std::u16string Caption(std::u16string_view programTitle, InputKind kind, std::u16string_view name,
                       bool autoQuit) {
    std::u16string caption(programTitle);
    const auto k = static_cast<int32_t>(kind);
    // A non-folder kind of value 5 with the name A appends " - A"; with an empty name it appends
    // nothing, so no dash is left hanging.
    if (k == static_cast<int32_t>(InputKind::Folder) || (k >= 2 && k <= 7 && !name.empty())) {
        caption += u" - ";
        caption += name;
    }
    if (autoQuit) caption += u" [autoquit]";
    return caption;
}

std::u16string LoadErrorText(int32_t number, std::u16string_view description, int32_t step) {
    return u"Error #" + FromUtf8(std::to_string(number)) + u" loading main form: " +
           std::u16string(description) + u"\r\nStatus: " + FromUtf8(std::to_string(step));
}

bool KeptByClose(std::u16string_view windowName) {
    for (std::u16string_view kept :
         {u"Dazavaz", u"Super", u"Tutorial", u"GaugeForm", u"Legend", u"MacroRunning", u"DDEForm"})
        if (windowName == kept) return true;
    return false;
}

void ChildWindows::Add(std::shared_ptr<ChildWindow> window) {
    // Null is dropped here because UnloadForClose dereferences the entries without a check.
    if (window) windows_.push_back(std::move(window));
}

void ChildWindows::Remove(const ChildWindow* window) {
    // Matches by address without dereferencing window, so a pointer that is not listed removes
    // nothing.
    std::erase_if(windows_, [window](const auto& held) { return held.get() == window; });
}

void ChildWindows::UnloadForClose() {
    // A window's unload may load or unload others; the list is walked on a copy.
    const std::vector<std::shared_ptr<ChildWindow>> loaded = windows_;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        if (KeptByClose((*it)->Name())) continue;
        // The window leaves the list before it unloads. The copy still holds a reference, so the
        // object outlives its own Unload call.
        Remove(it->get());
        (*it)->Unload();
    }
}

}  // namespace codrovan::DazavazState
