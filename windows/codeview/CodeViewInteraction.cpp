/*
 * Turns mouse, key and wheel input on the code picture and its margin into scrolling, selections,
 * popups and jumps to declarations. Screen points become text places in PositionAt or link numbers
 * in LinkAt; a link is then resolved to a destination and followed, or described in a popup whose
 * chosen item comes back through RunPopupItem. State is read from and written to the model, while
 * drawing, pointers, menus and view changes go through the surface and requests to the main window
 * go through the events. The selection lives in an anchor, a caret and two flags that the mouse
 * handlers, SelectRows and the copy functions share. The last popup is kept as well, because its
 * items act on the link it was opened for.
 */
#include "windows/codeview/CodeViewInteraction.h"

#include <algorithm>
#include <cmath>

#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase2/resolution/HypertextFX.h"
#include "phase2/resolution/NamespaceModule.h"
#include "reports/DataReports.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "toolkit/logic/Keyboard.h"
#include "toolkit/logic/OptionsModule.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/CodeViewModel.h"
#include "windows/codeview/WebLink.h"

namespace codrovan {

namespace {

// Stands in for the host while no event receiver is set, so callers can raise an event without
// testing for null first. The one shared object has the empty default handlers, so a query such as
// RequireBackwardForwardEnableInfo leaves its arguments as the caller set them.
CodeViewEvents& NoEvents() {
    static CodeViewEvents none;
    return none;
}

// Menu captions treat a single ampersand as the mark of an access key, so text taken from the
// analysed code needs each one doubled to show as written: "A & B" becomes "A && B".
std::u16string DoubleAmpersands(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        out += c;
        if (c == u'&') out += u'&';
    }
    return out;
}

// The procedure that holds the declarations of a source file; 0 when it has none.
int32_t DeclarationsProcOf(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    // The first procedure of the file flagged as declarations wins. Callers take the 0 result as a
    // sign to show the module or the file instead.
    for (const int32_t p : Procs().ProcsOfFile(fileNr))
        if (Procs()[p].IsDeclarations) return p;
    return 0;
}

// The VBModules of a logical module in table order.
std::vector<int32_t> PhysicalModulesOf(int32_t logModuleNr) {
    std::vector<int32_t> modules;
    // Tables are numbered from 1. The order of the result matters: PopupForLink lists its captions
    // in this order and ResolveLinkDest uses the chosen item's index in the same list, so a change
    // of order here has to hold for both.
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (VBModules()[m].LogModule == logModuleNr) modules.push_back(m);
    return modules;
}

// Rounds to the nearest whole twip instead of cutting off the fraction. In the default rounding
// mode a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t Whole(double v) {
    return static_cast<int64_t>(std::nearbyint(v));
}

}  // namespace

CodeViewInteraction::CodeViewInteraction(CodeViewModel& model, CodeViewSurface& surface,
                                         HypertextSettings& settings)
    : model_(model), surface_(surface), settings_(settings) {}

// Selecting, copying, exporting and printing share this condition: the surface must be in code
// mode and the text in the model must be code, not some other text shown in its place.
bool CodeViewInteraction::IsSelectableText() const {
    return surface_.InCodeMode() && model_.TextIsCode();
}

bool CodeViewInteraction::IsCopyToClipboardEnabled() const {
    return IsSelectableText();
}

// The anchor is where the drag began and the caret where it is now, so a drag upwards leaves them
// in reverse order. With the anchor at row 7, column 3 and the caret at row 5, column 10, First is
// the caret and Last the anchor. The columns count only when both are on the same row.
CodeSelection CodeViewInteraction::OrderedSelection() const {
    CodeSelection s;
    s.On = selectionOn_;
    const bool anchorFirst = selAnchor_.Line < selCaret_.Line ||
                             (selAnchor_.Line == selCaret_.Line && selAnchor_.Column <= selCaret_.Column);
    s.First = anchorFirst ? selAnchor_ : selCaret_;
    s.Last = anchorFirst ? selCaret_ : selAnchor_;
    return s;
}

// Resets the drag as well as both end points. It does not repaint, so a caller that had a
// selection on screen has to do that itself.
void CodeViewInteraction::ClearSelection() {
    selecting_ = false;
    selectionOn_ = false;
    selAnchor_ = TextPos{};
    selCaret_ = TextPos{};
}

// Switches the selection off but leaves the end points' places and the drag flag alone. Taking the
// anchor's validity away is what stops a drag still in progress: MouseMove does nothing with an
// invalid anchor, so old row numbers cannot become a selection again.
void CodeViewInteraction::GeneralUpdate() {
    selectionOn_ = false;
    selAnchor_.Valid = false;
}

// ---- Positions

