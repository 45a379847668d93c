#pragma once
// The hyperlink store of one code view. While the hypertext pass of a file runs, the view adds
// every coloured piece of text and every linked word here; it then prints the links into its
// text area and asks which link lies under the mouse. The store also keeps three display flags
// per text row (bold, ruler, italic).
//
// The store holds no window: drawing and the scroll position go through HypertextCanvas and
// HypertextScroll, which the code view implements. Web links found in comments are only
// recorded (reference type 12); the view opens them through the program launcher with an
// argument vector, never through a shell.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// The colour classes of hypertext.
enum class LinkType : int32_t {
    Normal = 0,
    Procedure = 1,
    Variable = 3,  // global variable, out parameter, record field
    Constant = 4,
    Module = 5,  // module, class, interface, structure
    Control = 6,
    Type = 7,  // record or alias
    Enum = 8,
    EnumMember = 9,
    Project = 10,  // also a web link in a comment
    Comment = 11,
    Disabled = 12,  // excluded by conditional compilation
    Highlight = 13,
    LateBound = 14,
    AttributeLine = 15,
    Namespace = 16,
    Local = 17,  // local variable, in parameter
    Directive = 20,
    DefaultMember = 21,  // default-member call; VB.NET attribute blocks
    XMLLiteral = 22,
};

// Reference and destination types: the target kinds of references, and a web link.
namespace LinkTarget {
constexpr int32_t None = 0, GlobalIdent = 1, LocalIdent = 2, Struct = 3, StructEntry = 4, Proc = 5,
                  LogModule = 6, File = 7, Proj = 8, Control = 9, Namespace = 10, VBModule = 11, WebLink = 12;
}

// The hypertext options a link takes its format from: a colour per link type and two switches.
struct HypertextLinkFormat {
    static constexpr int32_t kColorCount = 26;
    std::array<uint32_t, kColorCount> Colors{};  // 0x00BBGGRR, indexed by link type
    bool UnderlinedLinks = false;
    bool StrikeOutDead = false;
};

// The text area a view prints its links into.
class HypertextCanvas {
  public:
    virtual ~HypertextCanvas() = default;
    virtual void SetItalic(bool italic) = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual void SetStrikeThrough(bool strike) = 0;
    virtual uint32_t ForeColor() const = 0;
    virtual void SetForeColor(uint32_t color) = 0;
    virtual double TextHeight(std::u16string_view text) = 0;
    virtual double CurrentX() const = 0;
    virtual void SetCurrentX(double x) = 0;
    // Prints at the current position and advances the current x by the text's width.
    virtual void PrintUnicode(std::u16string_view text) = 0;
};

// The vertical scroll bar of the text area: the first row shown, counted from 0.
class HypertextScroll {
  public:
    virtual ~HypertextScroll() = default;
    virtual int32_t Value() const = 0;
};

struct HyperlinkRecord {
    uint32_t Color = 0;
    std::u16string Text;
    int32_t Row = 0;
    int32_t Col = 0;
    int16_t Length = 0;
    LinkType Type = LinkType::Normal;
    int32_t RefType = 0, RefNr = 0;
    int32_t DestType = 0, DestNr = 0;
    bool Underline = false;
    bool StrikeOut = false;
    double StartX = 0, EndX = 0;  // where the text was last printed
};

class HypertextFX {
  public:
    static constexpr int32_t kGrowth = 4096;
    // The room of the first link (a power of two that divides kGrowth).
    static constexpr size_t kFirstRoom = 64;
    // The light grey a struck-out link is blended with.
    static constexpr uint32_t kPaleGrey = 0xCCCCCC;

    explicit HypertextFX(const HypertextLinkFormat& format) : format_(format) {}

    int32_t Hyperlinks = 0;

    void AddHyperlink2(std::u16string_view text, int32_t x, int32_t y, LinkType linkType, int32_t refType,
                       int32_t refNr, int32_t destType, int32_t destNr, bool strikeOut);
    void GetLinkRefData(int32_t hyperlinkNr, int32_t& refType, int32_t& refNr) const;
    void GetLinkDestData(int32_t hyperlinkNr, int32_t& destType, int32_t& destNr) const;
    void GetLinkFormatData(int32_t hyperlinkNr, LinkType& linkType, uint32_t& color, bool& underline,
                           bool& strikeOut) const;
    // The number of the link under a mouse position of the text area, or -1.
    int32_t OnHyperLink(double x, double y) const;
    void Init(HypertextCanvas* text, const HypertextScroll* vScroll);
    int32_t HyperlinkRow(int32_t hyperlinkNr) const { return Link(hyperlinkNr).Row; }
    int32_t HyperlinkCol(int32_t hyperlinkNr) const { return Link(hyperlinkNr).Col; }
    // Prints the link at the text area's current position; returns its last column.
    int32_t PrintHyperlink(int32_t hyperlinkNr);
    const std::u16string& LinkText(int32_t hyperlinkNr) const { return Link(hyperlinkNr).Text; }
    // Where the link was last printed: from startX to endX in the text area's units.
    void GetLinkXRange(int32_t hyperlinkNr, double& startX, double& endX) const {
        startX = Link(hyperlinkNr).StartX;
        endX = Link(hyperlinkNr).EndX;
    }

    void SetLineBold(int32_t lineNr) { SetFlag(lineNr, &RowFlags::Bold); }
    void SetLineRuler(int32_t lineNr) { SetFlag(lineNr, &RowFlags::Ruler); }
    void SetLineItalic(int32_t lineNr) { SetFlag(lineNr, &RowFlags::Italic); }
    bool GetLineBold(int32_t lineNr) const { return GetFlag(lineNr, &RowFlags::Bold); }
    bool GetLineRuler(int32_t lineNr) const { return GetFlag(lineNr, &RowFlags::Ruler); }
    bool GetLineItalic(int32_t lineNr) const { return GetFlag(lineNr, &RowFlags::Italic); }
    // Sizes the row flags for rows 0 to lines + 1, all False.
    void InitSize(int32_t lines);

    // Gives back the room beyond the links made (a finished hypertext that is kept); a link added
    // after it grows the room again.
    void ShrinkToFit();
    // The room of the link array (doubles from kFirstRoom up to kGrowth, then grows by kGrowth).
    int32_t Capacity() const { return static_cast<int32_t>(links_.size()); }

  private:
    struct RowFlags {
        bool Bold = false, Italic = false, Ruler = false;
    };
    const HyperlinkRecord& Link(int32_t hyperlinkNr) const;
    void SetFlag(int32_t lineNr, bool RowFlags::*flag);
    bool GetFlag(int32_t lineNr, bool RowFlags::*flag) const;

    const HypertextLinkFormat& format_;
    std::vector<HyperlinkRecord> links_;
    std::vector<RowFlags> rows_;
    bool rowsSized_ = false;
    HypertextCanvas* text_ = nullptr;
    const HypertextScroll* vScroll_ = nullptr;
};

}  // namespace codrovan
