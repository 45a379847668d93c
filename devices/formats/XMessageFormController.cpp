/*
 * Turns the report window's events into scroll positions, box positions and the save, print and
 * copy commands, reaching the window itself only through the host interface. SetUp chooses the
 * document and the vertical range; until it has stored a document, the three commands return
 * without doing anything. Key and wheel moves all end in ScrollBarState::Set, and the host is
 * asked to repaint only when a value really changed. SetUp writes the bar values directly and asks
 * for no repaint. Layout, ScrollRange, SaveFormat and SaveName use nothing but their arguments.
 */
#include "devices/formats/XMessageFormController.h"

#include <algorithm>
#include <cerrno>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/ReportPrinting.h"
#include "devices/formats/SaveFileModule.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"

namespace codrovan {

namespace {

// Holds the busy state for one block. The destructor ends it on every way out, including the early
// return of the PDF case in Save and an exception. Copying is deleted because a second copy would
// end the state too early.
class BusyScope {
  public:
    explicit BusyScope(XMessageFormHost& host) : host_(host) { host_.SetBusy(true); }
    ~BusyScope() { host_.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    XMessageFormHost& host_;
};

// Works on a copy, so the shared message text keeps its mark for the next save. Only the first
// "%1" is replaced; a text without one is returned as it is.
std::u16string SavedMessage(std::u16string_view file) {
    std::u16string text = StdOutModule::ReportTexts().SavedMessage;
    const size_t at = text.find(u"%1");
    if (at != std::u16string::npos) text.replace(at, 2, file);
    return text;
}

}  // namespace

// Takes 64 bits so that callers can add a page to a value near the 32-bit limit and still be
// clamped correctly. With Min 1, Max 10 and Value 10, Set(30) holds 10 and returns false, which
// spares a repaint.
bool ScrollBarState::Set(int64_t value) {
    // std::clamp needs a lower bound that is not above the upper one, so a Max below Min counts as
    // Min.
    const int32_t held = static_cast<int32_t>(std::clamp<int64_t>(value, Min, std::max(Min, Max)));
    if (held == Value) return false;
    Value = held;
    return true;
}

XMessageFormController::XMessageFormController(XMessageFormHost& host) : host_(host) {}

void XMessageFormController::ScrollRange(int32_t lineCount, int32_t& max, int16_t& yStep) {
    yStep = 1;
    if (lineCount < 11) {
        max = 10;
    } else if (lineCount - 10 > 32767) {
        // The bars count in 16 bits: a long document moves several lines per unit.
        yStep = static_cast<int16_t>(lineCount / 32000 + 1);
        max = lineCount / yStep;
    } else {
        max = lineCount - 10;
    }
}

// The pointer is kept, so the document stays alive and Document() still returns it after the
// window has closed.
void XMessageFormController::Closed() {
    if (document_) document_->Park();
}

void XMessageFormController::SetUp(const std::shared_ptr<XDisplay>& document) {
    document_ = document;
    // A window shown again for a document is set up like a new one: the range and the lines per
    // unit belong to the document, not to whatever the window showed before it was closed.
    int32_t max = kDesignMax;
    int16_t step = 1;
    // Without a document the design range and one line per unit remain.
    if (document) ScrollRange(document->LineCount(), max, step);
    v_.Max = max;
    yStep_ = step;
    caption_ = document && !document->DocTitle().empty() ? document->DocTitle() : std::u16string(u"Report");
    v_.Value = 1;
    h_.Value = 0;
}

// With an inner area of 9000 by 6000, buttons 330 high at 60, bars of 255 and pixels of 15, the
// canvas is 8985 by 5550 at (15, 450). The vertical bar stands at 8715 and runs from 480 to 5715,
// where the horizontal bar starts; that one runs from 45 to 8715, so the corner box fills the gap
// between them exactly.
XMessageFormLayout XMessageFormController::Layout(int32_t innerWidth, int32_t innerHeight,
                                                  int32_t buttonHeight, int32_t buttonTop, int32_t vBarWidth,
                                                  int32_t hBarHeight, int32_t px, int32_t py) {
    XMessageFormLayout l;
    const int32_t t = buttonHeight + 2 * buttonTop;
    l.Canvas = {15, t, innerWidth - 30 + px, innerHeight - t - 15 + py};
    // The four pixels are two above the vertical bar and two below the horizontal one; the
    // positions below use the same two, so change them together.
    const int32_t v = l.Canvas.Height - 4 * py - hBarHeight;
    if (v < hBarHeight + 120) {
        l.BarsVisible = false;
        // Both bars are moved to the edge of the inner area, beyond what can be seen. The height
        // is held at 0 or more because v can be negative in a very low window.
        l.VScroll = {innerWidth, innerHeight, vBarWidth, std::max(0, v)};
        l.HScroll.Top = innerHeight;
    } else {
        l.VScroll = {l.Canvas.Width + 15 - vBarWidth - 2 * px, l.Canvas.Top + 2 * py, vBarWidth, v};
        l.HScroll.Top = l.Canvas.Top + l.Canvas.Height - hBarHeight - 2 * py;
    }
    l.HScroll.Left = 2 * px + 15;
    l.HScroll.Width = std::max(0, l.VScroll.Left - 2 * px - 15);
    l.HScroll.Height = hBarHeight;
    l.Corner = {l.HScroll.Left + l.HScroll.Width, l.HScroll.Top, vBarWidth, hBarHeight};
    l.PaintHeight = l.BarsVisible ? std::max(0, l.HScroll.Top - l.Canvas.Top) : l.Canvas.Height;
    return l;
}

void XMessageFormController::MoveV(int64_t value) {
    if (v_.Set(value)) host_.Repaint();
}

void XMessageFormController::MoveH(int64_t value) {
    if (h_.Set(value)) host_.Repaint();
}

bool XMessageFormController::KeyDown(ReportKey key, KeyModifiers m) {
    switch (key) {
        case ReportKey::Escape:
            host_.CloseWindow();
            return true;
        case ReportKey::Space:
            // The operand is widened before the sum, so the addition cannot overflow before Set
            // clamps the result.
            MoveV(m.Shift ? int64_t{v_.Value} - v_.LargeChange : int64_t{v_.Value} + v_.LargeChange);
            return true;
        case ReportKey::PageUp:
            if (m.Ctrl)
                MoveH(int64_t{h_.Value} - h_.LargeChange);
            else
                MoveV(int64_t{v_.Value} - v_.LargeChange);
            return true;
        case ReportKey::PageDown:
            if (m.Ctrl)
                MoveH(int64_t{h_.Value} + h_.LargeChange);
            else
                MoveV(int64_t{v_.Value} + v_.LargeChange);
            return true;
        case ReportKey::Home: {
            // Both calls are made before the test: written inside the || the second would be
            // skipped whenever the first changed something. One repaint then serves both bars.
            const bool a = v_.Set(v_.Min);
            const bool b = h_.Set(h_.Min);
            if (a || b) host_.Repaint();
            return true;
        }
        case ReportKey::End:
            // Unlike Home, this leaves the horizontal position alone.
            MoveV(v_.Max);
            return true;
        case ReportKey::Up:
            MoveV(int64_t{v_.Value} - 1);
            return true;
        case ReportKey::Down:
            MoveV(int64_t{v_.Value} + 1);
            return true;
        case ReportKey::Left:
            MoveH(int64_t{h_.Value} - 1);
            return true;
        case ReportKey::Right:
            MoveH(int64_t{h_.Value} + 1);
            return true;
        case ReportKey::Insert:
            if (!m.Ctrl) return false;
            Copy();
            return true;
        case ReportKey::ContextMenu:
            host_.ShowPopupMenu();
            return true;
        case ReportKey::F10:
            if (m.Shift && !m.Alt) {
                host_.ShowPopupMenu();
                return true;
            }
            // Reached without Shift or with Alt held, so Shift+Alt+F10 maximizes and plain F10 is
            // left to the window.
            if (!m.Alt) return false;
            host_.SetWindowState(2);
            return true;
        case ReportKey::F5:
            if (!m.Alt) return false;
            host_.SetWindowState(0);
            return true;
        case ReportKey::Other:
            break;
    }
    return false;
}

bool XMessageFormController::KeyPress(char16_t character) {
    switch (character) {
        case 19:
            Save();
            return true;
        case 16:
            Print();
            return true;
        case 3:
            Copy();
            return true;
        default:
            return false;
    }
}

void XMessageFormController::Wheel(int32_t YSteps, bool ScrollPage) {
    if (YSteps == 0) return;
    // Steps count scroll units, not lines: with a LargeChange of 20, three page steps move 60
    // units, which are 240 lines when yStep_ is 4.
    const int32_t step = ScrollPage ? v_.LargeChange : v_.SmallChange;
    MoveV(int64_t{v_.Value} + int64_t{YSteps} * step);
}

int XMessageFormController::SaveFormat(std::u16string_view file, int filterIndex) {
    // Only the part after the last slash is searched, so the dot in "/a.b/report" is not taken for
    // an extension.
    const size_t slash = file.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    // A leading dot does not start an extension: ".pdf" is a bare name and takes the chosen
    // filter. A name ending in a dot has an empty extension and gives 0.
    if (dot == std::u16string_view::npos || dot == 0) return filterIndex;
    std::u16string extension(name.substr(dot + 1));
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (extension == u"rtf") return 1;
    if (extension == u"pdf") return 2;
    if (extension == u"txt") return filterIndex == 3 || filterIndex == 4 ? filterIndex : 3;
    return 0;
}

// Splits the name just as SaveFormat does, and the two must stay in step. "/a.b/x" with format 1
// becomes "/a.b/x.rtf", while "x.PDF" is kept as typed.
std::u16string XMessageFormController::SaveName(std::u16string_view file, int format) {
    const size_t slash = file.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    std::u16string path(file);
    if (dot == std::u16string_view::npos || dot == 0)
        path += format == 1 ? u".rtf" : format == 2 ? u".pdf" : u".txt";
    return path;
}

void XMessageFormController::Save() {
    if (!document_) return;
    const ReportTextsRecord& texts = StdOutModule::ReportTexts();
    FileDialogRequest request;
    request.save = true;
    request.title = texts.SaveCaption;
    request.filter = texts.SaveFilter;
    request.filterIndex = 1;
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    if (answer.path.empty()) return;
    // "problems.pdf" typed under the RTF filter is a PDF file, not RTF under a .pdf name.
    const int filterIndex = SaveFormat(answer.path, answer.filterIndex);
    if (filterIndex == 0) {
        TheHost().Prompts().MsgBox(
            u"The report window saves Rich Text (.rtf), PDF (.pdf) and text (.txt) files, not " +
                Filename::GetName(answer.path) +
                u".\r\nNothing was saved: save again with one of these extensions or with none.",
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
            std::u16string(ReportMessages::kProgramTitle));
        return;
    }
    const std::u16string file = SaveName(answer.path, filterIndex);
    // The dialog asked about the name as typed; the extension added makes another file.
    if (file != answer.path && Filename::FileExists(file) &&
        TheHost().Prompts().MsgBox(file + u" already exists.\r\nDo you want to replace it?",
                                   MsgBoxButtons::vbYesNo, MsgBoxIcon::vbExclamation,
                                   std::u16string(request.title)) != MsgBoxResult::vbYes)
        return;
    // Begins only after the questions above, so they are answered with the normal pointer.
    BusyScope busy(host_);
    bool saved = false;
    switch (filterIndex) {
        case 1:
            saved = SaveFileModule::SaveTextFile(file, document_->XMessageToRTF(true));
            break;
        case 2:
            // Reports its success or failure itself.
            TheHost().ReportPrinter().SavePDF(*document_, file, true);
            return;
        case 3:
            saved = SaveFileModule::SaveReadableTextFile(file, document_->GetPlainText().Value(), true);
            break;
        default:
            // Plain text in the locale's encoding, which here is UTF-8 without a mark.
            saved = SaveFileModule::SaveReadableTextFile(file, document_->GetPlainText().Value(), false);
            break;
    }
    if (saved)
        TheHost().Prompts().MsgBox(SavedMessage(file), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                                   std::u16string(ReportMessages::kProgramTitle));
}

void XMessageFormController::Print() {
    if (!document_) return;
    BusyScope busy(host_);
    TheHost().ReportPrinter().PrintReport(*document_, true);
}

void XMessageFormController::Copy() {
    if (!document_) return;
    std::u16string pending;
    {
        // The inner block ends the busy state before the message box below waits for an answer.
        BusyScope busy(host_);
        pending = document_->CopyClip();
    }
    if (!pending.empty())
        TheHost().Prompts().MsgBox(pending, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   StdOutModule::ReportTexts().CopyCaption);
}

}  // namespace codrovan
