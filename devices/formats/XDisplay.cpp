/*
 * Collects a report as a list of lines, each with its text and format, and delivers it to the
 * report window, the clipboard, a text file or an RTF file. The device calls set current
 * attributes, which AddLine copies into each new line. StartDoc empties the document, then EndFile
 * saves it or EndDoc shows it, depending on the end action. Long text reports are turned into
 * plain text block by block while they grow. Park moves a large document to a temporary file, and
 * DisplayDoc reads it back before showing it.
 */
#include "devices/formats/XDisplay.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "devices/formats/RTF.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/ReportScreen.h"
#include "devices/formats/SaveFileModule.h"
#include "devices/formats/StdOutModule.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TempFile.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

const std::u16string kDefaultFixedFont = u"Courier New";
const std::u16string kDefaultProportionalFont = u"Arial";

// Sizes are whole points, halves going to the even number.
float RoundSize(float size) {
    return static_cast<float>(std::nearbyint(size));
}

}  // namespace

XDisplay::XDisplay() {
    // Empty names select the default fonts. SetFonts asks the host for a measuring surface, so the
    // host has to exist before an XDisplay is made.
    SetFonts(u"", 0, u"", 0);
}

XDisplay::~XDisplay() {
    RemoveParkFile();
}

// ---- Parking: a closed large document in a file ----

namespace {

// The park file holds the lines as they are in memory: per line its text, then its format, the
// strings as a length and their UTF-16 units, the numbers as the machine has them (the file is
// this process's own and never outlives it).
class ParkWriter {
  public:
    explicit ParkWriter(std::FILE* file) : file_(file) {}
    // Copies the bytes of the value as they are, which suits plain numbers and flags only. Strings
    // have to go through Text.
    template <typename T>
    void Value(const T& value) {
        // Once a write has failed, ok_ stays false and the following writes are skipped, so the
        // caller needs to check Ok only once at the end.
        ok_ = ok_ && std::fwrite(&value, sizeof value, 1, file_) == 1;
    }
    void Text(const std::u16string& text) {
        // The length goes first, as 8 bytes. The text "ab" takes 12 bytes in all: the number 2,
        // then two units of 2 bytes.
        Value(static_cast<uint64_t>(text.size()));
        ok_ = ok_ &&
              (text.empty() || std::fwrite(text.data(), sizeof(char16_t), text.size(), file_) == text.size());
    }
    bool Ok() const { return ok_; }

  private:
    std::FILE* file_;
    bool ok_ = true;
};

class ParkReader {
  public:
    explicit ParkReader(std::FILE* file) : file_(file) {}
    template <typename T>
    void Value(T& value) {
        ok_ = ok_ && std::fread(&value, sizeof value, 1, file_) == 1;
    }
    void Text(std::u16string& text) {
        uint64_t size = 0;
        Value(size);
        // A length beyond 2^32 units can only come from a damaged file and is refused before
        // memory is asked for. A smaller wrong length may still throw std::bad_alloc, which Unpark
        // catches.
        if (!ok_ || size > (uint64_t{1} << 32)) {
            ok_ = false;
            return;
        }
        text.resize(static_cast<size_t>(size));
        ok_ = ok_ &&
              (size == 0 || std::fread(text.data(), sizeof(char16_t), text.size(), file_) == text.size());
    }
    bool Ok() const { return ok_; }

  private:
    std::FILE* file_;
    bool ok_ = true;
};

// One function serves writing and reading, which keeps the order of the fields the same in both
// directions. A new field of the line format has to be added here, or it is lost when a document
// is parked and read back.
template <typename Stream, typename Format>
void ParkFormat(Stream& stream, Format& f) {
    stream.Value(f.Bold);
    stream.Value(f.Italic);
    stream.Value(f.FontSize);
    stream.Text(f.FontName);
    stream.Value(f.Charset);
    stream.Value(f.Color);
    stream.Value(f.Rule);
    stream.Value(f.HeadingLevel);
    stream.Value(f.KeepWithNext);
    stream.Value(f.PageNumber);
    stream.Value(f.ScreenBold);
}

}  // namespace

