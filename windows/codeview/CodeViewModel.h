#pragma once
// What the code view shows, without a window: the choice of view for a file, a physical module or
// a procedure (analysed code as hypertext, library pseudo-code, a hex dump, a one-line message,
// INI, solution or tagged text with simple colouring), its text and link store, and the row and
// line arithmetic of the view. The widget in ui/ owns one model, paints what it holds and hands it
// its visible row count; everything here is tested without Qt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/Formatter.h"
#include "phase2/resolution/HypertextFX.h"
#include "phase2/resolution/Phase2.h"
#include "tables/ReferencesOpener.h"

namespace codrovan {

class HexBuilder;
class Lib2Hypertext;
struct HypertextSettings;

enum class CodeViewKind { None, Hypertext, Pseudo, Hex, Message, Ini, Sln, Tagged };
// "hypertext", "pseudo", "hex", "message", "ini", "sln", "tagged" (and "none").
std::u16string_view CodeViewKindName(CodeViewKind kind);

// The link colours and switches of the hypertext options.
HypertextLinkFormat LinkFormatOf(const HypertextSettings& settings);

struct CodeViewRange {
    int32_t StartPos = 0, EndPos = 0, FirstLine = 0, LastLine = 0;
};

class CodeViewModel final : public XRefModule::XRefBrowser, private Phase2Events, private FormatterEvents {
  public:
    // What the view tells its owner; every member is optional.
    struct Host {
        std::function<int32_t()> VisibleRows;  // rows that fit the code picture (1 when not set)
        std::function<void(int32_t)> FileSelected, ModuleSelected, ProcedureSelected;
        // "Error #n: description" of a failed hypertext pass (an exclamation message box).
        std::function<void(std::u16string_view)> ShowError;
        // The first screen of a formatted text is ready while the rest is still being coloured.
        std::function<void()> PaintFirstScreen;
    };

    explicit CodeViewModel(const HypertextLinkFormat& format, Host host = {});
    ~CodeViewModel() override;
    CodeViewModel(const CodeViewModel&) = delete;
    CodeViewModel& operator=(const CodeViewModel&) = delete;

    // Shows item `value` of a view type (1 file, 2 physical module, 3 procedure). lineNr is the
    // 0-based row to bring into sight (0: not given for scrolling); numLinesToSelect rows from it
    // are selected, and highlightMargin marks it in the margin. Ignored while Busy.
    void SetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr = 0,
                        int32_t numLinesToSelect = 0, bool highlightMargin = false);
    // Re-announces and rebuilds the view when it, its highlight name, a link highlight or force
    // changed; y is the scroll value after a rebuild (-1 keeps it).
    void GeneralUpdate(bool forceUpdate, int32_t y);
    // Rebuilds text and links from scratch.
    void BuildView(int32_t y);
    // A link-based highlight for the next build: words of that reference (spelled `word` when
    // not empty) get the highlight colour.
    void SetHighlight(int32_t refType, int32_t refNr, std::u16string_view word);
    // Marks the reference's target and shows the referring procedure, else module, else file with
    // the reference's line highlighted (what a references window asks).
    void GotoXRef(int32_t xrefNr) override;
    void ClearView();
    // New link colours and switches (changed hypertext options) for the next build.
    void SetLinkFormat(const HypertextLinkFormat& format) { format_ = format; }
    const HypertextLinkFormat& LinkFormat() const { return format_; }

    // What the view reads of the options: the widget reads them here, never itself.
    // The hypertext options (the interaction follows and changes them) and their link format.
    static HypertextSettings& Options();
    static HypertextLinkFormat OptionsLinkFormat();
    // Line numbers in the margin, in exported and in printed code; in copied code.
    static bool LineNumbers();
    static bool CopyLineNumbers();
    // The code's background colour as RGB.
    static uint32_t BackgroundColor();
    // Takes the link format of the options for the next build.
    void ApplyOptionsLinkFormat() { format_ = OptionsLinkFormat(); }

    // What the view reads of the shown file's record.
    // The file's code was parsed (a source, no binary): the line-length limit is drawn.
    bool ViewFileIsParsedCode() const;
    // The file's name without its folder.
    std::u16string ViewFileName() const;
    // "(short date)" of the file's date; empty without one.
    std::u16string ViewFileDateText() const;

    // Row and line arithmetic.
    int32_t CountLinesToShow() const;
    int32_t ScrollPosForRow(int32_t row, bool centre) const;
    CodeViewRange GetViewRange() const;
    int32_t GetFirstLineNr() const;
    // The file line under a pixel row y of the code picture, rows lineHeight high.
    int32_t LineNrAtY(int32_t y, int32_t lineHeight) const;
    // The procedure (not a declarations section) of the shown file that holds view row `row` (from
    // 1); 0 outside every procedure and for a text that is not a file's code.
    int32_t ProcedureAtRow(int32_t row) const;
    // First and last file line visible with `rowsHigh` rows (a partly visible row counts).
    void GetVisibleLineRange(int32_t rowsHigh, int32_t& topLine, int32_t& lastLine) const;
    // The text of view row r (from 1) without its line end; false past the view's end. Reads at
    // most 16 rows past the row cache's nearest mark.
    bool GetRowText(int32_t row, std::u16string_view& text);
    // Up to `count` rows from firstRow on, read in one walk; returns how many.
    int32_t GetRows(int32_t firstRow, int32_t count, std::vector<std::u16string_view>& rows);
    // The first link at or after a row (0-based link number; Links().Hyperlinks when none), found
    // by binary search in the row-ordered store.
    int32_t FirstLinkOfRow(int32_t row) const;

