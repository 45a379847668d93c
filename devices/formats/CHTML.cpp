/*
 * Writes a report as HTML, gathered in two buffers and saved at the end: head_ takes title, meta
 * and style lines, body_ the content. StartDoc opens a new file or prepares an existing one for
 * appending, the output methods then fill the buffers, and EndFile closes the markup and saves.
 * Filetype 0 makes one file with anchors and embedded styles, while other values make linked pages
 * that share a style sheet. Colours, font attributes and column data are read from StdOutModule at
 * the moment of output, so they must be set there beforehand.
 */
#include "devices/formats/CHTML.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <random>

#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "platform/CodePage.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/PathResolve.h"
#include "platform/ProgramPath.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/URLEncoder.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

std::u16string Decimal(int64_t value) {
    return FromUtf8(std::to_string(value));
}

std::u16string Hex(int32_t value) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    // Shifting an unsigned value brings in zeros, so the loop also ends for a negative number. The
    // do loop gives "0" for zero; 26 gives "1A".
    auto v = static_cast<uint32_t>(value);
    std::u16string out;
    do {
        out.insert(out.begin(), kHex[v & 15]);
        v >>= 4;
    } while (v != 0);
    return out;
}

// A text as an attribute value or head text.
std::u16string Attr(std::u16string_view text) {
    return HTMLRoutines::HTMLText(text);
}

std::u16string ProgramNameAndVersion() {
    return u"Codrovan v" + std::u16string(ProgramInfo::kVersion);
}

// App.EXEName: the running program's file name without folder and extension.
std::string ExecutableName() {
    std::string path = ProgramPath::FullPath();
    path = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    return path.empty() ? std::string("dazavaz") : path;
}

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    // The search goes on behind the inserted text. TextOutput replaces an underscore by text that
    // itself starts with one, which would otherwise be found again without end.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A single write may take fewer bytes than asked, so the loop continues with the rest. An
// interrupted call is repeated; any other error, or a write of zero bytes, ends it with false.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Folds ASCII letters of the first argument only, so the second must already be in lower case.
bool EqualsNoCase(std::string_view bytes, std::string_view lower) {
    if (bytes.size() != lower.size()) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Where the new report goes in an existing file: at the "<" of a closing "</BODY></HTML>" (any
// letter case, white space between and after), else after the last byte.
size_t TailPosition(std::string_view bytes) {
    // Scans backwards, and both tags are 7 bytes long, so one cut serves for either. With 8 bytes
    // of content, the two closing tags and a line feed, the size is 23: the scan drops to 22,
    // finds the html tag at 15, then the body tag at 8, and returns 8. A closing body tag without
    // the html tag after it does not count.
    bool htmlSeen = false;
    size_t pos = bytes.size();
    while (pos > 0) {
        const char c = bytes[pos - 1];
        if (c == 9 || c == 10 || c == 13 || c == 32) {
            --pos;
            continue;
        }
        if (c != '>' || pos < 7) break;
        const std::string_view tag = bytes.substr(pos - 7, 7);
        if (EqualsNoCase(tag, "</html>")) {
            htmlSeen = true;
            pos -= 7;
            continue;
        }
        if (htmlSeen && EqualsNoCase(tag, "</body>")) return pos - 7;
        break;
    }
    return bytes.size();
}

}  // namespace

CHTML::CHTML() = default;

CHTML::~CHTML() {
    CloseFile();
}

void CHTML::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting the descriptor makes a second call harmless; StartDoc, EndFile and the destructor
    // may each come here for the same object.
    fd_ = -1;
}

// ---- Members besides the interface ----

void CHTML::HTML_Link(int32_t Relationship, std::u16string_view URL, std::u16string_view Title) {
    static constexpr std::u16string_view kRelations[] = {u"prev", u"next",  u"index",
                                                         u"up",   u"first", u"last"};
    // A number outside 0 to 5 still writes the link, with an empty relation.
    const std::u16string_view relation =
        Relationship >= 0 && Relationship <= 5 ? kRelations[Relationship] : u"";
    // A page of the same site, named as the page links name it: percent-encoded ANSI bytes would
    // not find a page whose name holds other than ASCII letters.
    head_.AppendLine(u"<LINK REL=\"" + std::u16string(relation) + u"\" HREF=\"" + Attr(URL) + u"\" TITLE=\"" +
                     Attr(Title) + u"\"/>");
}