// Answers true only if the document has moved to the file. In each other case lines_ is unchanged
// and the document can be used as before.
bool XDisplay::Park() {
    if (Parked() || lines_.empty()) return false;
    size_t chars = 0;
    for (const Line& line : lines_) chars += line.text.size();
    // Only the text is counted, not the formats. A document below the limit is not worth a file.
    if (chars < kParkChars) return false;
    std::u16string path;
    try {
        path = TempFile::GetTempFilename(u"report", u"parked-");
    } catch (...) {
        // No file to park in: the document stays in memory, where it is still correct.
        return false;
    }
    std::FILE* file = std::fopen(ToUtf8(path).c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        ParkWriter writer(file);
        for (const Line& line : lines_) {
            writer.Text(line.text);
            ParkFormat(writer, line.format);
        }
        ok = writer.Ok();
        // fclose stands first in the expression so that the file is closed even after a failed
        // write. Its result counts too, because buffered data may meet a full disk only here.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok) {
        TempFile::RemoveTempFile(path);
        return false;
    }
    // The members change only now that the file is complete, so no failure above can cost the
    // document.
    parkFile_ = std::move(path);
    parkedLines_ = lines_.size();
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<Line>().swap(lines_);
    // The lines were millions of small blocks: without a trim the freed pages stay the process's.
    ::malloc_trim(0);
    return true;
}

