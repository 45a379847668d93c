#pragma once
// How the code view answers the user, without a window: hovering over links and problem icons,
// following links, the link and problem popups (what they hold, not how they are drawn),
// selecting text with the mouse, the keys, the wheel and the back/forward buttons, and the
// commands that go to declarations and references. The widget in ui/ turns Qt events into the
// calls below (positions in twips of the code picture or the margin) and implements the
// surface: measuring, pointers, repaints, showing a view, menus and opening web addresses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows/codeview/CodeCopy.h"

namespace codrovan {

class CodeViewModel;
class CodeViewEvents;
struct HypertextSettings;

enum class CodePointer { Default, Hand, IBeam, Hourglass, SizeWE };

// The items of the link popup that a command acts on.
enum class LinkPopupItem {
    Declaration,
    Highlight,
    Report,
    References,
    Back,
    Forward,
    Copy,
    CopyHTML,
    Export,
    ExportPDF,
    Print,
    LineNums,
    CopyLineNums
};

// The link popup as it opens: captions, visibility, enabled and checked states, default item.
struct LinkPopup {
    int32_t HyperlinkNr = -1;
    std::vector<std::u16string> Declarations;  // visible declaration captions ("&" doubled)
    bool DeclarationSeparator = false;
    bool HighlightVisible = false;
    std::u16string HighlightCaption;
    bool ReportVisible = false;
    std::u16string ReportCaption;
    bool ReferencesVisible = false, ReferencesEnabled = false;
    bool Separator1 = false;
    bool BackEnabled = false, ForwardEnabled = false;
    bool CopyEnabled = false, ExportEnabled = false, ExportPDFEnabled = false, PrintEnabled = false;
    bool LineNumsChecked = false, CopyLineNumsChecked = false;
    // The default (bold) item: a declaration index, kDefaultHighlight, or kNoDefault.
    static constexpr int32_t kNoDefault = -1, kDefaultHighlight = -2;
    int32_t DefaultItem = kNoDefault;
    // Opened at the top left of the code instead of at the mouse.
    bool AtTextCorner = false;
};

// What the interaction needs of the window.
class CodeViewSurface {
  public:
    virtual ~CodeViewSurface() = default;
    // Height of a row (whole twips of TextHeight("W")) and width of a blank of the code font.
    virtual double RowHeight() = 0;
    virtual double SpaceWidth() = 0;
    virtual double TextWidth(std::u16string_view text, bool bold) = 0;
    virtual void SetCodePointer(CodePointer pointer) = 0;
    virtual void SetMarginPointer(CodePointer pointer) = 0;
    // The tooltip of the margin: the problems of the line under the mouse, empty for none.
    virtual void SetMarginToolTip(std::u16string_view text) = 0;
    virtual void RepaintCode() = 0;
    virtual void RepaintMargin() = 0;
    // A scroll value of the model changed: the bars follow and the code is repainted.
    virtual void ScrollChanged() = 0;
    // The scroll bars' steps: LargeChange of both, SmallChange of the vertical one.
    virtual int32_t VLargeChange() = 0;
    virtual int32_t HLargeChange() = 0;
    virtual int32_t VSmallChange() = 0;
    // SetCurrentView of the code view (it raises the selection events of a rebuild).
    virtual void ShowView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr,
                          int32_t numLinesToSelect) = 0;
    virtual void ShowLinkPopup(const LinkPopup& popup) = 0;
    // The problems of a margin line: captions ("&" doubled) and problem numbers.
    virtual void ShowProblemPopup(const std::vector<std::u16string>& captions,
                                  const std::vector<int32_t>& problems) = 0;
    // Opens a checked web address with the desktop's program (an argument vector, no shell).
    virtual void OpenWebAddress(std::u16string_view address) = 0;
    // The popup commands that act on the widget: copies, export and printing.
    virtual void RunCommand(LinkPopupItem item) = 0;
    // 0 the help page, 1 the code view.
    virtual bool InCodeMode() = 0;
    // Margin geometry in twips: its width and height, and the width of the icon column.
    virtual double MarginWidthTwips() = 0;
    virtual double MarginHeightTwips() = 0;
    virtual double IconColumnWidth() = 0;
};

class CodeViewInteraction {
  public:
    static constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;
    static constexpr int32_t kLeft = 1, kRight = 2;
    // Key codes the handler knows.
    static constexpr int16_t kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeftKey = 37,
                             kUp = 38, kRightKey = 39, kDown = 40, kControl = 17, kMenu = 18;
    // One pixel in twips.
    static constexpr double kPixel = 15;
    // Column 1 of the code starts this far right of the picture's left edge.
    static constexpr double kTextLeft = 30;