void CHTML::Save(int FileNr, bool SaveAnsiAsText) {
    bool ok = true;
    if (encoding_ == 1) {
        // When appending, the file already has its head, so head_ is not written. The byte order
        // mark is left out as well, as it would land in the middle of the file.
        if (!append_) {
            std::string head = CodePage::Encode(head_.Value(), CodePage::kAnsi);
            if (SaveAnsiAsText) head += "\r\n";
            ok = WriteAll(FileNr, head.data(), head.size());
        }
        ok = ok && body_.SaveEncoding(FileNr, CodePage::kAnsi);
    } else {
        if (!append_) {
            const std::vector<uint8_t> head = WideChar::StringToUTF8(head_.Value());
            ok = WriteAll(FileNr, "\xEF\xBB\xBF", 3) && WriteAll(FileNr, head.data(), head.size());
        }
        ok = ok && body_.SaveEncoding(FileNr, CodePage::kUtf8);
    }
    if (!ok) throw VBError::FromErrno(errno, "CHTML.Save", ToUtf8(reportFilename_));
}

void CHTML::PreparePicture(int32_t PictName, std::u16string_view RelativeFilename, std::u16string_view, bool,
                           int16_t PixelsX, int16_t PixelsY) {
    // A single HTML file shows pictures as their one-character text.
    if (Filetype == 0) return;
    // The first registration of a number wins; try_emplace ignores later ones, even with another
    // file or size.
    pictures_.try_emplace(PictName, Picture{std::u16string(RelativeFilename), PixelsX, PixelsY});
}

// Must come before StartDoc, because NewDocument writes the style lines from css_.
void CHTML::SetStyleSheet(const StyleSheetSettings& Settings, std::u16string_view URL) {
    css_ = Settings;
    url_ = std::u16string(URL);
}

std::u16string CHTML::GetStyleSheetText(const StyleSheetSettings& Settings) {
    switch (Settings.CSSType) {
        case 0:
        case 3:
            return Settings.CSSText;
        case 1:
            return Fileread::ReadTextFile(Settings.EmbedFilename);
        default:
            return u"";
    }
}

bool CHTML::WriteStyleSheet(std::u16string_view Folder, const StyleSheetSettings& Settings) {
    // The folder is joined without a separator, so it has to end with one.
    const std::u16string target = std::u16string(Folder) + u"report.css";
    const std::string native = Filename::ToNativePath(target);
    if (native.empty()) return false;
    switch (Settings.CSSType) {
        case 0:
        case 3: {
            const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) return false;
            const std::string text = CodePage::Encode(Settings.CSSText + kCrLf, CodePage::kAnsi);
            const bool ok = WriteAll(fd, text.data(), text.size());
            // Closing comes first in the condition so that the descriptor is released even after a
            // failed write. Its result counts too, since a write error can show up as late as the
            // close.
            return ::close(fd) == 0 && ok;
        }
        // The embedded file is copied byte for byte, so it keeps its own encoding, whereas text
        // from the settings is encoded as ANSI above.
        case 1: {
            std::string bytes;
            if (ExtFileread::ReadFileByteString(Settings.EmbedFilename, 0, bytes) != 0) return false;
            const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) return false;
            const bool ok = WriteAll(fd, bytes.data(), bytes.size());
            return ::close(fd) == 0 && ok;
        }
        // The pages link to another style sheet or to none, so there is nothing to write and that
        // counts as success.
        default:
            return true;
    }
}

// ---- Text ----

std::optional<int32_t> CHTML::ColorSet() const {
    const std::optional<int32_t> color = StdOutModule::GetFormatState().Color;
    // Colour 0 counts as no colour, so callers write no span for it.
    if (color && *color != 0) return color;
    return std::nullopt;
}

std::u16string CHTML::ColorSpan(int32_t color) const {
    return u"<SPAN STYLE=\"color:" + HTMLRoutines::ColorToHTML(color) + u"\">";
}