TextPos CodeViewInteraction::PositionAt(double x, double y) {
    // The result leaves here with Valid still false, whatever was found. Code that needs a valid
    // end point sets the flag itself, as MouseDown does for the anchor and MouseMove for the
    // caret.
    TextPos pos;
    const int64_t h = Whole(surface_.RowHeight());
    // A row height that rounds to zero would be a division by zero below. The caller then gets row
    // 0, which is no row of the view.
    if (h <= 0) return pos;
    // The vertical scroll value counts whole rows, so it is added after the division. With a row
    // height of 240, y = 500 and a scroll value of 10, the row is 2 + 10 + 1 = 13. A point above
    // the first row, as in a drag out of the top, counts as row 1.
    int64_t row = Whole(y) / h + model_.VScrollValue() + 1;
    if (Whole(y) / h + model_.VScrollValue() < 0) row = 1;
    const CodeViewRange range = model_.GetViewRange();
    bool pastEnd = false;
    const int64_t rows = static_cast<int64_t>(range.LastLine) - range.FirstLine + 1;
    // A point below the last row is moved to that row and counts as past its end, whatever x is.
    // An empty range still gives row 1.
    if (row > rows) {
        row = std::max<int64_t>(1, rows);
        pastEnd = true;
    }
    std::u16string_view text;
    while (row > 1 && !model_.GetRowText(static_cast<int32_t>(row), text)) {
        // The view's text ends before that row: the last row it has.
        --row;
        pastEnd = true;
    }
    if (row == 1) model_.GetRowText(1, text);
    pos.Line = static_cast<int32_t>(row);
    const double spaceW = surface_.SpaceWidth();
    // Added to a view x, this gives the distance from the start of the row's text. The horizontal
    // scroll value counts widths of a space, and kTextLeft is the gap before the text when nothing
    // is scrolled.
    const double off = spaceW * model_.HScrollValue() - kTextLeft;
    int32_t lead = 0;
    bool bold = false;
    // A point at or left of the first character is column 0. A row reached from below skips this,
    // so that a drag under the text takes in the last row to its end.
    if (!pastEnd && off + x <= 0) {
        pos.Column = 0;
        pos.X = 0;
        return pos;
    }
    if (!pastEnd) {
        // Leading blanks are measured in the regular face even on a bold row, and bold starts with
        // the first character after them. This split has to match how the row is painted, or the
        // columns found drift away from the characters seen.
        lead = VBParse::CountLeadingBlanks(text);
        const bool rowBold = model_.Links().GetLineBold(pos.Line);
        double previous = 0;
        // Walks the prefixes of the row until one ends to the right of x. Whole prefixes are
        // measured rather than single characters added up, so rounding does not pile up. Here w
        // and previous are view coordinates, which is why off is taken away.
        for (size_t i = 1; i <= text.size(); ++i) {
            if (static_cast<int32_t>(i) == lead + 1) bold = rowBold;
            const double w =
                static_cast<int32_t>(i) <= lead
                    ? surface_.TextWidth(text.substr(0, i), false) - off
                    : spaceW * lead - off +
                          surface_.TextWidth(text.substr(static_cast<size_t>(lead), i - lead), bold);
            if (x < w) {
                // The nearer edge of the character under the point wins. If its left edge is at
                // 600 and its right edge at 720, x = 650 is 50 from the left and 70 from the right
                // and gives the column before it; x = 670 gives the column after it.
                if (w - x > x - previous) {
                    pos.Column = static_cast<int32_t>(i - 1);
                    pos.X = pos.Column <= 0 ? 0 : off + previous;
                } else {
                    pos.Column = static_cast<int32_t>(i);
                    pos.X = off + w;
                }
                return pos;
            }
            previous = w;
        }
    }
    // Past the end of the row.
    if (text.empty()) {
        pos.Column = 0;
        pos.X = 0;
    } else {
        pos.Column = static_cast<int32_t>(text.size());
        pos.X =
            spaceW * lead +
            surface_.TextWidth(text.substr(static_cast<size_t>(std::min<size_t>(lead, text.size()))), bold);
    }
    return pos;
}

// ---- Mouse in the code picture

int32_t CodeViewInteraction::LinkAt(int32_t shift, double x, double y) const {
    // With Ctrl or Alt held the mouse only selects.
    if ((shift & (kCtrl | kAlt)) != 0) return -1;
    // Links are numbered from 0 and a negative result means there is none, so callers test for
    // link >= 0 and not for a nonzero value.
    return model_.Links().OnHyperLink(x, y);
}

// Hand pointer and status text change together here and are taken back together by
// ClearLinkStatus, so the status does not outlive the pointer.
void CodeViewInteraction::ShowLinkStatus(int32_t link) {
    surface_.SetCodePointer(CodePointer::Hand);
    std::u16string description, location;
    DazavazMainModule::GetHyperlinkDescription(model_.Links(), link, description, location);
    (events_ ? *events_ : NoEvents()).ShowStatus(description, location);
}

void CodeViewInteraction::ClearLinkStatus() {
    surface_.SetCodePointer(CodePointer::Default);
    (events_ ? *events_ : NoEvents()).ShowStatus(u"", u"");
}

// A press is tried in a fixed order: right button for a popup, then a link that leads somewhere,
// then the report of the procedure clicked, and last the start of a selection. Each earlier step
// that applies ends the handling, so following a link neither reports a procedure nor touches the
// selection.
void CodeViewInteraction::MouseDown(int32_t button, int32_t shift, double x, double y) {
    if (!surface_.InCodeMode()) return;
    const int32_t link = LinkAt(shift, x, y);
    if (button == kRight) {
        if (link >= 0)
            PopupForLink(link);
        else
            ShowGeneralPopup(false);
        return;
    }
    if (button != kLeft) return;
    int32_t destType = 0, destNr = 0;
    // Asks only whether the link leads anywhere; the numbers it returns are not used. FollowLink
    // resolves again with -1, which for a class picks the nearest module instead of the first. A
    // link without a destination falls through and the click works as on plain text.
    if (link >= 0 && ResolveLinkDest(link, 0, destType, destNr)) {
        FollowLink(link, -1);
        return;
    }
    if (Files().Count() == 0) return;
    // Row 0 as the answer for an unusable row height is passed on as it is; a result of 0 means
    // that no procedure is reported. This runs before the test for selectable text, so the report
    // does not depend on it.
    if (const int32_t proc = model_.ProcedureAtRow(PositionAt(x, y).Line))
        (events_ ? *events_ : NoEvents()).ProcedureClicked(proc);
    if (!IsSelectableText()) return;
    selecting_ = true;
    // Shift extends an existing selection: the anchor stays and just the caret moves to the point.
    // Without a selection, Shift has no effect and a new anchor is set.
    if ((shift & kShift) != 0 && selectionOn_) {
        selCaret_ = PositionAt(x, y);
        surface_.RepaintCode();
    } else {
        // A plain press sets both ends to the same place but shows nothing as selected yet;
        // MouseMove turns the selection on once the point has left the anchor. Valid is set after
        // the caret was copied, so it marks the anchor alone.
        selAnchor_ = PositionAt(x, y);
        selCaret_ = selAnchor_;
        selAnchor_.Valid = true;
        model_.SetHighLightLine(-1);
        // The old state is remembered so that the code is repainted only if a selection was
        // visible. The highlighted line was just removed too, and the margin is repainted in
        // either case.
        const bool wasShown = selectionOn_;
        selectionOn_ = false;
        if (wasShown) surface_.RepaintCode();
        surface_.RepaintMargin();
    }
    surface_.SetCodePointer(CodePointer::IBeam);
}