// True means the lines are in memory, also when nothing was parked. On failure the user has been
// told, and the park file stays, so a later call can try again.
bool XDisplay::Unpark() {
    if (!Parked()) return true;
    std::vector<Line> lines;
    std::FILE* file = std::fopen(ToUtf8(parkFile_).c_str(), "rb");
    // Kept at once, since later calls may change errno. It stays 0 when the file opened but ended
    // early, and the message then says "incomplete".
    const int error = file == nullptr ? errno : 0;
    bool ok = file != nullptr;
    if (ok) {
        try {
            // Reserving and reading both sit inside the try, as each may run out of memory, which
            // then counts as a copy that cannot be read.
            lines.reserve(parkedLines_);
            ParkReader reader(file);
            for (size_t n = 0; n < parkedLines_ && reader.Ok(); ++n) {
                Line& line = lines.emplace_back();
                reader.Text(line.text);
                ParkFormat(reader, line.format);
            }
            ok = reader.Ok();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        std::fclose(file);
    }
    if (!ok) {
        TheHost().Prompts().MsgBox(u"The report cannot be shown again: its copy in " + parkFile_ +
                                       u" cannot be read back (" +
                                       FromUtf8(error != 0 ? std::strerror(error) : "incomplete") + u").",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
        return false;
    }
    // The lines were read into a local list, so lines_ is touched only after the whole file was
    // read.
    lines_ = std::move(lines);
    RemoveParkFile();
    return true;
}

void XDisplay::RemoveParkFile() {
    // Without a park file this does nothing, so the destructor and ResetDocument can call it in
    // any state.
    if (parkFile_.empty()) return;
    TempFile::RemoveTempFile(parkFile_);
    parkFile_.clear();
    parkedLines_ = 0;
}

// ---- The document ----

void XDisplay::ResetDocument(bool KillOld) {
    // The old lines go first: the window that closes now must not park a document that ends here.
    RemoveParkFile();
    lines_.clear();
    lines_.shrink_to_fit();
    // Only a report meant for the window closes the old one. A report that is saved to a file
    // leaves the window open.
    if (endAction_ == XDisplayEndAction::Show && KillOld) {
        TheHost().ReportWindow().CloseReportWindow();
    }
    lines_.reserve(1000);
    spill_ = HugeString();
    spilledLines_ = 0;
    spilledLastWasTitle_ = false;
    saveFailed_ = false;
    SetHeadingStyle(0);
    // SetHeadingStyle has set the rounded size. The exact base goes back in, so that with a base
    // of 8.5 AddLine still recognises it as the base size.
    size_ = baseSize_;
    // Replaces the colour SetHeadingStyle has just chosen. Colour 0 gets no colour command in
    // GetFormatRTF.
    color_ = 0;
}

bool XDisplay::AddLine(std::u16string_view Text) {
    // Blocks leave memory only for a text file, since RTF and the window need the formats.
    // Spilling comes before the new line is added, so that line is still lines_.back() when
    // AddLine returns, which Heading and AddRule rely on.
    if (endAction_ == XDisplayEndAction::SaveText && lines_.size() >= kSpillBlock) SpillLines();
    // The room grows by at least 2000 lines: a full list of 1000 goes to 3000, one of 10000 to
    // 15000.
    try {
        // Grow by half at a time: fixed steps moved every line once per step, which made a
        // report of a few hundred thousand lines take quadratic time.
        if (lines_.size() == lines_.capacity())
            lines_.reserve(lines_.size() + std::max<size_t>(2000, lines_.size() / 2));
        Line line;
        line.text = TextView::RTrim(Text);
        line.format.Bold = bold_;
        line.format.Italic = italic_;
        line.format.FontSize = size_;
        line.format.FontName = fontName_;
        line.format.Charset = charset_;
        line.format.Color = color_;
        line.format.KeepWithNext = keepWithNext_;
        lines_.push_back(std::move(line));
    } catch (const std::bad_alloc&) {
        return false;  // a document that cannot grow drops the line
    }
    // Size 0 means the base size to LineFontSize. The first line at the base size carries the
    // number itself and the following ones carry 0.
    if (size_ == baseSize_) size_ = 0;
    return true;
}

void XDisplay::SpillLines() {
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The first line of a block has its predecessor in the block before, of which only this
        // flag is left.
        const bool afterTitle = i > 0 ? lines_[i - 1].format.HeadingLevel == 1 : spilledLastWasTitle_;
        spill_.AppendLine(PlainText(lines_[i], afterTitle));
    }
    // Has to be read before the lines are cleared.
    spilledLastWasTitle_ = !lines_.empty() && lines_.back().format.HeadingLevel == 1;
    // The count tells SetHeadingStyle that the document has content even when lines_ is empty.
    spilledLines_ += static_cast<int64_t>(lines_.size());
    lines_.clear();
}

void XDisplay::AddRule() {
    // A rule is an empty line with a flag. If AddLine dropped the line, the last one is an older
    // line that must not become a rule.
    if (AddLine(u"")) lines_.back().format.Rule = true;
}

void XDisplay::SetColor(std::optional<int32_t> Color) {
    color_ = Color ? *Color : kDefaultColor;
}

void XDisplay::SetSize(float Size) {
    size_ = RoundSize(Size);
}

// Index 0 is the fixed-width font and index 1 the proportional one, as SetFonts stores them.
void XDisplay::SelectFont(int index) {
    currentFont_ = index;
    fontName_ = fonts_[index].name;
    charset_ = fonts_[index].charset;
}

// With a base of 9 points the levels 1, 2 and 3 get 13, 11 and 10 points, and other levels 9.
// Level 0 is body text in the fixed font, while every other level is bold in the proportional
// font.
void XDisplay::SetHeadingStyle(int32_t Level) {
    const float b = baseSize_;
    switch (Level) {
        case 0:
            SetSize(b);
            SelectFont(0);
            bold_ = false;
            SetColor(std::nullopt);
            break;
        case 1:
        case 2:
            SetSize(Level == 1 ? b + 4 : b + 2);
            SelectFont(1);
            bold_ = true;
            SetColor(Level == 1 ? kTitleColor : kHeading2Color);
            // Sets the heading off from the text before it, but adds no blank line at the top of
            // the document.
            if (!lines_.empty() || spilledLines_ > 0) AddLine(u"");
            break;
        case 3:
            SetSize(b + 1);
            SelectFont(1);
            bold_ = true;
            SetColor(kAccentColor);
            break;
        // Further levels keep the colour that is current.
        default:
            SetSize(b);
            SelectFont(1);
            bold_ = true;
            break;
    }
    keepWithNext_ = Level != 0;
}

void XDisplay::SetBaseSize(float Size) {
    baseSize_ = Size;
}

void XDisplay::SetFonts(std::u16string_view FixedName, int32_t FixedCharset, std::u16string_view PropName,
                        int32_t PropCharset) {
    fonts_[0] = {FixedName.empty() ? kDefaultFixedFont : std::u16string(FixedName), FixedCharset, true};
    fonts_[1] = {PropName.empty() ? kDefaultProportionalFont : std::u16string(PropName), PropCharset, true};
    // The width test runs at the base size, so the base size has to be set before the fonts.
    // InitializeFont follows this order.
    TextSurface* surface = TheHost().ReportWindow().MeasuringSurface();
    for (FontEntry& font : fonts_)
        font.boldKeepsWidth = BoldKeepsWidth(surface, font.name, baseSize_, false, font.charset);
    SelectFont(0);
}

// Compares the width of a sample in regular and bold. Where nothing can be measured the answer is
// true, so bold is then allowed.
bool XDisplay::BoldKeepsWidth(TextSurface* Surface, std::u16string_view FontName, float Size, bool Italic,
                              int32_t Charset) {
    if (!Surface || !Surface->SelectFont(FontName, Size, false, Italic, Charset)) return true;
    // Columns made with blanks do not line up in a proportional font anyway, so bold does no harm
    // there.
    if (Surface->IsVariablePitch()) return true;
    const std::u16string_view sample = u"abcdefghijklmnopqrstuvwxyz ";
    const double regular = std::nearbyint(Surface->TextWidth(sample));
    if (!Surface->SelectFont(FontName, Size, true, Italic, Charset)) return true;
    // Both widths are rounded first: 189.2 and 188.9 count as equal, 189.2 and 190.1 do not.
    return std::nearbyint(Surface->TextWidth(sample)) == regular;
}

// ---- The device operations ----

bool XDisplay::StartDoc(std::u16string_view ReportFilename, bool KillOld) {
    ResetDocument(KillOld);
    return true;
}

void XDisplay::InitializeMargins(int32_t Top, int32_t Bottom, int32_t Left, int32_t Right) {
    margins_[0] = Top;
    margins_[1] = Bottom;
    margins_[2] = Left;
    margins_[3] = Right;
}

void XDisplay::InitializeFont(float DefaultFontSize, std::u16string_view FixedFontname,
                              int32_t FixedFontCharset, std::u16string_view ProportionalFontname,
                              int32_t ProportionalFontCharset, std::u16string_view CodeFontname,
                              int32_t CodeCharset) {
    SetBaseSize(DefaultFontSize);
    SetFonts(FixedFontname, FixedFontCharset, ProportionalFontname, ProportionalFontCharset);
}

void XDisplay::Title(std::u16string_view Title, std::u16string_view Dazavaz) {
    std::u16string text(Title);
    if (!Dazavaz.empty()) text += u" " + Symbols::EnDash() + u" " + std::u16string(Dazavaz);
    Heading(1, text);
    // Both parts are kept separately for the RTF document information, and the first also for the
    // page header.
    title_ = std::u16string(Title);
    subtitle_ = std::u16string(Dazavaz);
}

// Writes the heading, then a rule below level 1 or a blank line below the others, and returns to
// body style. PlainText later drops the rule after a title, as the title brings its own bars in
// plain text.
void XDisplay::Heading(int32_t HeadingType, std::u16string_view Text) {
    SetHeadingStyle(HeadingType);
    // Checked because after a dropped line the level would land on the line before it.
    if (AddLine(Text)) lines_.back().format.HeadingLevel = HeadingType;
    if (HeadingType == 1) {
        keepWithNext_ = false;
        SetColor(kAccentColor);
        // With size 0 the rule's spacing follows the base size, not the larger size of the title.
        size_ = 0;
        AddRule();
        SetColor(std::nullopt);
    } else {
        // keepWithNext_ is still set here for levels above 0, so the RTF keeps the heading, this
        // blank line and the text after it on one page.
        AddLine(u"");
    }
    SetHeadingStyle(0);
}

void XDisplay::PrintLine(std::u16string_view Text) {
    AddLine(Text);
}

void XDisplay::Ruler() {
    AddRule();
}

void XDisplay::NewPage() {
    // The screen document has no pages: a page break shows as a rule.
    AddRule();
}

void XDisplay::Bold(bool bBold) {
    bold_ = bBold;
}

void XDisplay::Italics(bool bItalics) {
    italic_ = bItalics;
}

void XDisplay::Color(std::optional<int32_t> Color) {
    SetColor(Color);
}

void XDisplay::FontSize(int32_t NewSize) {
    const float b = baseSize_;
    // With a base of 9 points, size 0 gives 8, size 3 gives 10 and every other value gives 9.
    switch (NewSize) {
        case 0:
            SetSize(b - 1);
            break;
        case 3:
            SetSize(b + 1);
            break;
        default:
            SetSize(b);
            break;
    }
}

void XDisplay::FontSizeReset() {
    SetSize(baseSize_);
}

void XDisplay::Style(int32_t Style) {
    if (Style != 0 && Style != 2 && Style != 3) return;
    StdOutModule::Italics(false);
    StdOutModule::Color();
    // Everything prints in the fixed-width font on this device; the code font is never used.
    SelectFont(0);
}

void XDisplay::TableStart(bool GridLines) {
    // TablePrint counts the rows from here.
    tableRowNumber_ = 1;
}

void XDisplay::TableEnd() {
    tableRowNumber_ = 0;
}

// AddLine copies the current attributes, so they are set before the row is printed and taken back
// afterwards.
void XDisplay::TablePrint(bool IsHeader, const ColumnText& ColumnText) {
    bool madeBold = false;
    if (IsHeader) {
        SetColor(kAccentColor);
        // Bold only where it keeps the columns lined up.
        if (fonts_[currentFont_].boldKeepsWidth) {
            bold_ = true;
            // Remembers that bold was set here. For a font that bold would widen, bold_ stays as
            // the caller left it.
            madeBold = true;
        }
    }
    // Rows 1 to 5 are kept with the row that follows, so a page break cannot separate the header
    // from the first rows.
    keepWithNext_ = tableRowNumber_ <= 5;
    StdOutModule::PrintTableRowAsText(ColumnText);
    keepWithNext_ = false;
    if (IsHeader) {
        SetColor(std::nullopt);
        if (madeBold) bold_ = false;
    }
    ++tableRowNumber_;
}

void XDisplay::InsertPicture(int32_t Pict, std::u16string_view Textual, std::u16string_view TextualDingbat) {
    StdOutModule::PrintPart(Textual);
}

// Has to be called before StartDoc and the first lines, because ResetDocument and AddLine already
// act on the end action.
void XDisplay::SetEndAction(XDisplayEndAction EA, std::u16string_view Filename) {
    endAction_ = EA;
    endFile_ = std::u16string(Filename);
}

void XDisplay::EndFile() {
    if (endAction_ == XDisplayEndAction::SaveRTF) {
        // SaveTextFile moves the old file to the Trash and warns about every failure itself; the
        // user then finds the report in the window.
        const std::u16string path = Filename::GetAbsolutePath(u"", endFile_);
        saveFailed_ = !SaveFileModule::SaveTextFile(path, XMessageToRTF(true));
        if (saveFailed_) DisplayDoc();
        return;
    }
    if (endAction_ != XDisplayEndAction::SaveText) return;
    // Adds what is left after the last spilled block. Unlike SpillLines this keeps lines_, which
    // DisplayDoc needs if saving fails.
    for (size_t i = 0; i < lines_.size(); ++i) {
        const bool afterTitle = i > 0 ? lines_[i - 1].format.HeadingLevel == 1 : spilledLastWasTitle_;
        spill_.AppendLine(PlainText(lines_[i], afterTitle));
    }
    std::u16string error;
    saveFailed_ = !SaveText(error);
    if (saveFailed_) {
        ReportMessages::Warning(u"Failed to save to " + endFile_ + kCrLf + error);
        DisplayDoc();
    }
}

// Answers false with the reason in error, and leaves the message to the caller.
bool XDisplay::SaveText(std::u16string& error) {
    const std::u16string path = Filename::GetAbsolutePath(u"", endFile_);
    // The earlier report of that name goes to the Trash, so it can be restored.
    if (endFile_.empty() || !Filename::RecycleFile(path)) {
        error = endFile_.empty() ? u"No file name." : u"The existing file could not be moved to the Trash.";
        return false;
    }
    const std::string native = Filename::ToNativePath(path);
    // A path without a native form skips the open call and is reported as ENOENT, since errno says
    // nothing about it. The mode 0666 is narrowed by the process's umask.
    const int fd =
        native.empty() ? -1 : ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = FromUtf8(std::strerror(native.empty() ? ENOENT : errno));
        return false;
    }
    // A report a person reads here: UTF-8, the locale's encoding, with this system's line ends
    // unless the setting asks for CR LF.
    const bool ok = spill_.SaveEncoding(fd, CodePage::kUtf8, !SaveFileModule::ReadableTextUsesCrLf());
    // Saved before close, which may overwrite it.
    const int writeError = errno;
    // The file is closed after a failed write too, and an error that shows only on closing also
    // counts as a failed save.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        error = FromUtf8(std::strerror(ok ? errno : writeError));
        return false;
    }
    return true;
}