std::u16string CHTML::TextOutput(std::u16string_view text) const {
    std::u16string out(text);
    // Escaping has to come first: the entities and break hints put in below contain characters
    // that it would turn into visible text.
    if (escape_) HTMLRoutines::EscapeHTML(out);
    if (!IsPreformatted()) {
        if (escape_) {
            // A browser drops a leading blank and merges neighbouring ones, so the leading blank
            // and the first of a pair become no-break spaces. The second of the pair stays
            // ordinary and still allows a line break there.
            if (!out.empty() && out[0] == u' ') out.replace(0, 1, u"&#160;");
            ReplaceAll(out, u"  ", u"&#160; ");
        }
        // Long identifiers hold no blanks, so a break hint after each underscore lets them wrap.
        ReplaceAll(out, u"_", u"_<WBR/>");
    }
    return out;
}

void CHTML::Body(std::u16string_view text) {
    if (encoding_ != 1 || CodePage::CanEncode(text, CodePage::kAnsi)) {
        body_.Append(text);
        return;
    }
    // Appending to an ANSI file: a character the code page lacks would become "?"; a numeric
    // reference keeps it.
    body_.Append(HTMLRoutines::EncodeNonANSI(text));
}

void CHTML::BodyLine(std::u16string_view text) {
    Body(text);
    body_.Append(kCrLf);
}

// Works from state_, as OpenState does: call this before state_ changes and OpenState after it, or
// the tags will not match. Normal and Plain write nothing in either.
void CHTML::CloseState() {
    if (state_ == Code) Body(u"</CODE></PRE>");
    if (state_ == Preformatted) Body(u"</PRE>");
}

void CHTML::OpenState() {
    if (state_ == Code) Body(u"<PRE CLASS=\"code\"><CODE>");
    if (state_ == Preformatted) Body(u"<PRE>");
}

void CHTML::Anchor(std::u16string_view AnchorName) {
    Body(u"<SPAN ID=\"" + Attr(AnchorName) + u"\"></SPAN>");
}

// Empties the buffers and turns escaping back on. Style settings, registered pictures, the
// encoding and the table number stay as they are.
void CHTML::EndDoc() {
    head_ = CString();
    tableRules_ = CString();
    body_ = HugeString();
    escape_ = true;
}

void CHTML::NewPage() {
    BodyLine(u"<HR/>");
}

void CHTML::Ruler() {
    BodyLine(u"<HR/>");
}

void CHTML::PrintLine(std::u16string_view Text) {
    if (IsPreformatted()) {
        BodyLine(TextOutput(Text));
    } else {
        Body(TextOutput(Text));
        BodyLine(u"<BR/>");
    }
}

void CHTML::PrintPart(std::u16string_view Text, std::u16string_view Title) {
    if (Title.empty()) {
        Body(TextOutput(Text));
        return;
    }
    Body(u"<SPAN TITLE=\"" + Attr(Title) + u"\">" + TextOutput(Text) + u"</SPAN>");
}

void CHTML::Bold(bool bBold) {
    // Inside a table the attributes are written around each cell by CellFormatStart and
    // CellFormatEnd, so a tag here would fall between the cells.
    if (!inTable_) Body(bBold ? u"<B>" : u"</B>");
}

void CHTML::Italics(bool bItalics) {
    if (!inTable_) Body(bItalics ? u"<I>" : u"</I>");
}

void CHTML::StrikeOut(bool bStrikeOut) {
    Body(bStrikeOut ? u"<S>" : u"</S>");
}

// Closes the span opened by FontSize, so the two calls have to come in pairs.
void CHTML::FontSizeReset() {
    Body(u"</SPAN>");
}

void CHTML::FontSize(int32_t NewSize) {
    static constexpr std::u16string_view kWords[] = {u"smaller", u"100%", u"larger", u"larger"};
    // Guards the array access below; sizes 2 and 3 share the same word.
    if (NewSize < 0 || NewSize > 3) throw VBError(5, "CHTML.FontSize", "Invalid procedure call or argument");
    Body(u"<SPAN STYLE='font-size:" + std::u16string(kWords[NewSize]) + u"'>");
}

void CHTML::Color(std::optional<int32_t> Color) {
    if (inTable_ || Monochrome()) return;
    // A colour opens a span and no value closes it. Two colours in a row nest, and each needs its
    // own closing call.
    Body(Color ? ColorSpan(*Color) : u"</SPAN>");
}