void CodeViewInteraction::MouseMove(int32_t button, int32_t shift, double x, double y) {
    if (!surface_.InCodeMode()) {
        surface_.SetCodePointer(CodePointer::Default);
        return;
    }
    // No button down means hovering, where the pointer and the status follow the link under the
    // mouse. With a button down the rest of the method extends a selection and leaves links alone.
    if (button == 0) {
        if ((shift & (kCtrl | kAlt)) != 0) {
            ClearLinkStatus();
            return;
        }
        const int32_t link = LinkAt(shift, x, y);
        if (link >= 0)
            ShowLinkStatus(link);
        else
            ClearLinkStatus();
        return;
    }
    // The button value is a bit mask here, so the drag goes on while another button is held with
    // the left one. The anchor must be valid, which it is not after ClearSelection or
    // GeneralUpdate.
    if ((button & kLeft) == 0 || !selAnchor_.Valid) return;
    TextPos pos = PositionAt(x, y);
    // Small movements within the same character do not start a selection, so a click with a
    // slightly moving hand stays a click.
    if (!selecting_ || (pos.Line == selAnchor_.Line && pos.Column == selAnchor_.Column)) return;
    selectionOn_ = true;
    surface_.SetCodePointer(CodePointer::IBeam);
    // Mouse moves come far more often than the column changes. Comparing with the last caret keeps
    // the code from being repainted for moves that would show the same selection.
    if (pos.Line != selCaret_.Line || pos.Column != selCaret_.Column) {
        pos.Valid = true;
        selCaret_ = pos;
        surface_.RepaintCode();
    }
}

void CodeViewInteraction::MouseUp(int32_t, int32_t, double, double) {
    if (!selecting_) return;
    selecting_ = false;
    // Press and release at one place is a click, not a selection. Clearing also makes the anchor
    // invalid, so the next drag has to begin with a new press.
    if (selAnchor_.Line == selCaret_.Line && selAnchor_.Column == selCaret_.Column) {
        ClearSelection();
        surface_.RepaintCode();
    }
}

void CodeViewInteraction::SelectRows(int32_t first, int32_t last) {
    if (last == 0) last = first;
    selAnchor_ = TextPos{first + 1, 0, 0, true};
    std::u16string_view text;
    model_.GetRowText(last + 1, text);
    const bool bold = model_.Links().GetLineBold(last + 1);
    // Column 1024 stands for beyond the end of the row, and GetCopyStartEndPos takes a row shorter
    // than that to include its line break. X still holds the real width of the text, measured bold
    // on a bold row.
    selCaret_ = TextPos{last + 1, 1024, surface_.TextWidth(text, bold), true};
    selectionOn_ = true;
    surface_.RepaintCode();
}

// ---- The margin

int32_t CodeViewInteraction::MarginLineAt(double y) const {
    const double h = std::nearbyint(surface_.RowHeight());
    if (h < 1) return 0;
    const int32_t line = model_.LineNrAtY(static_cast<int32_t>(Whole(y - kPixel)), static_cast<int32_t>(h));
    const CodeViewRange range = model_.GetViewRange();
    if (range.LastLine > 0 && line > range.LastLine) return 0;
    return line;
}

void CodeViewInteraction::MarginMouseMove(int32_t, int32_t, double x, double y) {
    // Left of the margin's own area lies the edge that changes its width, hence the sizing
    // pointer. MarginMouseDown ignores presses there for the same reason.
    if (x < 0) {
        surface_.SetMarginPointer(CodePointer::SizeWE);
        return;
    }
    if (surface_.InCodeMode() && x >= 4 * kPixel && x <= surface_.IconColumnWidth()) {
        const int32_t line = MarginLineAt(y);
        const int32_t problem =
            line > 0 ? Problems::Current().GetProblemOnLine(model_.ViewFileNr(), line) : 0;
        // Only a line that has a problem leaves the method here. In every other case the pointer
        // and the tool tip are reset below, otherwise the text of the last icon would stay up over
        // lines without one.
        if (problem != 0) {
            surface_.SetMarginPointer(CodePointer::Hand);
            // The icon says what it marks: the short texts of the line's problems, one a line.
            surface_.SetMarginToolTip(
                Problems::Current().ShowProblems(model_.ViewFileNr(), line, u"\n", true));
            (events_ ? *events_ : NoEvents()).OnProblemIcon(problem);
            return;
        }
    }
    surface_.SetMarginPointer(CodePointer::Default);
    surface_.SetMarginToolTip(u"");
}

void CodeViewInteraction::MarginRightButton(int32_t lineNr) {
    const std::vector<int32_t> problems =
        lineNr > 0 ? Problems::Current().MakePopupMenu(model_.ViewFileNr(), lineNr) : std::vector<int32_t>{};
    if (problems.empty()) {
        ShowGeneralPopup(false);
        return;
    }
    // Captions and problem numbers go to the surface as two lists in the same order, so the item
    // at an index belongs to the number at that index.
    std::vector<std::u16string> captions;
    captions.reserve(problems.size());
    for (const int32_t n : problems)
        captions.push_back(DoubleAmpersands(Problems::Current().Description(n, 4)));
    surface_.ShowProblemPopup(captions, problems);
}

// The icon column answers both buttons, while the rest of the margin knows only the right one. A
// left press reaches the host only if the line has problem texts, so the host is not asked to show
// an empty list.
void CodeViewInteraction::MarginMouseDown(int32_t button, int32_t, double x, double y) {
    if (x < 0 || !surface_.InCodeMode()) return;
    const int32_t line = MarginLineAt(y);
    if (x <= surface_.IconColumnWidth()) {
        if (button == kLeft) {
            if (line > 0 &&
                !Problems::Current().ShowProblems(model_.ViewFileNr(), line, u"\r\n", false).empty())
                (events_ ? *events_ : NoEvents()).RequireProblemsForLine(model_.ViewFileNr(), line);
        } else if (button == kRight) {
            MarginRightButton(line);
        }
    } else if (button == kRight) {
        ShowGeneralPopup(false);
    }
}

void CodeViewInteraction::RunProblemItem(int32_t problemNr) {
    Problems::Current().ShowDescriptionWindow(problemNr);
}

// ---- Keys, wheel and buttons