void XDisplay::EndDoc() {
    if (endAction_ == XDisplayEndAction::Show) DisplayDoc();
}

void XDisplay::DisplayDoc() {
    // The window needs the lines in memory. If they cannot be read back, Unpark has already told
    // the user.
    if (!Unpark()) return;
    // shared_from_this needs this object to be owned by a std::shared_ptr and throws otherwise.
    TheHost().ReportWindow().ShowReport(shared_from_this());
}

// Answers an empty text on success, else the description of the error. Both formats are built
// before the clipboard is touched, so an error while building them leaves its content alone.
std::u16string XDisplay::CopyClip() {
    try {
        const std::string rtf = RTF::ToAnsi(XMessageToRTF(false));
        const std::u16string text = GetPlainText().Value();
        TheHost().TheClipboard().SetItems({{"text/rtf", rtf}, {"text/plain;charset=utf-8", ToUtf8(text)}});
    } catch (...) {
        // Copying goes on past its errors; the one left pending is the caller's to show. Out of
        // memory is the error 7 it is, a fault of the program is recorded as well.
        return FromUtf8(InternalError::TranslateAndLog("XDisplay.CopyClip").Description);
    }
    return {};
}

// ---- Plain text ----

std::u16string XDisplay::PlainText(const Line& line, bool afterTitle) {
    const ReportLine& f = line.format;
    // A rule right after a title comes out empty, because the title's own lower bar already stands
    // there.
    if (f.Rule) return afterTitle ? u"" : std::u16string(80, u'_');
    const std::u16string& t = line.text;
    switch (f.HeadingLevel) {
        case 1: {
            // The bar is as long as the title but at least 80 characters: a title of 12 gets 80,
            // one of 95 gets 95.
            const std::u16string bar(std::max<size_t>(t.size(), 80), u'_');
            return bar + kCrLf + kCrLf + t + kCrLf + bar;
        }
        case 2:
            // The underline has at least 5 marks, so "Log" becomes LOG above five tildes and
            // "Network" gets seven.
            return kCrLf + TextView::Upper(t) + kCrLf + std::u16string(std::max<size_t>(t.size(), 5), u'~');
        case 3:
        case 4:
            return TextView::Upper(t);
        default:
            return t;
    }
}