void CHTML::Style(int32_t Style) {
    int32_t state = 0;
    switch (Style) {
        case 0:
        case 1:
            state = Normal;
            break;
        case 2:
            state = Code;
            break;
        case 3:
            state = Preformatted;
            break;
        case 4:
            state = Plain;
            break;
        default:
            // An unknown style leaves the current block open and unchanged.
            return;
    }
    // Tags are written only on a real change, so repeating a style does not split a preformatted
    // block in two.
    if (state != state_) {
        CloseState();
        state_ = state;
        OpenState();
    }
    if (Style == 1) {
        // The facade remembers the italics and sends them back here.
        if (StdOutModule::CurrentDevice().get() == this)
            StdOutModule::Italics(true);
        else
            Italics(true);
    }
}

void CHTML::Heading(int32_t HeadingType, std::u16string_view Text) {
    if (HeadingType < 1 || HeadingType > 4)
        throw VBError(16531, ExecutableName(),
                      "Invalid HeadingType in HTML_Heading: " + std::to_string(HeadingType));
    // A heading cannot stand inside a preformatted block. The block is closed, state_ is Normal
    // while the heading is written, and the remembered state then opens a new block.
    const int32_t remembered = state_;
    CloseState();
    state_ = Normal;
    Body(kCrLf);
    if (HeadingType == 1 && (Filetype == 1 || Filetype == 2) && css_.Style != 2 && css_.CSSType == 0) {
        // A page without a title has not registered the logo: it gets none.
        const auto logo = pictures_.find(kLogoPicture);
        if (logo != pictures_.end()) {
            // Called with an address this opens the link; the call without one below closes it
            // around the picture.
            ExternalLink(ReportMessages::kProductWebAddress);
            Body(u"<IMG SRC=\"" + Attr(logo->second.file) + u"\" ALT=\"Codrovan\" WIDTH=\"" +
                 Decimal(logo->second.width) + u"\" HEIGHT=\"" + Decimal(logo->second.height) +
                 u"\" BORDER=\"0\" ALIGN=\"RIGHT\" STYLE=\"margin-right:-8px;\" />");
            ExternalLink();
        }
    }
    const std::u16string level = Decimal(HeadingType);
    Body(u"<H" + level + u">" + TextOutput(Text) + u"</H" + level + u">");
    Body(kCrLf);
    state_ = remembered;
    OpenState();
}

void CHTML::Title(std::u16string_view Title, std::u16string_view Dazavaz) {
    std::u16string heading(Title);
    if (!Dazavaz.empty()) heading += u" " + Symbols::EnDash() + u" " + std::u16string(Dazavaz);
    // The page title takes the first text alone. The second, joined by an en dash, goes into the
    // description and the visible heading.
    head_.AppendLine(u"<TITLE>" + (escape_ ? Attr(Title) : std::u16string(Title)) + u"</TITLE>");
    const std::u16string description =
        heading + u", generated by " + std::u16string(ReportMessages::kProgramTitle);
    head_.AppendLine(u"<META NAME=\"Description\" CONTENT=\"" + (escape_ ? Attr(description) : description) +
                     u"\"/>");
    // The logo is registered before Heading runs, because Heading looks it up in pictures_ and
    // leaves it out when it is missing.
    if (StdOutModule::CurrentDevice().get() == this)
        StdOutModule::PreparePicture(kLogoPicture, u"codrovan.gif", false, 48, 48);
    else
        PreparePicture(kLogoPicture, u"codrovan.gif", u"codrovan.gif", false, 48, 48);
    Heading(1, heading);
}

void CHTML::TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                       std::u16string_view Keywords, int16_t) {
    // In a single file a topic is just a place to jump to. Otherwise it has a page of its own,
    // whose address and title are set here.
    if (Filetype == 0) {
        Anchor(TopicName);
        return;
    }
    url_ = std::u16string(TopicName) + u".html";
    head_.AppendLine(u"<TITLE>" + (escape_ ? Attr(TopicTitle) : std::u16string(TopicTitle)) + u"</TITLE>");
    if (Filetype == 1 && !Keywords.empty())
        head_.Append(u"<META NAME=\"keywords\" CONTENT=\"" +
                     (escape_ ? Attr(Keywords) : std::u16string(Keywords)) + u"\"/>");
}