void CodeViewInteraction::ScrollV(int64_t value) {
    // The target is computed in 64 bits and limited here, so callers may add or subtract a page
    // without checking the ends. With a maximum of 200, a value of 195 and a page of 30, the
    // request for 225 ends at 200. The surface hears of it only if the value really changed.
    const int64_t v = std::clamp<int64_t>(value, 0, model_.VScrollMax());
    if (v != model_.VScrollValue()) {
        model_.SetVScrollValue(static_cast<int32_t>(v));
        surface_.ScrollChanged();
    }
}

void CodeViewInteraction::ScrollH(int64_t value) {
    const int64_t v = std::clamp<int64_t>(value, 0, model_.HScrollMax());
    if (v != model_.HScrollValue()) {
        model_.SetHScrollValue(static_cast<int32_t>(v));
        surface_.ScrollChanged();
    }
}

// The result tells the caller whether the key is used up. End and Home return false even after
// they have scrolled, so the caller may still act on them. The scroll values are read once at the
// start, so each case works from the position before the key.
bool CodeViewInteraction::HandleKey(int16_t keyCode, int16_t shift) {
    const bool ctrl = (shift & kCtrl) != 0, alt = (shift & kAlt) != 0;
    const int64_t v = model_.VScrollValue(), h = model_.HScrollValue();
    switch (keyCode) {
        case kSpace:
            ScrollV((shift & kShift) != 0 ? v - surface_.VLargeChange() : v + surface_.VLargeChange());
            return true;
        case kPageUp:
            if (ctrl)
                ScrollH(h - surface_.HLargeChange());
            else
                ScrollV(v - surface_.VLargeChange());
            return true;
        case kPageDown:
            if (ctrl)
                ScrollH(h + surface_.HLargeChange());
            else
                ScrollV(v + surface_.VLargeChange());
            return true;
        case kEnd:
            if (ctrl) ScrollV(model_.VScrollMax());
            return false;
        case kHome:
            // Ctrl+Home goes to the first row and the first column; Home alone only scrolls back
            // to the left. End does something only with Ctrl.
            if (ctrl) ScrollV(0);
            ScrollH(0);
            return false;
        case kLeftKey:
            // Ctrl is tested before Alt, so with both held the key moves in the tree. The numbers
            // passed are the directions the event defines, 2 for left here and 0, 3 and 1 for up,
            // right and down below.
            if (ctrl) {
                (events_ ? *events_ : NoEvents()).MoveInTree(2);
                return true;
            }
            if (alt) return false;  // left to the menu shortcut Alt+Left
            ScrollH(h - 1);
            return true;
        case kUp:
            if (ctrl) {
                (events_ ? *events_ : NoEvents()).MoveInTree(0);
                return true;
            }
            ScrollV(v - 1);
            return true;
        case kRightKey:
            if (ctrl) {
                (events_ ? *events_ : NoEvents()).MoveInTree(3);
                return true;
            }
            if (alt) return false;
            ScrollH(h + 1);
            return true;
        case kDown:
            if (ctrl) {
                (events_ ? *events_ : NoEvents()).MoveInTree(1);
                return true;
            }
            ScrollV(v + 1);
            return true;
        default:
            return false;
    }
}

// The coordinates are those of the code picture, and the margin lies directly to its left, so a
// negative x may be over the margin. With a margin 900 twips wide, x = -200 is 700 within the
// margin.
void CodeViewInteraction::ContextMenuKey(double x, double y) {
    if (x < 0) {
        const double mx = x + surface_.MarginWidthTwips();
        if (mx > 0 && mx < surface_.MarginWidthTwips() && y > 0 && y < surface_.MarginHeightTwips()) {
            if (mx <= surface_.IconColumnWidth())
                MarginRightButton(MarginLineAt(y));
            else
                ShowGeneralPopup(false);
            return;
        }
    } else {
        // Asks the links directly instead of through LinkAt, so held modifier keys do not hide the
        // link from the keyboard menu.
        const int32_t link = model_.Links().OnHyperLink(x, y);
        if (link >= 0) {
            PopupForLink(link);
            return;
        }
    }
    ShowGeneralPopup(true);
}

void CodeViewInteraction::KeyDownNotify(int16_t keyCode, int16_t) {
    // Ctrl and Alt switch links off for the mouse, and pressing one sends no mouse move. Without
    // this the hand pointer and the status text would stay until the mouse moved.
    if (keyCode == kControl || keyCode == kMenu) ClearLinkStatus();
}

void CodeViewInteraction::KeyUpNotify(int16_t keyCode, int16_t shift, int32_t buttons, double x, double y) {
    // The counterpart of KeyDownNotify: letting go of the key replays a mouse move at the current
    // place, so a link under a resting mouse is shown again.
    if (keyCode == kControl || keyCode == kMenu) MouseMove(buttons, shift, x, y);
}

void CodeViewInteraction::Scroll(int32_t, int32_t ySteps, bool scrollPage) {
    // The step count carries the direction: a positive one scrolls down. Horizontal steps are not
    // used. The product is formed in 64 bits and limited by ScrollV.
    if (ySteps == 0) return;
    const int64_t step = scrollPage ? surface_.VLargeChange() : surface_.VSmallChange();
    ScrollV(static_cast<int64_t>(model_.VScrollValue()) + static_cast<int64_t>(ySteps) * step);
}

void CodeViewInteraction::BackwardForwardMove(int32_t steps) {
    CodeViewEvents& e = events_ ? *events_ : NoEvents();
    // At most one of the two loops runs. Steps of 3 raise Forwards three times, -2 raises
    // Backwards twice and 0 does nothing.
    for (int32_t i = 0; i < steps; ++i) e.Forwards();
    for (int32_t i = 0; i < -steps; ++i) e.Backwards();
}

// ---- Links

