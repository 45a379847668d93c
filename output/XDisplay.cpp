#include "output/XDisplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "common/Filename.h"
#include "common/Symbols.h"
#include "common/TextView.h"
#include "output/ReportMessages.h"
#include "output/ReportScreen.h"
#include "output/StdOutModule.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

const std::u16string kCrLf = u"\r\n";
const std::u16string kDefaultFixedFont = u"Courier New";
const std::u16string kDefaultProportionalFont = u"Arial";

// Sizes are whole points, halves going to the even number.
float RoundSize(float size) {
    return static_cast<float>(std::nearbyint(size));
}

}  // namespace

XDisplay::XDisplay() {
    SetFonts(u"", 0, u"", 0);
}

// ---- The document ----

void XDisplay::ResetDocument(bool KillOld) {
    if (endAction_ == XDisplayEndAction::Show && KillOld) {
        if (ReportScreen* screen = ReportScreen::Current()) screen->CloseReportWindow();
    }
    lines_.clear();
    lines_.shrink_to_fit();
    lines_.reserve(1000);
    spill_ = HugeString();
    spilledLines_ = 0;
    spilledLastWasTitle_ = false;
    saveFailed_ = false;
    SetHeadingStyle(0);
    size_ = baseSize_;
    color_ = 0;
}

bool XDisplay::AddLine(std::u16string_view Text) {
    if (endAction_ == XDisplayEndAction::SaveText && lines_.size() >= kSpillBlock) SpillLines();
    try {
        // Grow in large steps: a report of tens of thousands of lines costs few reallocations.
        if (lines_.size() == lines_.capacity()) lines_.reserve(lines_.size() + 1 + 2000);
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
    if (size_ == baseSize_) size_ = 0;
    return true;
}

void XDisplay::SpillLines() {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const bool afterTitle = i > 0 ? lines_[i - 1].format.HeadingLevel == 1 : spilledLastWasTitle_;
        spill_.AppendLine(PlainText(lines_[i], afterTitle));
    }
    spilledLastWasTitle_ = !lines_.empty() && lines_.back().format.HeadingLevel == 1;
    spilledLines_ += static_cast<int64_t>(lines_.size());
    lines_.clear();
}

void XDisplay::AddRule() {
    if (AddLine(u"")) lines_.back().format.Rule = true;
}

void XDisplay::SetColor(std::optional<int32_t> Color) {
    color_ = Color ? *Color : kDefaultColor;
}

void XDisplay::SetSize(float Size) {
    size_ = RoundSize(Size);
}

void XDisplay::SelectFont(int index) {
    currentFont_ = index;
    fontName_ = fonts_[index].name;
    charset_ = fonts_[index].charset;
}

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
            if (!lines_.empty() || spilledLines_ > 0) AddLine(u"");
            break;
        case 3:
            SetSize(b + 1);
            SelectFont(1);
            bold_ = true;
            SetColor(kAccentColor);
            break;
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
    TextSurface* surface = nullptr;
    if (ReportScreen* screen = ReportScreen::Current()) surface = screen->MeasuringSurface();
    for (FontEntry& font : fonts_)
        font.boldKeepsWidth = BoldKeepsWidth(surface, font.name, baseSize_, false, font.charset);
    SelectFont(0);
}

bool XDisplay::BoldKeepsWidth(TextSurface* Surface, std::u16string_view FontName, float Size, bool Italic,
                              int32_t Charset) {
    if (!Surface || !Surface->SelectFont(FontName, Size, false, Italic, Charset)) return true;
    if (Surface->IsVariablePitch()) return true;
    const std::u16string_view sample = u"abcdefghijklmnopqrstuvwxyz ";
    const double regular = std::nearbyint(Surface->TextWidth(sample));
    if (!Surface->SelectFont(FontName, Size, true, Italic, Charset)) return true;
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
    title_ = std::u16string(Title);
    subtitle_ = std::u16string(Dazavaz);
}

void XDisplay::Heading(int32_t HeadingType, std::u16string_view Text) {
    SetHeadingStyle(HeadingType);
    if (AddLine(Text)) lines_.back().format.HeadingLevel = HeadingType;
    if (HeadingType == 1) {
        keepWithNext_ = false;
        SetColor(kAccentColor);
        size_ = 0;
        AddRule();
        SetColor(std::nullopt);
    } else {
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
    tableRowNumber_ = 1;
}

void XDisplay::TableEnd() {
    tableRowNumber_ = 0;
}

void XDisplay::TablePrint(bool IsHeader, const ColumnText& ColumnText) {
    bool madeBold = false;
    if (IsHeader) {
        SetColor(kAccentColor);
        // Bold only where it keeps the columns lined up.
        if (fonts_[currentFont_].boldKeepsWidth) {
            bold_ = true;
            madeBold = true;
        }
    }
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

void XDisplay::SetEndAction(XDisplayEndAction EA, std::u16string_view Filename) {
    if (EA == XDisplayEndAction::SaveRTF)
        throw VBError(17, "XDisplay.SetEndAction", "RTF output is not available in this version.");
    endAction_ = EA;
    endFile_ = std::u16string(Filename);
}

void XDisplay::EndFile() {
    if (endAction_ != XDisplayEndAction::SaveText) return;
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

bool XDisplay::SaveText(std::u16string& error) {
    const std::u16string path = Filename::GetAbsolutePath(u"", endFile_);
    // The earlier report of that name goes to the Trash, so it can be restored.
    if (endFile_.empty() || !Filename::RecycleFile(path)) {
        error = endFile_.empty() ? u"No file name." : u"The existing file could not be moved to the Trash.";
        return false;
    }
    const std::string native = Filename::ToNativePath(path);
    const int fd =
        native.empty() ? -1 : ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = FromUtf8(std::strerror(native.empty() ? ENOENT : errno));
        return false;
    }
    // ANSI when the whole text fits the code page, else UTF-8 with its byte-order mark.
    const bool unicode = spill_.NeedsUnicode();
    bool ok = !unicode || ::write(fd, "\xEF\xBB\xBF", 3) == 3;
    ok = ok && spill_.SaveEncoding(fd, unicode ? CodePage::kUtf8 : CodePage::kAnsi);
    const int writeError = errno;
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
    ReportScreen* screen = ReportScreen::Current();
    if (!screen)
        throw VBError(51, "XDisplay.DisplayDoc", "Internal error: no report window to show the report in");
    screen->ShowReport(shared_from_this());
}

void XDisplay::CopyClip() {
    try {
        const std::u16string text = GetPlainText().Value();
        Clipboard::Current().SetItems({{"text/plain;charset=utf-8", ToUtf8(text)}});
    } catch (...) {
        // Copying never interrupts the user.
        InternalError::LogCurrent("XDisplay.CopyClip");
    }
}

// ---- Plain text ----

std::u16string XDisplay::PlainText(const Line& line, bool afterTitle) {
    const ReportLine& f = line.format;
    if (f.Rule) return afterTitle ? u"" : std::u16string(80, u'_');
    const std::u16string& t = line.text;
    switch (f.HeadingLevel) {
        case 1: {
            const std::u16string bar(std::max<size_t>(t.size(), 80), u'_');
            return bar + kCrLf + kCrLf + t + kCrLf + bar;
        }
        case 2:
            return kCrLf + TextView::Upper(t) + kCrLf + std::u16string(std::max<size_t>(t.size(), 5), u'~');
        case 3:
        case 4:
            return TextView::Upper(t);
        default:
            return t;
    }
}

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

}  // namespace codrovan