// Line numbers start at 1 and are not checked, so n has to lie between 1 and LineCount.
std::u16string XDisplay::PlainTextLine(int32_t n) const {
    const size_t i = static_cast<size_t>(n - 1);
    const bool afterTitle = i > 0 ? lines_[i - 1].format.HeadingLevel == 1 : spilledLastWasTitle_;
    return PlainText(lines_[i], afterTitle);
}

CString XDisplay::GetPlainText() const {
    CString text;
    text.SetBufferSize(lines_.size() * 50, true);
    for (int32_t n = 1; n <= LineCount(); ++n) text.AppendLine(PlainTextLine(n));
    return text;
}

// ---- RTF ----

int32_t XDisplay::FindFont(std::u16string_view FontName, int32_t Charset) const {
    // Font numbers start at 1. The answer 1 also stands for a font that is not in the table, so a
    // caller who needs the difference has to compare with the first entry.
    if (FontName.empty()) return 1;
    for (size_t i = 0; i < rtfFonts_.size(); ++i)
        if (rtfFonts_[i].charset == Charset && rtfFonts_[i].name == FontName)
            return static_cast<int32_t>(i + 1);
    return 1;
}

float XDisplay::LineFontSize(int32_t LineNr) const {
    const float size = LineFormat(LineNr).FontSize;
    return size == 0 ? baseSize_ : size;
}