// ---- Links ----

void CHTML::LinkText(std::u16string_view linkText) {
    // The colour span goes inside the link, since a browser gives links a colour of their own that
    // a span outside would not override.
    const std::optional<int32_t> color = ColorSet();
    if (color && !Monochrome())
        Body(ColorSpan(*color) + TextOutput(linkText) + u"</SPAN>");
    else
        Body(TextOutput(linkText));
}

// Names and addresses of links are escaped for their attribute, so that a name taken from an
// analysed file (which on Linux may hold a quote, "<" or "&") cannot break out of it; a browser
// reads back the name as it was.
void CHTML::AnchorLink(std::u16string_view name, std::u16string_view linkText,
                       std::u16string_view linkTitle) {
    std::u16string start = u"<A HREF=\"#" + Attr(name) + u"\"";
    if (!linkTitle.empty()) start += u" TITLE=\"" + Attr(linkTitle) + u"\"";
    Body(start + u">");
    LinkText(linkText);
    Body(u"</A>");
}

void CHTML::PageLink(std::u16string_view address, std::u16string_view linkText, std::u16string_view target,
                     std::u16string_view linkTitle) {
    std::u16string start = u"<A HREF=\"" + Attr(address) + u"\"";
    if (!target.empty()) start += u" TARGET=\"" + Attr(target) + u"\"";
    if (!linkTitle.empty()) start += u" TITLE=\"" + Attr(linkTitle) + u"\"";
    Body(start + u">");
    LinkText(linkText);
    Body(u"</A>");
}

void CHTML::InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                         std::u16string_view Target, std::u16string_view AnchorTarget,
                         std::u16string_view LinkTitle) {
    const std::u16string page = std::u16string(LinkName) + u".html";
    // With name "p1" and anchor "a", Filetype 0 links to "#a", Filetype 1 to "p1.html#a" and the
    // others to "#a", where the page name counts only without an anchor. In Filetype 0 the link
    // name itself serves as the anchor when no other is given.
    switch (Filetype) {
        case 0:
            AnchorLink(AnchorTarget.empty() ? LinkName : AnchorTarget, LinkText, LinkTitle);
            break;
        case 1:
            if (AnchorTarget.empty())
                PageLink(page, LinkText, Target, LinkTitle);
            else if (LinkName.empty())
                AnchorLink(AnchorTarget, LinkText, LinkTitle);
            else
                PageLink(page + u"#" + std::u16string(AnchorTarget), LinkText, Target, LinkTitle);
            break;
        default:
            if (AnchorTarget.empty())
                PageLink(page, LinkText, Target, LinkTitle);
            else
                AnchorLink(AnchorTarget, LinkText, LinkTitle);
            break;
    }
}

void CHTML::ExternalLink(std::optional<std::u16string_view> URL) {
    // Looked up again in the closing call, so the colour must not change in between; otherwise a
    // span is left open or closed once too often.
    const std::optional<int32_t> color = Monochrome() ? std::nullopt : ColorSet();
    if (URL) {
        Body(u"<A HREF=\"" + URLEncoder::URLEncode(*URL) + u"\" TARGET=\"_blank\">");
        if (color) Body(ColorSpan(*color));
    } else {
        if (color) Body(u"</SPAN>");
        Body(u"</A>");
    }
}

// ---- Tables ----

void CHTML::TableStart(bool GridLines) {
    gridLines_ = GridLines;
    if (IsPreformatted()) {
        // The block is closed but state_ is kept, so that OpenState in TableEnd can open it again
        // after the table.
        CloseState();
        Body(kCrLf);
    }
    // The number becomes the table's identifier, by which TableEnd addresses its alignment rules.
    // It must therefore stay the same until then.
    ++tableNumber_;
    BodyLine(u"<TABLE" + std::u16string(GridLines ? u" CLASS=\"grid\"" : u"") + u" ID=\"TBL" +
             Hex(tableNumber_) + u"\">");
    inTable_ = true;
}