bool CodeViewInteraction::ResolveLinkDest(int32_t link, int32_t choice, int32_t& destType,
                                          int32_t& destNr) const {
    const HypertextFX& links = model_.Links();
    int32_t refType = 0, refNr = 0;
    links.GetLinkDestData(link, destType, destNr);
    links.GetLinkRefData(link, refType, refNr);
    // A link may carry no destination of its own; then the thing it refers to is the destination.
    // A destination type that differs from the reference type blocks this, since the reference
    // number belongs to another table.
    if (destNr == 0 && (destType == 0 || destType == refType) && refNr != 0) {
        destType = refType;
        destNr = refNr;
    }
    // A declaration item of a class chosen in the popup leads to its own module even when the
    // hypertext pass already resolved the link to the nearest one.
    const bool chosenClass = choice >= 0 && refType == LinkTarget::LogModule && refNr > 0;
    // A logical module has no text of its own to show, so it is replaced by one of its VBModules.
    // A negative choice takes the nearest to the current view. Otherwise the choice indexes the
    // popup's list: with modules 3, 8 and 12, choice 1 gives 8, and choice 3 is out of range and
    // gives 0, which means no destination.
    if (destType == LinkTarget::LogModule || chosenClass) {
        const int32_t logModule = chosenClass ? refNr : destNr;
        destType = LinkTarget::VBModule;
        if (choice < 0) {
            destNr =
                modPhysModule::GetVBModuleOfLogModule(logModule, model_.ViewModuleNr(), model_.ViewFileNr());
        } else {
            const std::vector<int32_t> modules = PhysicalModulesOf(logModule);
            destNr = static_cast<size_t>(choice) < modules.size() ? modules[static_cast<size_t>(choice)] : 0;
        }
        if (destNr <= 0) destType = destNr = 0;
    }
    // A web link counts as resolved without a number, since its address is in the link's text.
    return destType == LinkTarget::WebLink || destNr > 0;
}

// A choice below 0 comes from a plain click, one from 0 up is the index of the popup's declaration
// item. The hourglass set here is taken back at the end, so the branches leave the switch with
// break and not with return.
void CodeViewInteraction::FollowLink(int32_t link, int32_t choice) {
    surface_.SetCodePointer(CodePointer::Hourglass);
    int32_t destType = 0, destNr = 0, refType = 0, refNr = 0;
    const HypertextFX& links = model_.Links();
    links.GetLinkRefData(link, refType, refNr);
    const std::u16string text = links.LinkText(link);
    // Without a destination the current view is shown again with the link's text as the highlight,
    // so the user at least sees the other places where it occurs.
    if (!ResolveLinkDest(link, choice, destType, destNr)) {
        ShowWithHighlight(text);
    } else {
        CodeViewEvents& e = events_ ? *events_ : NoEvents();
        switch (destType) {
            case 0:
                if (refType != 0) ShowWithHighlight(text);
                break;
            case LinkTarget::GlobalIdent:
                GotoIdent(destNr);
                break;
            case LinkTarget::LocalIdent:
                GotoLocalIdent(destNr, false);
                break;
            case LinkTarget::Struct:
                GotoStruct(destNr, 0);
                break;
            case LinkTarget::StructEntry: {
                int32_t structNr = 0, entryNr = 0;
                // Struct and entry are packed into one number. If it cannot be taken apart,
                // nothing is shown.
                if (StructMod::DecodeEntryNr(destNr, structNr, entryNr)) GotoStruct(structNr, entryNr);
                break;
            }
            case LinkTarget::Proc:
                surface_.ShowView(destNr, 3, u"", 0, 0);
                break;
            case LinkTarget::File:
                surface_.ShowView(destNr, 1, u"", 0, 0);
                break;
            // Projects and namespaces have no declaration to go to. The link's target becomes the
            // highlight and the current view is shown again.
            case LinkTarget::Proj:
            case LinkTarget::Namespace:
                HighlightLink(link);
                ShowWithHighlight(u"");
                break;
            case LinkTarget::Control:
                e.JumpToControl(destNr);
                break;
            case LinkTarget::VBModule: {
                // If the module's file has a declarations procedure, that is shown rather than the
                // whole module. GotoIdent and GotoStruct make the same choice.
                const int32_t declarations = DeclarationsProcOf(VBModules()[destNr].File);
                if (declarations > 0)
                    surface_.ShowView(declarations, 3, u"", 0, 0);
                else
                    surface_.ShowView(destNr, 2, u"", 0, 0);
                break;
            }
            case LinkTarget::WebLink: {
                // Only a checked http, https or mailto address is opened; anything else opens nothing.
                const std::u16string address = WebLink::AddressToOpen(text);
                if (!address.empty()) surface_.OpenWebAddress(address);
                break;
            }
            default:
                break;
        }
    }
    surface_.SetCodePointer(CodePointer::Default);
}