// Builds the control words of a line, or of a style when ForStylesheet is set. With a base of 9, a
// bold level 2 heading of 11 points in font 2 gives \s2\f2\fs22\b, then its colour and \keepn.
// Fonts and colours have to be in their tables before.
std::u16string XDisplay::GetFormatRTF(int32_t LineNr, const RTF& Rtf, bool UseStyles,
                                      bool ForStylesheet) const {
    const ReportLine& f = LineFormat(LineNr);
    const int32_t font = FindFont(f.FontName, f.Charset);
    float s = RoundSize(LineFontSize(LineNr));
    // The body style takes font 1 and the base size, whatever the line that stands as its model
    // looks like.
    const bool bodyStyle = ForStylesheet && f.HeadingLevel == 0;
    std::u16string m;
    if (bodyStyle) {
        m += u"\\f1";
        s = RoundSize(baseSize_);
    } else if (font > 1) {
        m += u"\\f" + TextView::Number(font);
    }
    // RTF counts font sizes in half points, so 9 points are written as 18.
    const std::u16string twice = TextView::Number(static_cast<int64_t>(2 * s));
    if (ForStylesheet)
        m += u"\\sa0\\fs" + twice;
    else if (s != baseSize_)
        m += u"\\fs" + twice;
    if (!bodyStyle) {
        // Bold, italic and colour do not show on an empty line. Leaving them out lets blank lines
        // join a group more often.
        if (!LineText(LineNr).empty()) {
            if (f.Bold) m += u"\\b";
            if (f.Italic) m += u"\\i";
            if (f.Color != 0) m += Rtf.GetColor(f.Color);
        }
        if (f.KeepWithNext) m += u"\\keepn";
    }
    if (UseStyles && f.HeadingLevel > 0) m = u"\\s" + TextView::Number(f.HeadingLevel) + m;
    return m;
}