void CHTML::ColumnGroup() {
    // Column widths stand before the first row, so nothing is written once StdOutModule has
    // counted a row. This lets each method that begins a row call it without a check.
    if (StdOutModule::TableRowCount() != 0) return;
    BodyLine(u" <COLGROUP>");
    const int32_t columns = StdOutModule::TableColumnCount();
    // The width in characters plus one is scaled by 0.7: a width of 10 gives 7.7em.
    for (int32_t i = 1; i <= columns; ++i)
        BodyLine(u"  <COL STYLE=\"width:" +
                 FormatNum::FormatFixed((StdOutModule::TableColumnWidth(i) + 1) * 0.7, 1) + u"em\"/>");
    BodyLine(u" </COLGROUP>");
}

void CHTML::CellFormatStart() {
    const FormatState format = StdOutModule::GetFormatState();
    std::u16string start;
    if (format.Italics) start += u"<I>";
    if (format.Bold) start += u"<B>";
    if (const auto color = ColorSet(); color && !Monochrome()) start += ColorSpan(*color);
    // Size 1 is the normal size and needs no span.
    if (format.FontSize != 1)
        start +=
            format.FontSize == 0 ? u"<SPAN STYLE='font-size:smaller'>" : u"<SPAN STYLE='font-size:larger'>";
    Body(start);
}

// Closes in the reverse order of CellFormatStart and tests the same conditions, so the format
// state must not change while the cell is written.
void CHTML::CellFormatEnd() {
    const FormatState format = StdOutModule::GetFormatState();
    std::u16string end;
    if (format.FontSize != 1) end += u"</SPAN>";
    if (ColorSet() && !Monochrome()) end += u"</SPAN>";
    if (format.Bold) end += u"</B>";
    if (format.Italics) end += u"</I>";
    Body(end);
}

void CHTML::Cell(std::u16string_view content, bool isHeader) {
    Body(isHeader ? u"  <TH>" : u"  <TD>");
    CellFormatStart();
    // The content goes in unescaped, so callers pass it through TextOutput first or hand over a
    // ready entity.
    Body(content);
    CellFormatEnd();
    BodyLine(isHeader ? u"</TH>" : u"</TD>");
}

void CHTML::TablePrint(bool IsHeader, const ColumnText& ColumnText) {
    bool empty = true;
    for (const std::u16string& text : ColumnText)
        if (!text.empty()) empty = false;
    ColumnGroup();
    BodyLine(u" <TR>");
    const int32_t columns = StdOutModule::TableColumnCount();
    // Writes as many cells as the table has columns: missing texts become empty cells and surplus
    // ones are dropped. An empty cell gets a no-break space if the table has grid lines or the
    // whole row is empty.
    for (int32_t k = 0; k < columns; ++k) {
        const auto i = static_cast<size_t>(k);
        if (i < ColumnText.size() && !ColumnText[i].empty())
            Cell(TextOutput(ColumnText[i]), IsHeader);
        else
            Cell(gridLines_ || empty ? u"&#160;" : u"", IsHeader);
    }
    BodyLine(u" </TR>");
}

void CHTML::TableCellPrint(std::u16string_view Text, bool IsHeader) {
    // The first cell opens the row and TableRowEnd closes it. cellCount_ is above zero exactly
    // while such a row is open.
    if (cellCount_ == 0) {
        ColumnGroup();
        BodyLine(u" <TR>");
    }
    ++cellCount_;
    Cell(Text.empty() ? std::u16string(u"&#160;") : TextOutput(Text), IsHeader);
}

void CHTML::TableRowEnd() {
    if (cellCount_ > 0) {
        BodyLine(u" </TR>");
    } else {
        // A row end without cells still gives a visible row, made of one blank cell.
        ColumnGroup();
        BodyLine(u" <TR><TD>&#160;</TD></TR>");
    }
    cellCount_ = 0;
}