// Builds the declaration captions by the kind of thing the link refers to and leaves the rest of
// the menu to ShowLinkPopup. A tab divides the declaration from the place where it stands. When
// enabled is false the captions are ignored, which is why some cases add an empty one or keep a
// text that is not shown.
void CodeViewInteraction::PopupForLink(int32_t link) {
    const HypertextFX& links = model_.Links();
    int32_t refType = 0, refNr = 0;
    links.GetLinkRefData(link, refType, refNr);
    std::vector<std::u16string> captions;
    bool enabled = true, isArray = false;
    int32_t defaultIndex = 0;
    switch (refType) {
        case LinkTarget::GlobalIdent: {
            const IdentRecord& id = Idents()[refNr];
            std::u16string caption = IdentMod::GetDeclarationText(id, false, false);
            enabled = !caption.empty();
            if (enabled) caption += u"\t[" + modVBModule::ModuleDisplayName(id.FileNr, id.VBModuleNr) + u"] ";
            captions.push_back(caption);
            break;
        }
        case LinkTarget::LocalIdent:
            enabled = false;
            captions.emplace_back();
            break;
        case LinkTarget::Struct: {
            const StructRecord& s = Structs()[refNr];
            const std::u16string place = s.VBModuleNr > 0
                                             ? modVBModule::ModuleDisplayName(s.FileNr, s.VBModuleNr)
                                             : FileModule::GetDisplayName(s.FileNr);
            captions.push_back(StructMod::GetDeclaration(refNr, true) + u"\t[" + place + u"] ");
            break;
        }
        case LinkTarget::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            StructMod::DecodeEntryNr(refNr, structNr, entryNr);
            captions.push_back(structNr > 0 ? StructMod::GetEntryDeclaration(structNr, entryNr, true) : u"");
            break;
        }
        case LinkTarget::Proc: {
            const ProcRecord& p = Procs()[refNr];
            captions.push_back(ProcModule::GetKindName(refNr, false) + u" " + p.Name + u"\t[" +
                               modVBModule::ModuleDisplayName(p.FileNr, p.VBModuleNr) + u"]");
            // No declaration item for the procedure already in view, as it would lead back to the
            // same place. A declarations procedure keeps its item even then.
            enabled = !(refNr == model_.ViewProcNr() && !p.IsDeclarations);
            break;
        }
        // A class can have several physical modules, so each gets its own item and the nearest to
        // the current view becomes the default. The index in this list is what RunPopupItem later
        // passes to FollowLink as the choice.
        case LinkTarget::LogModule: {
            isArray = true;
            const int32_t nearest =
                modPhysModule::GetVBModuleOfLogModule(refNr, model_.ViewModuleNr(), model_.ViewFileNr());
            const std::vector<int32_t> modules = PhysicalModulesOf(refNr);
            for (size_t i = 0; i < modules.size(); ++i) {
                const VBModuleRecord& m = VBModules()[modules[i]];
                captions.push_back(modVBModule::ModuleDisplayName(m.File, modules[i]) + u"\t" +
                                   FileModule::GetDisplayName(m.File));
                if (modules[i] == nearest) defaultIndex = static_cast<int32_t>(i);
            }
            // Without a physical module there is nothing to go to, so the menu falls back to the
            // form without a declaration item.
            if (captions.empty()) {
                isArray = false;
                captions.emplace_back();
                enabled = false;
            }
            break;
        }
        case LinkTarget::Proj:
            captions.push_back(Projs()[refNr].Name);
            break;
        case LinkTarget::Control: {
            const CtrlRecord& c = Ctrls()[refNr];
            captions.push_back(c.ClassName + u" " + c.Name + u"\t[" +
                               modVBModule::ModuleDisplayName(c.FileNr, 0) + u"]");
            break;
        }
        case LinkTarget::Namespace:
            captions.push_back(Namespaces()[refNr].Name);
            enabled = false;
            break;
        case LinkTarget::VBModule: {
            const VBModuleRecord& m = VBModules()[refNr];
            captions.push_back(modVBModule::ModuleDisplayName(m.File, refNr) + u"\t[" +
                               FileModule::GetDisplayName(m.File) + u"]");
            break;
        }
        case LinkTarget::WebLink:
            captions.emplace_back(u"Open link");
            break;
        default:
            // A kind of reference without a case above opens no popup at all, not even the general
            // one.
            return;
    }
    ShowLinkPopup(link, enabled, captions, isArray, defaultIndex, false);
}

// The menu without a link: number -1 tells ShowLinkPopup and later RunPopupItem that the items
// which need a link do not apply.
void CodeViewInteraction::ShowGeneralPopup(bool atTextCorner) {
    ShowLinkPopup(-1, false, {u""}, false, 0, atTextCorner);
}

void CodeViewInteraction::ShowLinkPopup(int32_t hyperlinkNr, bool hasDeclaration,
                                        const std::vector<std::u16string>& declaration,
                                        bool declarationIsArray, int32_t defaultIndex, bool atTextCorner) {
    LinkPopup p;
    p.HyperlinkNr = hyperlinkNr;
    int32_t count = 0;
    if (hyperlinkNr < 0) {
        hasDeclaration = false;
    } else {
        if (hasDeclaration && declarationIsArray) {
            for (const std::u16string& d : declaration) p.Declarations.push_back(DoubleAmpersands(d));
        } else if (hasDeclaration) {
            std::u16string caption = DoubleAmpersands(declaration.empty() ? u"" : declaration.front());
            // The limit holds for a single caption only.
            if (caption.size() > 80) caption = caption.substr(0, 77) + u"...";
            p.Declarations.push_back(caption);
        }
        count = static_cast<int32_t>(p.Declarations.size());
        int32_t refType = 0, refNr = 0;
        model_.Links().GetLinkRefData(hyperlinkNr, refType, refNr);
        if (refType == LinkTarget::Struct && refNr > 0) {
            p.ReportVisible = true;
            p.ReportCaption = u"Report " + StructMod::GetKindName(refNr);
        }
        p.ReferencesVisible = true;
        if (refType == LinkTarget::WebLink) {
            p.ReferencesVisible = false;
        } else if (!model_.ShowsText()) {
            p.HighlightVisible = true;
            p.HighlightCaption = u"&Highlight " + model_.Links().LinkText(hyperlinkNr);
        }
        // A local identifier of a procedure without a body, such as a parameter of a mere
        // declaration, has no code that could use it, so a list of references is not offered.
        if (refType == LinkTarget::LocalIdent && LocalIdents().IsValid(refNr)) {
            const int32_t proc = LocalIdents()[refNr].ProcNr;
            if (proc > 0 && !ProcModule::HasBody(proc)) p.ReferencesVisible = false;
        }
        p.Separator1 = p.ReferencesVisible || p.HighlightVisible || p.ReportVisible;
    }
    p.DeclarationSeparator = count >= 2;
    p.LineNumsChecked = settings_.LineNums;
    p.CopyLineNumsChecked = settings_.CopyLineNums;
    // The item stays visible but is greyed until the analysis has reached phase 2.
    p.ReferencesEnabled = AnalysisState().AnalysisPhase >= 2;
    p.ExportEnabled = p.ExportPDFEnabled = p.PrintEnabled = IsCopyToClipboardEnabled();
    // The default is the declaration item if there is one, with the first item in place of an
    // index outside the list. Otherwise it is the highlight item, if shown.
    if (hasDeclaration && count > 0)
        p.DefaultItem = defaultIndex < count ? defaultIndex : 0;
    else if (p.HighlightVisible)
        p.DefaultItem = LinkPopup::kDefaultHighlight;
    // The text corner is used only by a menu that has neither a declaration nor a highlight item,
    // and only if the caller asked for it.
    p.AtTextCorner = !hasDeclaration && !p.HighlightVisible && atTextCorner;
    // The opener of the menu asks the host about Back and Forward.
    bool bw = false, fw = false;
    (events_ ? *events_ : NoEvents()).RequireBackwardForwardEnableInfo(bw, fw);
    p.BackEnabled = bw;
    p.ForwardEnabled = fw;
    p.CopyEnabled = IsCopyToClipboardEnabled();
    // Stored before the menu is shown, because RunPopupItem takes the link number from here when
    // an item is chosen.
    popup_ = p;
    surface_.ShowLinkPopup(popup_);
}