// Uses the font table and the title and accent colours, so XMessageToRTF calls it only after
// filling both tables.
void XDisplay::AppendRTFPageHeader(RTF& Rtf) const {
    std::u16string pageNumber = RTF::EscapeRTF(StdOutModule::ReportTexts().PageNumber);
    const size_t at = pageNumber.find(u"%1");
    // Put in after escaping, which would have turned the backslash of the page number command into
    // printed text.
    if (at != std::u16string::npos) pageNumber.replace(at, 2, u"\\chpgn");
    // No header on the first page, which starts with the title.
    Rtf.AppendRTF(u"\\titlepg{\\headerf}{\\header\\brdrb\\brdrs\\brdrcf" +
                  TextView::Number(Rtf.GetColorNr(kAccentColor)) + u"\\f" +
                  TextView::Number(FindFont(fonts_[1].name, fonts_[1].charset)) + u"\\fs" +
                  TextView::Number(static_cast<int64_t>(std::nearbyint(2 * baseSize_))) +
                  Rtf.GetColor(kTitleColor) + u"\\b\\i" + RTF::EscapeRTF(u" " + title_) +
                  u"{\\ptablnone\\pindtabqr}" + pageNumber + u"\\par}" + kCrLf + kCrLf);
}

// Works in passes: fonts, then colours and styles, then the tables at the head, then the lines,
// with neighbours of equal format sharing one group. FindFont reads rtfFonts_ throughout, so the
// table is filled first and emptied only at the end.
std::u16string XDisplay::XMessageToRTF(bool UseStyles) {
    RTF rtf;
    const int32_t count = LineCount();
    rtfFonts_.clear();
    rtfFonts_.push_back({fonts_[0].name, fonts_[0].charset, true});
    rtfFonts_.push_back({fonts_[1].name, fonts_[1].charset, true});
    // FindFont answers 1 for the first font and for an unknown one alike. The comparison with
    // entry 0 tells them apart and keeps the first font from being added twice.
    for (int32_t n = 1; n <= count; ++n) {
        const ReportLine& f = LineFormat(n);
        // A full table takes no further font: its lines use font 1.
        if (rtfFonts_.size() < static_cast<size_t>(RTF::kMaxTableEntries) && !f.FontName.empty() &&
            FindFont(f.FontName, f.Charset) == 1 &&
            !(rtfFonts_[0].name == f.FontName && rtfFonts_[0].charset == f.Charset))
            rtfFonts_.push_back({f.FontName, f.Charset, true});
    }

    std::u16string colors;
    std::u16string styles[5];
    bool hasStyle[5] = {false, false, false, false, false};
    for (int32_t n = 1; n <= count; ++n) {
        const ReportLine& f = LineFormat(n);
        // The colour has to be in the table before GetFormatRTF asks for it a few lines below.
        if (f.Color != 0) colors += rtf.AddToColorTbl(f.Color, false);
        const int32_t level = f.HeadingLevel;
        // The first line of each level from 0 to 4 that is not a rule serves as the model for that
        // level's style.
        if (f.Rule || level < 0 || level > 4 || hasStyle[level]) continue;
        hasStyle[level] = true;
        styles[level] = u"{" + GetFormatRTF(n, rtf, true, true) + (level > 0 ? u"\\sbasedon0\\snext0" : u"") +
                        u"\\spriority" + TextView::Number(level) + u" " +
                        (level == 0 ? std::u16string(u"Normal") : u"Heading " + TextView::Number(level)) +
                        u";}";
    }
    // The page header uses these two colours even if no line of the report does.
    colors += rtf.AddToColorTbl(kTitleColor, false);
    colors += rtf.AddToColorTbl(kAccentColor, false);

    rtf.AppendRTF(u"{\\fonttbl" + kCrLf);
    for (size_t i = 0; i < rtfFonts_.size(); ++i)
        rtf.AppendRTF(u"{\\f" + TextView::Number(static_cast<int64_t>(i + 1)) +
                      RTF::FontCommand(TextView::RTrim(rtfFonts_[i].name), rtfFonts_[i].charset) + u"}" +
                      kCrLf);
    rtf.AppendRTF(u"}" + kCrLf);
    // The semicolon at the start leaves colour 0 empty, which RTF takes as the automatic colour,
    // so the report's own colours begin at 1.
    if (!colors.empty()) rtf.AppendRTF(u"{\\colortbl;" + colors + u"}" + kCrLf);
    if (UseStyles) {
        rtf.AppendRTF(u"{\\stylesheet " + kCrLf);
        for (int level = 0; level <= 4; ++level)
            if (hasStyle[level]) rtf.AppendRTF(styles[level] + kCrLf);
        rtf.AppendRTF(u"}" + kCrLf);
    }
    rtf.SetInfo(title_, subtitle_);
    rtf.SetPageSize();
    rtf.AppendRTF(u"\\widowctrl\\widctlpar\\lang1033\\noproof\\fs" +
                  TextView::Number(static_cast<int64_t>(std::nearbyint(2 * baseSize_))) + u"\\sa0" + kCrLf);
    AppendRTFPageHeader(rtf);

    // Each line's words are built once; neighbours compare the stored words.
    std::vector<std::u16string> words(static_cast<size_t>(count));
    // Built with the style words even for output without styles, so lines of different heading
    // levels do not share a group just because they look alike.
    for (int32_t n = 1; n <= count; ++n)
        words[static_cast<size_t>(n - 1)] = GetFormatRTF(n, rtf, true, false);
    const auto sameFormat = [&](int32_t a, int32_t b) {
        if (a < 1 || b > count) return false;
        const ReportLine& fa = LineFormat(a);
        const ReportLine& fb = LineFormat(b);
        return fa.Rule == fb.Rule && words[static_cast<size_t>(a - 1)] == words[static_cast<size_t>(b - 1)];
    };
    bool groupOpen = false;
    for (int32_t n = 1; n <= count; ++n) {
        const ReportLine& f = LineFormat(n);
        if (f.Rule) {
            // A rule is a paragraph of its own with a bottom border. Its space below grows with
            // the font size: 9 points give \sa54.
            rtf.AppendRTF(u"{\\pard\\plain\\brdrb\\brdrs\\brdrcf" +
                          TextView::Number(rtf.GetColorNr(f.Color)) + u"\\sa" +
                          TextView::Number(static_cast<int64_t>(std::nearbyint(6 * LineFontSize(n)))) +
                          u"\\par}" + kCrLf);
            // The line before a rule has a different format, so its group is closed already.
            groupOpen = false;
            continue;
        }
        if (!sameFormat(n - 1, n)) {
            const std::u16string m =
                UseStyles ? words[static_cast<size_t>(n - 1)] : GetFormatRTF(n, rtf, false, false);
            // A line without any control words needs no group, and groupOpen stays false for it.
            if (!m.empty()) {
                rtf.AppendRTF(u"{" + m + kCrLf);
                groupOpen = true;
            }
        }
        rtf.AppendText(LineText(n));
        // The last line of a group ends with \par and the closing brace. Other lines end with a
        // backslash before the line break, which RTF reads as a paragraph end, so the group goes
        // on.
        if (!sameFormat(n, n + 1) && groupOpen) {
            rtf.AppendRTF(u"\\par}" + kCrLf);
            groupOpen = false;
        } else {
            rtf.AppendRTF(u"\\" + kCrLf);
        }
    }
    rtf.AppendRTF(u"}");
    rtfFonts_.clear();
    return rtf.GetRTFCode().Value();
}

}  // namespace codrovan