    // State.
    CodeViewKind Kind() const { return kind_; }
    const std::u16string& Text() const { return text_; }
    const HypertextFX& Links() const { return *links_; }
    HypertextFX& Links() { return *links_; }
    bool TextIsCode() const { return textIsCode_; }
    bool ShowsText() const { return showsText_; }
    bool LineNumbersApply() const { return lineNumbersApply_; }
    bool IsHexView() const { return isHexView_; }
    int32_t ViewType() const { return viewType_; }
    int32_t ViewFileNr() const { return viewFileNr_; }
    int32_t ViewModuleNr() const { return viewModuleNr_; }
    int32_t ViewProcNr() const { return viewProcNr_; }
    int32_t HighlightRow() const { return highlightRow_; }
    void SetHighLightLine(int32_t row) { highlightRow_ = row; }
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    // Rows from 0 and their count selected by SetCurrentView (0 when none).
    int32_t SelectedFirstRow() const { return selFirstRow_; }
    int32_t SelectedRowCount() const { return selRows_; }
    // Scroll bars: both ranges are 32-bit (rows of large files and their longest row).
    int32_t VScrollMax() const { return vScrollMax_; }
    int32_t VScrollValue() const { return vScrollValue_; }
    void SetVScrollValue(int32_t value);
    int32_t HScrollMax() const { return hScrollMax_; }
    int32_t HScrollValue() const { return hScrollValue_; }
    void SetHScrollValue(int32_t value);
    // A scroll value the next paint applies (clamped to the range), and whether one is set.
    bool PendingScrollSet() const { return pendingScrollSet_; }
    int32_t TakePendingScroll();
    // How many times BuildView ran; rows read by GetRowText; for the tests that count work.
    int64_t Builds() const { return builds_; }
    int64_t RowsRead() const { return rowsRead_; }

  private:
    // Phase2Events and FormatterEvents.
    void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType linkType, int32_t refType,
                        int32_t refNr, int32_t destType, int32_t destNr, bool strikeOut) override;
    void OnBlockStart(int32_t lineNr) override;
    void OnWordLink(LinkType linkType, int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                    bool isDead, std::u16string_view word, int32_t lineNr, int32_t curX) override;
    void Format(std::u16string_view text, int32_t column, int32_t lineNr, int32_t runClass) override;

    void ShowView(int32_t fileNr, int32_t procNr, std::u16string_view highlight, int32_t lineNr,
                  int32_t numLinesToSelect, bool highlightMargin);
    void NewLinks();
    void SetText(std::u16string text, bool isCode);
    bool TryHexDump();
    std::u16string BuildLibraryText();
    void BuildHypertext();
    void FormatText(CodeViewKind kind);
    int32_t LongestRow() const;
    void BuildRowMarks();

    HypertextLinkFormat format_;
    Host host_;
    std::unique_ptr<HypertextFX> ownLinks_;
    std::unique_ptr<HexBuilder> hex_;
    std::shared_ptr<Lib2Hypertext> lib_;
    HypertextFX* links_ = nullptr;

    CodeViewKind kind_ = CodeViewKind::None;
    int32_t viewFileNr_ = 0, viewModuleNr_ = 0, viewProcNr_ = 0, viewType_ = 0;
    int32_t shownViewType_ = 0, shownViewNr_ = 0;
    std::u16string highlightIdent_, shownHighlightIdent_;
    bool highlightOn_ = false;
    int32_t highlightRefType_ = 0, highlightRefNr_ = 0;
    std::u16string highlightWord_;
    int32_t highlightFirstRow_ = 0;
    int32_t requestedRow_ = 0;
    int32_t pendingScroll_ = 0;
    bool pendingScrollSet_ = false;
    bool busy_ = false, updating_ = false, contentBuilt_ = false;
    std::u16string text_;
    bool textIsCode_ = false, showsText_ = false, lineNumbersApply_ = false, isHexView_ = false;
    bool formatPainted_ = false;
    int32_t highlightRow_ = -1;
    int32_t selFirstRow_ = 0, selRows_ = 0;
    int32_t vScrollMax_ = 0, vScrollValue_ = 0, hScrollMax_ = 0, hScrollValue_ = 0;
    // Row cache: the 0-based text position of every 16th row (row 1, 17, 33 ...).
    std::vector<size_t> rowMarks_;
    size_t rangeStart_ = 0, rangeEnd_ = 0;
    int32_t rowCount_ = 0;
    int64_t builds_ = 0, rowsRead_ = 0;
};

}  // namespace codrovan