void CHTML::TableEnd() {
    BodyLine(u"</TABLE>");
    inTable_ = false;
    const int32_t columns = StdOutModule::TableColumnCount();
    for (int32_t i = 1; i <= columns; ++i) {
        const int32_t alignment = StdOutModule::TableColumnAlignment(i);
        // Alignment 1 is right and 2 is centred; other values keep the default and need no rule.
        // Columns count from 1, as the selector does, so column 2 of table 26 is addressed as
        // child 2 in the rows of TBL1A.
        if (alignment != 1 && alignment != 2) continue;
        tableRules_.AppendLine(u"TABLE#TBL" + Hex(tableNumber_) + u" TR>*:nth-child(" + Decimal(i) +
                               u") {text-align:" + (alignment == 1 ? u"right" : u"center") + u"}");
    }
    OpenState();
}

// ---- Pictures ----

void CHTML::InsertPicture(int32_t Pict, std::u16string_view Textual, std::u16string_view TextualDingbat) {
    // PreparePicture registers nothing for a single file, so the text stands in before the lookup,
    // which would fail.
    if (Filetype == 0) {
        Body(TextOutput(TextualDingbat));
        return;
    }
    const auto picture = pictures_.find(Pict);
    // A picture must be registered before its first use; a missing one is an error, not a gap in
    // the page.
    if (picture == pictures_.end())
        throw VBError(5, "CHTML.InsertPicture", "Picture " + std::to_string(Pict) + " was not prepared");
    Body(u"<IMG SRC=\"" + Attr(picture->second.file) + u"\" ALT=\"" + Attr(Textual) + u"\" STYLE=\"width:" +
         Decimal(picture->second.width) + u"px;height:" + Decimal(picture->second.height) +
         u"px;border-width:0\"/>");
}

// ---- Starting and ending ----

void CHTML::NewDocument() {
    // The head is left open here: titles, keywords and table rules are still to be added, and
    // EndFile closes it.
    append_ = false;
    head_.AppendLine(u"<HTML>");
    head_.AppendLine(u"<HEAD>");
    const std::u16string generator = ProgramNameAndVersion();
    head_.AppendLine(u"<META NAME=\"Generator\" CONTENT=\"" + (escape_ ? Attr(generator) : generator) +
                     u"\"/>");
    head_.AppendLine(u"<META HTTP-EQUIV=\"X-UA-Compatible\" CONTENT=\"IE=edge\"/>");
    // The link names a file the user chose: escaped for its attribute like every other value.
    const std::u16string link = u"<LINK REL=\"stylesheet\" HREF=\"" + Attr(css_.LinkFilename) + u"\"/>";
    const std::u16string siteLink = u"<LINK REL=\"stylesheet\" HREF=\"report.css\"/>";
    // A single file carries its styles inside. Pages link to report.css, the name under which
    // WriteStyleSheet stores the same settings. Type 2 links to the chosen file in either case.
    switch (css_.CSSType) {
        case 0:
        case 3:
            if (Filetype == 0)
                head_.Append(u"<STYLE>\r\n" + css_.CSSText + u"\r\n</STYLE>\r\n");
            else
                head_.AppendLine(siteLink);
            break;
        case 1:
            if (Filetype == 0)
                head_.Append(u"<STYLE>\r\n" + Fileread::ReadTextFile(css_.EmbedFilename) +
                             u"\r\n</STYLE>\r\n");
            else
                head_.AppendLine(siteLink);
            break;
        case 2:
            head_.AppendLine(link);
            break;
        default:
            break;
    }
    body_.Append(kCrLf);
    body_.AppendLine(u"<BODY>");
}

bool CHTML::StartAppending(const std::string& native) {
    std::string bytes;
    if (ExtFileread::ReadFileByteString(reportFilename_, 0, bytes) != 0) return false;
    // The new part must use the encoding of the file, as one file cannot mix two. The value kept
    // here steers both Body and Save.
    switch (ExtFileread::DetectBytesEncoding(bytes)) {
        case 0:
            encoding_ = 1;
            break;
        case CodePage::kUtf8:
            encoding_ = 2;
            break;
        default:
            // A UTF-16 or UTF-32 file cannot take the new part.
            return false;
    }
    const size_t tail = TailPosition(bytes);
    const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The position stays with the descriptor until Save, which then writes over the old closing
    // tags. EndFile supplies new ones at the end.
    if (::lseek(fd, static_cast<off_t>(tail), SEEK_SET) < 0) {
        ::close(fd);
        return false;
    }
    // From here on CloseFile is responsible for the descriptor; the failures above return before
    // fd_ is set.
    fd_ = fd;
    append_ = true;
    BodyLine();
    BodyLine(u"<!-- New report appended to file -->");
    BodyLine(u"<HR/>");
    // Table identifiers should not repeat those of earlier reports in the file.
    std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    const double fraction = std::generate_canonical<double, 32>(generator);
    // Halving keeps the start below 2^30, which leaves the counter ample room before it overflows.
    // A fraction of 0.5 gives 1073741824, halved to 536870912.
    tableNumber_ = static_cast<int32_t>(std::nearbyint(fraction * 2147483647.0)) / 2;
    return true;
}