    CodeViewInteraction(CodeViewModel& model, CodeViewSurface& surface, HypertextSettings& settings);

    void SetEvents(CodeViewEvents* events) { events_ = events; }
    CodeViewEvents* Events() const { return events_; }

    // The code picture (x, y in twips of the picture).
    void MouseDown(int32_t button, int32_t shift, double x, double y);
    void MouseMove(int32_t button, int32_t shift, double x, double y);
    void MouseUp(int32_t button, int32_t shift, double x, double y);
    // The margin (x, y in twips of the margin).
    void MarginMouseDown(int32_t button, int32_t shift, double x, double y);
    void MarginMouseMove(int32_t button, int32_t shift, double x, double y);
    // A key; true when it was consumed (goes no further).
    bool HandleKey(int16_t keyCode, int16_t shift);
    // The context-menu key with the cursor at (x, y) twips relative to the code picture; the
    // margin lies left of it (x < 0), its own x is x + MarginWidthTwips().
    void ContextMenuKey(double x, double y);
    // Ctrl and Alt change the hover state; KeyUpNotify evaluates the hover again at the cursor.
    void KeyDownNotify(int16_t keyCode, int16_t shift);
    void KeyUpNotify(int16_t keyCode, int16_t shift, int32_t buttons, double x, double y);
    // The wheel and the back/forward buttons (the Mouse object's events).
    void Scroll(int32_t xSteps, int32_t ySteps, bool scrollPage);
    void BackwardForwardMove(int32_t steps);

    // Text positions and the selection.
    TextPos PositionAt(double x, double y);
    bool HasSelection() const { return selectionOn_; }
    bool IsSelectableText() const;
    CodeSelection OrderedSelection() const;
    const TextPos& SelAnchor() const { return selAnchor_; }
    const TextPos& SelCaret() const { return selCaret_; }
    bool Selecting() const { return selecting_; }
    void ClearSelection();
    // Selects whole rows (0-based offsets; last 0 means first) and scrolls to them.
    void SelectRows(int32_t first, int32_t last);
    // After a rebuild: no selection.
    void GeneralUpdate();

    // Links.
    bool ResolveLinkDest(int32_t link, int32_t choice, int32_t& destType, int32_t& destNr) const;
    void FollowLink(int32_t link, int32_t choice);
    void PopupForLink(int32_t link);
    // The link popup (HyperlinkNr < 0: without a link) prepared and handed to the surface.
    void ShowLinkPopup(int32_t hyperlinkNr, bool hasDeclaration,
                       const std::vector<std::u16string>& declaration, bool declarationIsArray,
                       int32_t defaultIndex, bool atTextCorner);
    void ShowGeneralPopup(bool atTextCorner);
    // A chosen item of the last popup (index: the declaration item).
    void RunPopupItem(LinkPopupItem item, int32_t index = 0);
    // A chosen problem item: the problem's description.
    void RunProblemItem(int32_t problemNr);
    const LinkPopup& LastPopup() const { return popup_; }
    void HighlightLink(int32_t hyperlinkNr);
    void ShowWithHighlight(std::u16string_view newHighlight);

    // Going to declarations and references.
    void GotoIdent(int32_t identNr);
    void GotoLocalIdent(int32_t identNr, bool selectDeclarationLine);
    void GotoXRef(int32_t xrefNr);
    void GotoStruct(int32_t structNr, int32_t entryNr = 0);
    // The 1-based text positions of the selection, or of the view without one.
    void GetCopyStartEndPos(int32_t& startPos, int32_t& endPos) const;

    // Enabled tests of the menus: InCodeMode and TextIsCode.
    bool IsCopyToClipboardEnabled() const;

  private:
    void ShowLinkStatus(int32_t link);
    void ClearLinkStatus();
    int32_t LinkAt(int32_t shift, double x, double y) const;
    void MarginRightButton(int32_t lineNr);
    int32_t MarginLineAt(double y) const;
    void ScrollV(int64_t value);
    void ScrollH(int64_t value);

    CodeViewModel& model_;
    CodeViewSurface& surface_;
    HypertextSettings& settings_;
    CodeViewEvents* events_ = nullptr;
    TextPos selAnchor_, selCaret_;
    bool selectionOn_ = false, selecting_ = false;
    LinkPopup popup_;
};

// The description and location of what a link refers to, as the status bar shows them; for a
// web address the description is the link text.
namespace DazavazMainModule {
void GetHyperlinkDescription(const HypertextFX& links, int32_t linkNr, std::u16string& description,
                             std::u16string& location);
}

}  // namespace codrovan