void CodeViewInteraction::RunPopupItem(LinkPopupItem item, int32_t index) {
    // The link of the popup shown last, or -1 for the general menu. The cases that work on a link
    // test for this, since the same items arrive here for both kinds of menu.
    const int32_t link = popup_.HyperlinkNr;
    CodeViewEvents& e = events_ ? *events_ : NoEvents();
    switch (item) {
        case LinkPopupItem::Declaration:
            if (link >= 0) FollowLink(link, index);
            break;
        case LinkPopupItem::Highlight:
            if (link >= 0) {
                HighlightLink(link);
                ShowWithHighlight(u"");
            }
            break;
        case LinkPopupItem::Report: {
            if (link < 0) break;
            int32_t refType = 0, refNr = 0;
            model_.Links().GetLinkRefData(link, refType, refNr);
            if (refType == LinkTarget::Struct && refNr > 0) Report::ReportStruct(refNr, true);
            break;
        }
        case LinkPopupItem::References: {
            if (link < 0) break;
            int32_t refType = 0, refNr = 0;
            model_.Links().GetLinkRefData(link, refType, refNr);
            if (refNr != 0) XRefModule::ShowReferences(refNr, refType);
            break;
        }
        case LinkPopupItem::Back:
            e.Backwards();
            break;
        case LinkPopupItem::Forward:
            e.Forwards();
            break;
        case LinkPopupItem::LineNums:
            // The setting is changed and saved first, and then the surface gets the command, so it
            // already finds the new value. The switch for copied line numbers below is saved in
            // the same way but sends no command.
            settings_.LineNums = !settings_.LineNums;
            OptionsModule::SaveHypertextOptions(settings_);
            surface_.RunCommand(item);
            break;
        case LinkPopupItem::CopyLineNums:
            settings_.CopyLineNums = !settings_.CopyLineNums;
            OptionsModule::SaveHypertextOptions(settings_);
            break;
        default:
            surface_.RunCommand(item);
            break;
    }
}

// Marks the target by its kind and number and passes the link's text along. The view is not
// redrawn here, so callers follow up with ShowWithHighlight.
void CodeViewInteraction::HighlightLink(int32_t hyperlinkNr) {
    int32_t refType = 0, refNr = 0;
    model_.Links().GetLinkRefData(hyperlinkNr, refType, refNr);
    model_.SetHighlight(refType, refNr, model_.Links().LinkText(hyperlinkNr));
}

// Shows the current view once more so that a changed highlight takes effect. View type 1 is a
// file, 2 a module, and any other value is read as a procedure. Without a valid number for that
// type nothing happens.
void CodeViewInteraction::ShowWithHighlight(std::u16string_view newHighlight) {
    const int32_t type = model_.ViewType();
    const int32_t value = type == 1   ? model_.ViewFileNr()
                          : type == 2 ? model_.ViewModuleNr()
                                      : model_.ViewProcNr();
    if (value > 0) surface_.ShowView(value, type, newHighlight, 0, 0);
}

// ---- Going to declarations

void CodeViewInteraction::GotoIdent(int32_t identNr) {
    const IdentRecord& id = Idents()[identNr];
    if (id.LineNr == 0) {
        (events_ ? *events_ : NoEvents()).JumpToIdent(identNr);
        return;
    }
    model_.SetHighlight(LinkTarget::GlobalIdent, identNr, id.Name);
    const int32_t declarations = DeclarationsProcOf(id.FileNr);
    if (declarations > 0)
        surface_.ShowView(declarations, 3, u"", id.LineNr - Procs()[declarations].FirstLine, 1);
    else
        surface_.ShowView(id.VBModuleNr, 2, u"", id.LineNr - VBModules()[id.VBModuleNr].FirstLine, 1);
}

void CodeViewInteraction::GotoLocalIdent(int32_t identNr, bool selectDeclarationLine) {
    const IdentRecord& id = LocalIdents()[identNr];
    model_.SetHighlight(LinkTarget::LocalIdent, identNr, id.Name);
    // Either the declaration line is selected, as a row counted from the procedure's first line,
    // or the procedure is shown with a row count of 0. FollowLink uses the second form.
    if (selectDeclarationLine)
        surface_.ShowView(id.ProcNr, 3, u"", id.LineNr - Procs()[id.ProcNr].FirstLine, 1);
    else
        surface_.ShowView(id.ProcNr, 3, u"", 0, 0);
}

void CodeViewInteraction::GotoXRef(int32_t xrefNr) {
    const XRefRecord& x = XRefs()[xrefNr];
    model_.SetHighlight(x.TargetKind, x.TargetNr, u"");
    if (x.ProcNr >= 1)
        surface_.ShowView(x.ProcNr, 3, u"", x.LineNr - Procs()[x.ProcNr].FirstLine, 1);
    else if (x.VBModuleNr >= 1)
        surface_.ShowView(x.VBModuleNr, 2, u"", x.LineNr - VBModules()[x.VBModuleNr].FirstLine, 1);
    else
        surface_.ShowView(x.FileNr, 1, u"", x.LineNr - 1, 1);
}

void CodeViewInteraction::GotoStruct(int32_t structNr, int32_t entryNr) {
    const StructRecord& s = Structs()[structNr];
    if (s.DeclarationLine == 0) {
        (events_ ? *events_ : NoEvents()).JumpToStruct(structNr);
        return;
    }
    int32_t line = 0, rows = 1;
    if (entryNr != 0) {
        line = s.Entries[static_cast<size_t>(entryNr - 1)].LineNr;
        model_.SetHighlight(LinkTarget::StructEntry, StructMod::GetEntryNr(structNr, entryNr),
                            s.Entries[static_cast<size_t>(entryNr - 1)].Name);
    } else {
        line = s.DeclarationLine;
        model_.SetHighlight(LinkTarget::Struct, structNr, s.Name);
        rows = s.LastLine - s.DeclarationLine + 1;
    }
    const int32_t declarations = DeclarationsProcOf(s.FileNr);
    if (declarations > 0)
        surface_.ShowView(declarations, 3, u"", line - 1, rows);
    else if (s.VBModuleNr > 0)
        surface_.ShowView(s.VBModuleNr, 2, u"", line - VBModules()[s.VBModuleNr].FirstLine, rows);
    else
        surface_.ShowView(s.FileNr, 1, u"", line - 1, rows);
}