namespace {

// The report file as a native path. A file in a folder that exists as written is taken as written:
// a site writes thousands of pages into one folder, and looking each new name up without regard to
// case would list the growing folder once more for every page.
std::string ReportNativePath(std::u16string_view file) {
    if (file.find(u'\0') == std::u16string_view::npos) {
        const std::u16string exact = PathResolve::Resolve(u"", file, false);
        if (!exact.empty() && exact[0] == u'/') {
            std::string native = ToUtf8(exact);
            const size_t slash = native.rfind('/');
            // A file directly under the root has its slash at 0, where cutting would leave an
            // empty folder name.
            const std::string folder = slash == 0 ? std::string("/") : native.substr(0, slash);
            struct stat st {};
            if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return native;
        }
    }
    return Filename::ToNativePath(file);
}

bool IsRegularFile(const std::string& native) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts as one. A folder does not, and
    // StartDoc then fails when it tries to open it for writing.
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool CHTML::StartDoc(std::u16string_view ReportFilename, bool KillOld) {
    reportFilename_ = std::u16string(ReportFilename);
    // Releases a file left open by an earlier start before fd_ can be overwritten.
    CloseFile();
    bool ready = false;
    try {
        // Without a name the report is built in the buffers alone; fd_ stays -1 and EndFile saves
        // nothing.
        if (reportFilename_.empty()) {
            NewDocument();
            ready = true;
        } else {
            const std::string native = ReportNativePath(reportFilename_);
            bool exists = IsRegularFile(native);
            if (exists && KillOld) {
                // What counts is whether the old file is gone, checked next.
                (void)Filename::RecycleFile(reportFilename_);
                // If the old file could not be removed it still exists, and the report is appended
                // to it.
                exists = IsRegularFile(native);
            }
            if (!exists) {
                NewDocument();
                fd_ = native.empty() ? -1
                                     : ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                ready = fd_ >= 0;
            } else {
                ready = StartAppending(native);
            }
        }
        if (ready) body_.AppendLine(u"<ARTICLE>");
    } catch (...) {
        // Nothing inside the start fails the report but the file itself.
        InternalError::PassOver("CHTML.StartDoc");
    }
    return ready;
}

void CHTML::EndFile() {
    // The rules are complete only after the last table. For a new file they still fit into the
    // head, which is therefore closed afterwards; when appending, the head is never written and
    // they go into the body.
    if (tableRules_.Length() > 0) {
        const std::u16string block = u"<STYLE>\r\n" + tableRules_.Value() + u"</STYLE>\r\n";
        if (append_)
            Body(block);
        else
            head_.Append(block);
        tableRules_.Clear();
    }
    head_.AppendLine(u"</HEAD>");
    CloseState();
    state_ = Normal;
    Body(kCrLf);
    BodyLine(u"</ARTICLE>");
    BodyLine(u"</BODY></HTML>");
    // An encoding of 0 means that no existing file has set one, so UTF-8 is chosen. The charset
    // line goes directly after the opening head tag, ahead of the title and other text that
    // depends on it.
    if (encoding_ == 0) {
        encoding_ = 2;
        std::u16string head = head_.Value();
        ReplaceAll(head, u"<HEAD>", u"<HEAD>\r\n<META CHARSET=\"UTF-8\"/>");
        head_.SetValue(head);
    }
    if (fd_ >= 0) {
        // Save throws when writing fails, and the destructor closes the file on that way out as
        // well.
        struct Closer {
            CHTML* self;
            ~Closer() { self->CloseFile(); }
        } closer{this};
        Save(fd_, false);
    }
}

}  // namespace codrovan