// Turns the selection's rows and columns into positions counted from 1 in the model's text.
// Without a selection, or with an empty range, the limits of the whole view are returned.
void CodeViewInteraction::GetCopyStartEndPos(int32_t& startPos, int32_t& endPos) const {
    const CodeViewRange range = model_.GetViewRange();
    startPos = range.StartPos;
    endPos = range.EndPos;
    if (!selectionOn_ || range.StartPos <= 0) return;
    const CodeSelection s = OrderedSelection();
    const std::u16string& text = model_.Text();
    size_t pos = static_cast<size_t>(range.StartPos - 1);
    // Rows are found by walking the line breaks from the start of the view. For the text ab, CR
    // LF, cdef, selected from row 1, column 1 to row 2, column 2, row 1 gives the start 2; the
    // second row begins at offset 4, so the end is 5 + 2 = 7, just after the d.
    for (int32_t row = 1; row <= s.Last.Line; ++row) {
        const size_t brk = text.find(u"\r\n", pos);
        const size_t lineEnd = brk == std::u16string::npos ? text.size() : brk;
        if (row == s.First.Line) startPos = static_cast<int32_t>(pos + 1) + s.First.Column;
        // A last column beyond the row's text means that the line break is selected too, which is
        // how rows chosen by SelectRows bring theirs along. A column exactly at the end of the row
        // leaves the break out.
        if (row == s.Last.Line) {
            if (brk != std::u16string::npos &&
                pos + static_cast<size_t>(std::max(0, s.Last.Column)) > lineEnd)
                endPos = static_cast<int32_t>(brk + 3);  // just after the CR LF
            else
                endPos = static_cast<int32_t>(pos + 1) + s.Last.Column;
            return;
        }
        // If the text ends before the selection's last row, the end stays at the end of the view.
        if (brk == std::u16string::npos) return;
        pos = brk + 2;
    }
}

// ---- Link descriptions

namespace DazavazMainModule {

// Gives the two texts for the status line: what the link refers to and where it is declared.
// Numbers are checked against their table before a record is read, as this runs for whatever link
// the mouse passes over. Kinds without a place of their own, such as a project or a namespace,
// leave the location empty.
void GetHyperlinkDescription(const HypertextFX& links, int32_t linkNr, std::u16string& description,
                             std::u16string& location) {
    description.clear();
    location.clear();
    int32_t refType = 0, refNr = 0;
    links.GetLinkRefData(linkNr, refType, refNr);
    switch (refType) {
        case LinkTarget::GlobalIdent:
            if (Idents().IsValid(refNr)) {
                const IdentRecord& id = Idents()[refNr];
                description = IdentMod::GetDeclarationText(id, false, false);
                location = modVBModule::ModuleDisplayName(id.FileNr, id.VBModuleNr);
            }
            break;
        case LinkTarget::LocalIdent:
            if (LocalIdents().IsValid(refNr)) {
                const IdentRecord& id = LocalIdents()[refNr];
                description = IdentMod::GetDeclarationText(id, false, false);
                if (Procs().IsValid(id.ProcNr)) location = ProcModule::GetDisplayName(id.ProcNr, false, true);
            }
            break;
        case LinkTarget::Struct:
            if (Structs().IsValid(refNr)) {
                const StructRecord& s = Structs()[refNr];
                description = StructMod::GetDeclaration(refNr, true);
                location = s.VBModuleNr > 0 ? modVBModule::ModuleDisplayName(s.FileNr, s.VBModuleNr)
                                            : FileModule::GetDisplayName(s.FileNr);
            }
            break;
        case LinkTarget::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (StructMod::DecodeEntryNr(refNr, structNr, entryNr)) {
                description = StructMod::GetEntryDeclaration(structNr, entryNr, true);
                const StructRecord& s = Structs()[structNr];
                location = s.VBModuleNr > 0 ? modVBModule::ModuleDisplayName(s.FileNr, s.VBModuleNr)
                                            : FileModule::GetDisplayName(s.FileNr);
            }
            break;
        }
        case LinkTarget::Proc:
            if (Procs().IsValid(refNr)) {
                const ProcRecord& p = Procs()[refNr];
                description = ProcModule::GetKindName(refNr, false) + u" " +
                              ProcModule::GetDisplayName(refNr, false, false);
                location = modVBModule::ModuleDisplayName(p.FileNr, p.VBModuleNr);
            }
            break;
        case LinkTarget::LogModule:
            if (LogModules().IsValid(refNr)) description = LogModules()[refNr].Name;
            break;
        case LinkTarget::File:
            if (Files().IsValid(refNr)) {
                description = FileModule::GetDisplayName(refNr);
                location = Files()[refNr].Path;
            }
            break;
        case LinkTarget::Proj:
            if (Projs().IsValid(refNr)) description = Projs()[refNr].Name;
            break;
        case LinkTarget::Control:
            if (Ctrls().IsValid(refNr)) {
                const CtrlRecord& c = Ctrls()[refNr];
                description = c.ClassName + u" " + c.Name;
                location = FileModule::GetDisplayName(c.FileNr);
            }
            break;
        case LinkTarget::Namespace:
            if (Namespaces().IsValid(refNr)) description = NamespaceModule::QualifiedName(refNr);
            break;
        case LinkTarget::VBModule:
            if (VBModules().IsValid(refNr)) {
                description = modVBModule::DisplayName(refNr, 2);
                location = FileModule::GetDisplayName(VBModules()[refNr].File);
            }
            break;
        default:
            break;
    }
    // Covers unknown kinds, numbers outside their table and declarations that yield no text: the
    // status then shows the link's own text.
    if (description.empty()) description = links.LinkText(linkNr);
}

}  // namespace DazavazMainModule

}  // namespace codrovan
