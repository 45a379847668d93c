/*
 * Builds a PDF 1.3 document object by object and writes it through a PDFStreamWriter. BeginDoc,
 * NewPage, EndPage and EndDoc drive it: while a page is open, stream_ is a memory stream for its
 * content and fileStream_ holds the document, and EndPageContent swaps them back. Page contents
 * take the object numbers from 1 up; EndDoc then adds the shared objects and page dictionaries,
 * and ends with the offset table built from objectOffsets_. Setters keep colours and line styles
 * as ready operator text, which the Select methods put in drawBuffer_ when it differs from what
 * the page last got.
 */
#include "PDFWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "devices/paper/pdf/PDFResources.h"
#include "devices/paper/typesetting/RTLizer.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

constexpr double kMaxPageSize = 14400;  // the largest page side PDF 1.3 viewers accept, in points
// Clearing the last width written leaves a value that no held width equals, so the first stroke
// of a page writes its width even when it is 0.
constexpr int64_t kNoWidth = std::numeric_limits<int64_t>::min();

std::u16string Ascii16(std::string_view ascii) {
    // Each byte becomes one UTF-16 unit of the same value, which is right for 7-bit text such as
    // the digits and family names passed here.
    return std::u16string(ascii.begin(), ascii.end());
}

void Line(std::string& buffer, std::string_view text) {
    buffer.append(text);
    buffer.append("\r\n");
}

std::string Ref(int64_t n) {
    // An indirect reference: object 12 is written "12 0 R". The generation number is 0, as in the
    // object heads and the offset table.
    return std::to_string(n) + " 0 R";
}

// VB's RGB(): each component is clamped to 0..255.
int32_t RGBNumber(const std::array<int, 3>& rgb) {
    // Red ends up in the lowest byte: {255, 128, 0} gives 255 + 256 * 128 = 33023, the layout that
    // ColorToRGB takes apart.
    auto c = [](int v) { return std::clamp(v, 0, 255); };
    return c(rgb[0]) + 256 * c(rgb[1]) + 65536 * c(rgb[2]);
}

VBError TypeMismatch(const char* source) {
    return VBError(13, source, "Type mismatch");
}

}  // namespace

PDFWriter::PDFWriter() : stream_(std::make_unique<PDFStreamWriter>()) {
    // A4, 210 x 297 mm.
    pageWidths_.push_back(595.275590551181);
    pageHeights_.push_back(841.889763779527);
    producer_ = u"Codrovan PDF writer";
    lastWidth_ = kNoWidth;
    // The order matters. RegisterStandardFonts matches each font with a width table by name, so
    // the metrics must be loaded first, and SetBuiltinFont looks its face up among the registered
    // fonts.
    LoadStandardMetrics();
    RegisterStandardFonts();
    LoadGlyphNames();
    SetBuiltinFont(0, 10, 0);
}

PDFWriter::~PDFWriter() = default;

void PDFWriter::Message(const std::u16string& text, const std::u16string& title) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, title);
}

// ---- Document properties ----

void PDFWriter::SetViewerPreferences(int32_t pViewerPref) {
    viewerPreferences_ = pViewerPref;
    hasViewerPreferences_ = true;
}

void PDFWriter::SetWatermark(std::u16string_view sWatermark) {
    watermark_ = sWatermark;
    hasWatermark_ = true;
}

void PDFWriter::SetZoomMode(double pZoomMode) {
    // Fractions are floored, so 99.9 becomes 99. The range is tested on the double because
    // converting a value outside int32_t would be undefined.
    double z = std::floor(pZoomMode);
    if (!std::isfinite(z) || z < std::numeric_limits<int32_t>::min() ||
        z > std::numeric_limits<int32_t>::max()) {
        throw VBError(6, "PDFWriter.ZoomMode", "Overflow");
    }
    zoomMode_ = static_cast<int32_t>(z);
}

void PDFWriter::SetZoomMode(std::u16string_view pZoomMode) {
    std::string text = ToUtf8(pZoomMode);
    size_t start = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    std::string trimmed = start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
    char* stop = nullptr;
    double value = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &stop);
    // The whole trimmed text has to be consumed, so "100%" is refused while "1e2" counts as 100.
    // strtod would also take hexadecimal numbers, "inf" and "nan"; the letter test rules those
    // out.
    bool numeric = !trimmed.empty() && stop == trimmed.c_str() + trimmed.size() && std::isfinite(value) &&
                   trimmed.find_first_of("xXpPnN") == std::string::npos;
    if (!numeric) {
        Message(u"Incorrect Zoom Mode : " + std::u16string(pZoomMode) +
                    u".\r\nFocus will be set to full-page zoom",
                u"Zoom Mode");
        zoomMode_ = 0;
        return;
    }
    SetZoomMode(value);
}

void PDFWriter::SetLayoutMode(int32_t pLayoutMode) {
    // 3 is accepted too; WriteCatalog then writes no /PageLayout entry.
    if (pLayoutMode >= 0 && pLayoutMode <= 3) {
        layoutMode_ = pLayoutMode;
        return;
    }
    Message(u"Layout incorrect : " + Ascii16(std::to_string(pLayoutMode)) +
                u".\r\nLayout will be set to simple single page.",
            u"Layout Mode");
    layoutMode_ = 0;
}

void PDFWriter::SetUnit(int32_t newUnit) {
    switch (newUnit) {
        case 0:
            scaleFactor_ = 1;
            return;
        case 1:
            // A point is 1/72 inch and an inch is 25.4 mm, so 10 mm come to about 28.35 points.
            // DrawLine multiplies its x values by this factor.
            scaleFactor_ = 72.0 / 25.4;
            return;
        case 2:
            scaleFactor_ = 72.0 / 2.54;
            return;
        default:
            Message(u"Incorrect Unit of Measure : " + Ascii16(std::to_string(newUnit)) +
                        u".\r\nUsing centimeter ",
                    u"Error in measurement unit");
            scaleFactor_ = 72.0 / 2.54;
    }
}

void PDFWriter::SetPageWidth(double inPageWidth) {
    // pageSizeSlot_ counts from 1 and moves on in EndPage, so a change here leaves ended pages
    // alone. The value is taken in points, without scaleFactor_, because it goes into the
    // /MediaBox as it is.
    pageWidths_[pageSizeSlot_ - 1] = std::min(inPageWidth, kMaxPageSize);
}

void PDFWriter::SetPageHeight(double inPageHeight) {
    pageHeights_[pageSizeSlot_ - 1] = std::min(inPageHeight, kMaxPageSize);
}

namespace {
int32_t WholeMargin(double v) {
    // Halves go to the even neighbour under the default rounding mode: a margin of 2.5 is kept as
    // 2, one of 3.5 as 4.
    return static_cast<int32_t>(std::nearbyint(v));
}
}  // namespace

void PDFWriter::SetLeftMargin(double v) {
    leftMargin_ = WholeMargin(v);
}
void PDFWriter::SetRightMargin(double v) {
    rightMargin_ = WholeMargin(v);
}
void PDFWriter::SetTopMargin(double v) {
    topMargin_ = WholeMargin(v);
}
void PDFWriter::SetBottomMargin(double v) {
    bottomMargin_ = WholeMargin(v);
}

void PDFWriter::SetMargins(int32_t& inLeft, int32_t& inTop, int32_t& inRight, int32_t& inBottom) {
    // -1 asks for the opposite margin: the right copies the left and the bottom the top. The
    // parameters are references, so the caller sees the values that were filled in.
    if (inRight == -1) inRight = inLeft;
    if (inBottom == -1) inBottom = inTop;
    leftMargin_ = inLeft;
    topMargin_ = inTop;
    rightMargin_ = inRight;
    bottomMargin_ = inBottom;
}

// ---- Life cycle ----

bool PDFWriter::Init(std::u16string_view filename) {
    filename_ = filename;
    stream_ = std::make_unique<PDFStreamWriter>();
    try {
        // An exception from Create is handed to PassOver and answered with false, like a refused
        // path.
        return stream_->Create(filename);
    } catch (...) {
        InternalError::PassOver("PDFWriter.Init");
        return false;
    }
}

void PDFWriter::BeginDoc() {
    pageNumber_ = 1;
    // Numbering restarts at 0 and the header is not an object, so the first page's content gets
    // number 1. WritePageObject relies on content object n belonging to page n.
    objectCount_ = 0;
    objectOffsets_.clear();
    pageObjects_.clear();
    pageLinks_.clear();
    objectBuffer_.clear();
    // The header has to be written before BeginPageContent, which records where object 1 starts
    // and puts the file stream aside.
    WriteHeader();
    BeginPageContent();
}

void PDFWriter::NewPage() {
    currentX_ = leftMargin_;
    currentY_ = topMargin_;
    // After a dropped page there is no open content to end, since EndPage has already made the
    // file stream current again. Otherwise the page before is still in memory, and EndPageContent
    // writes it now.
    if (lastPageDeleted_) {
        // The dropped page's number and object number are given again. The flag is cleared here
        // too: left set, EndDoc would take back the page that reused the number, with its content.
        --objectCount_;
        lastPageDeleted_ = false;
    } else {
        ++pageNumber_;
        EndPageContent();
    }
    BeginPageContent();
}

void PDFWriter::EndPage(bool deleteIfEmpty) {
    // Ending a page does not write it: the content stays in memory until NewPage or EndDoc calls
    // EndPageContent. An empty page is abandoned instead, by putting the file stream in place of
    // its memory stream.
    if (IsEmptyPage() && deleteIfEmpty) {
        objectBuffer_.clear();
        lastPageDeleted_ = true;
        if (fileStream_) stream_ = std::move(fileStream_);
        return;
    }
    lastPageDeleted_ = false;
    // The next slot is opened now, so a size set between two pages applies to the coming one. A
    // new slot starts at 0 and then copies its predecessor: after an A4 page the next one is A4 as
    // well unless a setter changes it.
    ++pageSizeSlot_;
    pageWidths_.resize(pageSizeSlot_, 0);
    pageHeights_.resize(pageSizeSlot_, 0);
    if (pageWidths_[pageSizeSlot_ - 1] == 0) {
        pageWidths_[pageSizeSlot_ - 1] = pageWidths_[pageSizeSlot_ - 2];
        pageHeights_[pageSizeSlot_ - 1] = pageHeights_[pageSizeSlot_ - 2];
    }
    DrawWatermark();
}

bool PDFWriter::IsEmptyPage() const {
    // Content can sit in three places: the memory stream, objectBuffer_ and drawBuffer_. The first
    // two are compared with the length noted by BeginPageContent. A Select method that writes a
    // colour or line style fills drawBuffer_, so that alone makes a page count as used.
    return stream_->Length() + static_cast<int64_t>(objectBuffer_.size()) == pageStartLength_ &&
           drawBuffer_.empty();
}

bool PDFWriter::EndDoc() {
    if (lastPageDeleted_) {
        if (pageNumber_ == 1) {
            // The file always has one page.
            NewPage();
            EndPage(false);
            EndPageContent();
        } else {
            // The dropped page still holds a page number and an object number, and both are given
            // back. With three pages of which the third was dropped, the page count becomes 2 and
            // the next object gets number 3, whose old offset is then overwritten.
            --objectCount_;
            --pageNumber_;
        }
    } else {
        DrawWatermark();
        EndPageContent();
    }
    // The order follows the references. The resources need the object numbers of the fonts, the
    // page dictionaries need those of the page tree and the resources, and the catalog names the
    // first page and the outline root. The offset table has to come after the last object.
    WriteFontObjects();
    WritePagesObject();
    WriteResources();
    for (int32_t page = 1; page <= pageNumber_; ++page) WritePageObject(page);
    WriteOutlines();
    WriteInfo();
    WriteCatalog();
    WriteXrefAndTrailer();
    stream_->WriteLine(u"%%EOF");
    // CloseStream has already reported a failure, and the viewer is then not started. It also
    // gives false for a document without a file name, as that has no file to close.
    if (!stream_->CloseStream()) return false;
    if (view_) {
        // Trouble opening the file is shown but does not change the result, since the document is
        // already in place.
        int err = TheHost().TheLauncher().OpenDocument(ToUtf8(filename_));
        if (err != 0) {
            TheHost().Prompts().MsgBox(u"Error #" + Ascii16(std::to_string(VBError::NumberFromErrno(err))) +
                                           u" opening " + filename_,
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
        }
    }
    return true;
}

// ---- File structure ----

void PDFWriter::WriteHeader() {
    // The second line is a PDF comment with four bytes above 127, by which tools recognise the
    // file as binary. WriteBytes passes them on unchanged, without a code page conversion.
    stream_->WriteBytes(std::string_view("%PDF-1.3\r\n%\xB5\xB5\xB5\xB5\r\n", 17));
}

void PDFWriter::RecordObjectOffset() {
    // Call this after the object's number is taken and before its first byte is written, since it
    // notes the current length. For a file that length is 1-based, and WriteXrefAndTrailer takes
    // the 1 off. A number given out again overwrites its earlier offset.
    if (objectCount_ == 0) return;
    if (objectOffsets_.size() < static_cast<size_t>(objectCount_)) objectOffsets_.resize(objectCount_, 0);
    objectOffsets_[objectCount_ - 1] = stream_->Length();
}

void PDFWriter::ClearWrittenState() {
    // Each content stream in a PDF starts from the default graphics state, so nothing selected on
    // the page before still holds. Forgetting the last operators makes the Select methods write
    // them again.
    lastStrokeOp_.clear();
    lastFillOp_.clear();
    lastStyleOp_.clear();
    lastWidth_ = kNoWidth;
    lastFontResource_ = 0;
    lastFontSize_ = 0;
}

void PDFWriter::BeginPageContent() {
    // Number and offset are taken while stream_ is still the file; after the swap below, Length
    // would measure the empty page buffer.
    ++objectCount_;
    RecordObjectOffset();
    objectBuffer_.clear();
    drawBuffer_.clear();
    ClearWrittenState();
    fileStream_ = std::move(stream_);
    stream_ = std::make_unique<PDFStreamWriter>();
    pageStartLength_ = stream_->Length() + static_cast<int64_t>(objectBuffer_.size());
}

void PDFWriter::EndPageContent() {
    // drawBuffer_ follows objectBuffer_, so its marks are painted over those of objectBuffer_.
    // Both have to be in the stream before its length is taken.
    stream_->WriteBytes(objectBuffer_);
    stream_->WriteBytes(drawBuffer_);
    objectBuffer_.clear();
    drawBuffer_.clear();
    int64_t length = stream_->Length() - pageStartLength_;
    std::vector<uint8_t> bytes;
    int64_t count = stream_->GetBytes(bytes);
    std::string head;
    // The head uses the current objectCount_, so no other object may take a number between
    // BeginPageContent and this point. With the whole page in memory, /Length can be written in
    // front of the data.
    Line(head, std::to_string(objectCount_) + " 0 obj");
    Line(head, "<</Length " + std::to_string(length) + ">>");
    Line(head, "stream");
    fileStream_->WriteBytes(head);
    if (count > 0)
        fileStream_->WriteBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), count));
    stream_ = std::move(fileStream_);
    stream_->WriteBytes("endstream\r\nendobj\r\n\r\n");
}

void PDFWriter::WriteObjectLines(std::string& text) {
    // Expects objectCount_ to be the number of the object in text already. The text is emptied
    // afterwards, so WritePagesObject can borrow objectBuffer_ and leave nothing behind in it.
    RecordObjectOffset();
    text.append("\r\n");
    stream_->WriteBytes(text);
    text.clear();
}

void PDFWriter::WritePagesObject() {
    pagesObject_ = ++objectCount_;
    std::string& t = objectBuffer_;
    t.clear();
    Line(t, std::to_string(pagesObject_) + " 0 obj");
    Line(t, "<< /Type /Pages");
    // PageObjectNumber has to agree with the numbers that WritePageObject takes later. An extra
    // object written between the two would make the /Kids entries point at something else.
    Line(t, "/Kids [");
    // The page objects follow the Resources dictionary: their numbers are known in advance.
    for (int32_t i = 1; i <= pageNumber_; ++i) Line(t, Ref(PageObjectNumber(i)));
    Line(t, "]");
    Line(t, "/Count " + std::to_string(pageNumber_));
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

void PDFWriter::WriteResources() {
    // The pattern object comes first because the dictionary refers to it, and because image i is
    // expected at resourcesObject_ + i: with the dictionary at 12, two images must become 13 and
    // 14. WriteImageObject therefore has to take exactly one number per call.
    WritePatternObject();
    resourcesObject_ = ++objectCount_;
    std::string t;
    Line(t, std::to_string(resourcesObject_) + " 0 obj");
    Line(t, "<< /ProcSet [ /PDF /Text /ImageC]");
    if (!images_.empty()) {
        Line(t, "/XObject << ");
        for (int32_t i = 1; i <= ImageCount(); ++i)
            Line(t, ResourceName("I", i) + " " + Ref(resourcesObject_ + i));
        Line(t, ">>");
    }
    // A font needs both the used mark and an object number to be listed; if none has them, the
    // /Font dictionary is left out as a whole.
    bool anyFont = std::any_of(fontResources_.begin(), fontResources_.end(),
                               [](const PDFFontResource& r) { return r.Used && r.ObjectNumber != 0; });
    if (anyFont) {
        Line(t, "/Font << ");
        for (int32_t i = 1; i <= FontResourceCount(); ++i) {
            const PDFFontResource& r = fontResources_[i - 1];
            // A used face that got no font object (neither TrueType nor outline) is left out: a
            // reference to it would make the file invalid.
            if (r.Used && r.ObjectNumber != 0)
                Line(t, ResourceName("F", i) + " " + Ref(r.ObjectNumber) + " ");
        }
        Line(t, ">>");
    }
    if (patternObject_ != 0) Line(t, "/Pattern " + Ref(patternObject_) + " ");
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
    for (int32_t i = 1; i <= ImageCount(); ++i) WriteImageObject(i);
}

void PDFWriter::WritePageObject(int32_t page) {
    ++objectCount_;
    // The number of each page's dictionary is kept for later references; WriteCatalog uses the
    // first one for the opening view.
    if (pageObjects_.size() < static_cast<size_t>(page)) pageObjects_.resize(page, 0);
    pageObjects_[page - 1] = objectCount_;
    // A page uses the size slot that was current when it ended; a slot past the last ended page
    // (the last page without EndPage) still holds the size in force.
    size_t slot = std::min<size_t>(page, pageWidths_.size()) - 1;
    std::string t;
    Line(t, std::to_string(objectCount_) + " 0 obj");
    Line(t, "<< /Type/Page");
    Line(t, "/Parent " + Ref(pagesObject_));
    Line(t, "/MediaBox [0 0 " + FormatNumber(pageWidths_[slot], 1) + " " +
                FormatNumber(pageHeights_[slot], 1) + "]");
    Line(t, "/Resources " + Ref(resourcesObject_));
    if (static_cast<size_t>(page) <= pageLinks_.size() && !pageLinks_[page - 1].empty())
        Line(t, AnnotationLine(page));
    // The page number doubles as an object number here: the contents were written first, one
    // object per page, starting at 1.
    Line(t, "/Contents " + Ref(page));
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

void PDFWriter::WriteInfo() {
    infoObject_ = ++objectCount_;
    // This object does not go through WriteObjectLines, so its offset is recorded here, before any
    // of its bytes reach the stream.
    RecordObjectOffset();
    std::string t;
    Line(t, std::to_string(infoObject_) + " 0 obj");
    Line(t, "<<");
    const std::pair<const char*, const std::u16string*> entries[] = {
        {"/Title (", &title_},       {"/Author (", &author_},   {"/Subject (", &subject_},
        {"/Keywords (", &keywords_}, {"/Creator (", &creator_}, {"/Producer (", &producer_}};
    for (const auto& [key, value] : entries) {
        // An empty property is left out altogether. Otherwise the key brings the opening
        // parenthesis and the closing one is added after the text, so TextStringBody must return a
        // body that cannot end the string early.
        if (value->empty()) continue;
        t += key;
        t += TextStringBody(*value);
        Line(t, ")");
    }
    // One reading of the clock serves both dates, so they cannot differ.
    DateTimeParts now = ReportClock::Now();
    std::string d =
        PdfDate(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second, DateFunc::GetUTCOffset(now));
    Line(t, "/CreationDate (D:" + d + ")");
    Line(t, "/ModDate (D:" + d + ")");
    Line(t, ">>");
    Line(t, "endobj");
    t += "\r\n";
    stream_->WriteBytes(t);
}

void PDFWriter::WriteCatalog() {
    catalogObject_ = ++objectCount_;
    std::string t;
    Line(t, std::to_string(catalogObject_) + " 0 obj");
    Line(t, "<</Type/Catalog");
    Line(t, "/Pages " + Ref(pagesObject_));
    if (!pageLabelNums_.empty()) Line(t, "/PageLabels <</Nums [" + pageLabelNums_ + "] >>");
    int64_t first = pageObjects_.empty() ? 0 : pageObjects_[0];
    // Modes 0, 1 and 2 are fixed views: whole page, page width and full size. Other values are
    // percentages, so 150 is written as the factor 1.5.
    switch (zoomMode_) {
        case 0:
            Line(t, "/OpenAction [0 /Fit]");
            break;
        case 1:
            Line(t, "/OpenAction [" + Ref(first) + " /FitH null]");
            break;
        case 2:
            Line(t, "/OpenAction [" + Ref(first) + " /XYZ null null 1]");
            break;
        default:
            Line(t, "/OpenAction [" + Ref(first) + " /XYZ null null " + FormatNumber(zoomMode_ / 100.0, 3) +
                        "]");
    }
    switch (layoutMode_) {
        case 0:
            Line(t, "/PageLayout /SinglePage");
            break;
        case 1:
            Line(t, "/PageLayout /OneColumn");
            break;
        case 2:
            Line(t, "/PageLayout /TwoColumnLeft");
            break;
        default:
            break;
    }
    if (useThumbs_) Line(t, "/PageMode /UseThumbs");
    if (useOutlines_) {
        // Without bookmarks there is no outline root: object 0 then.
        Line(t, "/Outlines " + Ref(outlineRoot_));
        Line(t, "/PageMode /UseOutlines");
    }
    if (hasViewerPreferences_) {
        Line(t, "/ViewerPreferences<<");
        // Each decimal digit of the value is a switch: 26 writes /HideMenubar and
        // /DisplayDocTitle. Neither the order of the digits nor a repeated one makes a difference.
        std::string digits = std::to_string(viewerPreferences_);
        const std::pair<char, const char*> prefs[] = {
            {'2', "/HideMenubar true"},     {'1', "/HideToolbar true"},  {'3', "/HideWindowUI true"},
            {'6', "/DisplayDocTitle true"}, {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
        for (const auto& [digit, line] : prefs) {
            if (digits.find(digit) != std::string::npos) Line(t, line);
        }
        Line(t, ">>");
    }
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

void PDFWriter::WriteXrefAndTrailer() {
    // Object 0, the head of the free list, counts too, hence the 1. The table's own position is
    // taken before its first byte is written and, like the offsets, made 0-based.
    int64_t size = objectCount_ + 1;
    int64_t xref = stream_->Length() - 1;
    std::string t;
    t.reserve(static_cast<size_t>(size) * 20 + 200);
    Line(t, "xref");
    Line(t, "0 " + std::to_string(size));
    Line(t, "0000000000 65535 f");
    for (int64_t n = 1; n < size; ++n) {
        int64_t offset = n <= static_cast<int64_t>(objectOffsets_.size()) ? objectOffsets_[n - 1] : 1;
        // Each entry must be exactly 20 bytes, because readers compute its place: ten digits, a
        // space, five digits, a space, the letter and CR LF. In a file, object 1 starts right
        // after the 17 header bytes; Length gave 18, so 0000000017 is written.
        Line(t, PadOffset(std::to_string(offset - 1)) + " 00000 n");
    }
    Line(t, "trailer");
    Line(t, "<< /Size " + std::to_string(size));
    Line(t, "/Root " + Ref(catalogObject_));
    if (infoObject_ != 0) Line(t, "/Info " + Ref(infoObject_));
    Line(t, ">>");
    Line(t, "startxref");
    Line(t, std::to_string(xref));
    stream_->WriteBytes(t);
}

// ---- Formatting ----

std::string PDFWriter::FormatNumber(double value, int decimals) {
    // PDF numbers allow no exponent, NaN or infinity, so values are written in fixed-point form
    // and those that are not finite become 0.
    if (!std::isfinite(value)) return "0";
    if (decimals <= 0) {
        double r = std::nearbyint(value);
        return r == 0 ? "0" : std::to_string(static_cast<int64_t>(r));
    }
    decimals = std::min(decimals, 9);
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The value is scaled to an integer and rounded once: 595.2756 with one decimal becomes 5953
    // and then 595.3. The test for 0 below keeps a tiny negative value from coming out with a
    // minus sign.
    double scaled = std::nearbyint(value * static_cast<double>(scale));
    if (std::fabs(scaled) >= 9e18) return std::to_string(static_cast<int64_t>(std::nearbyint(value)));
    int64_t r = static_cast<int64_t>(scaled);
    if (r == 0) return "0";
    uint64_t a = static_cast<uint64_t>(r < 0 ? -r : r);
    std::string whole = std::to_string(a / scale);
    std::string frac = std::to_string(a % scale);
    // Leading zeros of the fraction are lost in the integer and put back here. 1.05 with three
    // decimals is 1050, which leaves the fraction 50; it is padded to 050 and then cut to 05.
    frac.insert(0, decimals - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = r < 0 ? "-" : "";
    // A zero before the point is left out when a fraction follows: 0.25 gives .25 and -0.5 gives
    // -.5.
    if (whole != "0" || frac.empty()) out += whole;
    if (!frac.empty()) out += "." + frac;
    return out;
}

std::string PDFWriter::ResourceName(std::string_view prefix, int64_t n) {
    std::string digits;
    if (n < 0) {
        digits = std::to_string(n);
    } else if (n == 0) {
        digits = "0";
    } else {
        static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        // Base 36, built from the lowest digit forward: 10 gives a, 35 gives z and 36 gives 10, so
        // font 36 is /F10. Operators in a page must use the same name as the resource dictionary.
        for (; n > 0; n /= 36) digits.insert(digits.begin(), kDigits[n % 36]);
    }
    return "/" + std::string(prefix) + digits;
}

std::string PDFWriter::PadOffset(std::string_view text) {
    std::string out(text);
    if (out.size() < 10) out.insert(0, 10 - out.size(), '0');
    return out;
}

std::string PDFWriter::PdfDate(int year, int month, int day, int hour, int minute, int second,
                               int utcOffsetMinutes) {
    char buffer[64];
    // The sign is written from the offset itself and the digits from its absolute value: -330
    // minutes gives -05'30'. Without abs, both the hours and the minutes would bring a minus sign
    // of their own.
    int offset = std::abs(utcOffsetMinutes);
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d%c%02d'%02d'", year, month, day, hour,
                  minute, second, utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return buffer;
}

// ---- Text strings and names ----

std::string PDFWriter::Unicode2PDFDocEncoding(std::u16string_view unicodeText, bool& failed) {
    static const char16_t kAccents[] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
    static const char16_t kHigh[] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
                                     0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
                                     0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
                                     0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E};
    std::string out;
    out.reserve(unicodeText.size());
    for (char16_t c : unicodeText) {
        // The value stays -1 until a rule matches. The two tables map by position: U+2014 is entry
        // 4 of kHigh, counted from 0, and becomes 128 + 4 = 132.
        int byte = -1;
        if (c == 9 || c == 10 || c == 13 || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xAC) ||
            (c >= 0xAE && c <= 0xFF)) {
            byte = c;
        } else if (c == 0xA0) {
            // Byte 160 is the euro sign in this encoding, so a no-break space has to become a
            // plain one.
            byte = 32;
        } else if (c == 0xAD) {
            byte = 45;
        } else if (c == 0x20AC) {
            byte = 160;
        } else {
            for (int i = 0; i < 8 && byte < 0; ++i)
                if (kAccents[i] == c) byte = 24 + i;
            for (int i = 0; i < 31 && byte < 0; ++i)
                if (kHigh[i] == c) byte = 128 + i;
        }
        // failed is set here but never cleared, so the caller has to start it at false. The
        // question mark keeps the output at one byte per UTF-16 unit.
        if (byte < 0) {
            byte = '?';
            failed = true;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

std::string PDFWriter::TextStringBody(std::u16string_view text) {
    if (text.empty()) return {};
    bool failed = false;
    std::string bytes = Unicode2PDFDocEncoding(text, failed);
    if (!failed) {
        EscapeUnbalancedParens(bytes);
        return bytes;
    }
    // One character outside PDFDocEncoding switches the whole string to UTF-16, high byte first,
    // behind the mark FE FF. There a parenthesis byte may be half of a character, so pairs mean
    // nothing and EscapeStringBytes escapes each one.
    std::string wide = "\xFE\xFF";
    for (char16_t c : text) {
        wide.push_back(static_cast<char>(c >> 8));
        wide.push_back(static_cast<char>(c & 0xFF));
    }
    EscapeStringBytes(wide);
    return wide;
}

void PDFWriter::EscapeUnbalancedParens(std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    // closersAfter[i]: the ")" bytes after position i, so each "(" is judged without a rescan.
    std::vector<int64_t> closersAfter(bytes.size() + 1, 0);
    for (size_t i = bytes.size(); i-- > 0;) closersAfter[i] = closersAfter[i + 1] + (bytes[i] == ')' ? 1 : 0);
    int64_t open = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char b = bytes[i];
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '(') {
            // An opening parenthesis stays plain if enough closers follow for it and for those
            // already open. In "((a)" the first sees one closer and needs one; the second sees one
            // but needs two, so the result is "(\(a)".
            if (closersAfter[i + 1] >= open + 1) {
                ++open;
                out += '(';
            } else {
                out += "\\(";
            }
        } else if (b == ')') {
            // A closer with nothing open would end the PDF string early, so it gets a backslash.
            if (open > 0) {
                --open;
                out += ')';
            } else {
                out += "\\)";
            }
        } else {
            out += b;
        }
    }
    bytes = std::move(out);
}

void PDFWriter::EscapeStringBytes(std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char b : bytes) {
        if (b == '(' || b == ')' || b == '\\') out += '\\';
        out += b;
    }
    bytes = std::move(out);
}

std::string PDFWriter::OctalEscape(uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\%03o", byte);
    return buffer;
}

std::string PDFWriter::EscapeContentString(std::string bytes) {
    // Parentheses and backslashes go first: run afterwards, this step would double the backslashes
    // of the escapes added below.
    EscapeUnbalancedParens(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        if (b >= 32) {
            out += static_cast<char>(b);
        } else if (b == 9) {
            out += "\\t";
        } else if (b == 12) {
            out += "\\f";
        } else if (b == 13) {
            out += "\\r";
        } else if (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '7') {
            // A digit after a short escape would be read as part of it.
            out += OctalEscape(b);
        } else {
            char buffer[8];
            // With no octal digit behind it the shortest form will do: a line feed becomes \12.
            // Before the digit 5 it takes the branch above and gives \012, followed by the 5 as
            // itself.
            std::snprintf(buffer, sizeof buffer, "\\%o", b);
            out += buffer;
        }
    }
    return out;
}

std::string PDFWriter::EscapeName(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        // Digits are not in the plain set, and neither is the space: "A 1" becomes A#20#31.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'+' || c == u',' || c == u'-' ||
            c == u'_') {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "#%02X", static_cast<unsigned>(c & 0xFF));
            out += buffer;
        }
    }
    return out;
}

// ---- Standard fonts ----

void PDFWriter::ResourceMissing(int32_t number) {
    // Only a developer can mend a program built without its resources; users get the writer
    // without them (every width 600, glyph names by code).
    if (!EXE_IDE::IsInIDE()) return;
    TheHost().Prompts().MsgBox(u"Cannot load PDF font resource: PDF " + Ascii16(std::to_string(number)),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                               std::u16string(ProgramInfo::kTitle));
}

void PDFWriter::LoadStandardMetrics() {
    // Slot 0 stays an empty table, as the records fill slots 1 to 14. Without the resource all
    // fifteen stay empty, and AddFontResource finds no table by name.
    widthTables_.assign(15, PDFWidthTable{});
    std::string_view bytes = PDFResources::Load(1);
    if (bytes.empty()) {
        ResourceMissing(1);
        return;
    }
    size_t position = 0;
    // position is passed by reference, so each record starts where the one before it ended.
    for (int i = 1; i <= 14; ++i) ReadMetricsRecord(bytes, position, widthTables_[i]);
}

void PDFWriter::ReadMetricsRecord(std::string_view bytes, size_t& position, PDFWidthTable& table) {
    auto u16 = [&](size_t at) {
        // The cast to uint8_t keeps bytes from 128 up from being sign-extended. The low byte comes
        // first: 0x58 0x02 reads as 0x0258, which is 600.
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                           << 8);
    };
    // The 34 bytes are the name and the count. Testing the size first keeps bytes.size() - 34 from
    // wrapping around. A rest that is too short moves position to the end, so the following
    // records are skipped as well.
    if (bytes.size() < 34 || position > bytes.size() - 34) {
        position = bytes.size();
        return;
    }
    std::string name(bytes.substr(position, 32));
    // For a name of nothing but blanks, find_last_not_of gives npos, and npos + 1 is 0, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    size_t count = u16(position + 32);
    position += 34;
    // The count in the data is limited to the pairs of four bytes that are really there, so the
    // loop cannot read past the end.
    count = std::min(count, (bytes.size() - position) / 4);
    table.Name = name;
    table.DefaultWidth = 600;
    // There is one entry for every 16-bit code, so an index of that type is always in range. Codes
    // the record does not list keep 600.
    table.Widths.assign(65536, 600);
    bool hasNoBreakSpace = false;
    for (size_t i = 0; i < count; ++i, position += 4) {
        uint16_t code = u16(position);
        table.Widths[code] = u16(position + 2);
        hasNoBreakSpace = hasNoBreakSpace || code == 160;
    }
    // The metrics list no no-break space; it is as wide as the space.
    if (!hasNoBreakSpace && name != "Symbol" && name != "ZapfDingbats") table.Widths[160] = table.Widths[32];
}

bool PDFWriter::LoadGlyphNames() {
    // Both tables get their full size before the resource is asked for, so they can be indexed
    // without it; GetGlyphName then makes its names from the code.
    glyphNames_.assign(65536, std::string());
    hasGlyphName_.assign(65536, false);
    std::string_view text = PDFResources::Load(2);
    if (text.empty()) {
        ResourceMissing(2);
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // At the last line end may be the size of the text, so start goes past it and the loop
        // stops.
        start = end + 2;
        size_t semicolon = line.find(';');
        // A name of several code points ("XXXX XXXX"), a blank line and the closing NUL are skipped.
        if (semicolon == std::string_view::npos || line.find(';', semicolon + 1) != std::string_view::npos)
            continue;
        std::string_view hex = line.substr(semicolon + 1);
        if (hex.size() != 4) continue;
        unsigned code = 0;
        bool valid = true;
        for (char c : hex) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
            if (digit < 0) valid = false;
            code = code * 16 + static_cast<unsigned>(std::max(digit, 0));
        }
        if (!valid) continue;
        // Exactly four hex digits were read, so code cannot exceed 65535, the last index of the
        // table.
        std::string& stored = glyphNames_[code];
        // The shortest name of a code point wins; among equally long ones the first.
        if (stored.empty() || stored.size() > semicolon) stored = std::string(line.substr(0, semicolon));
    }
    // The flags are filled through GetGlyphName, so they are also true for codes whose name is
    // made from the number. Surrogates without an entry stay false.
    for (unsigned code = 0; code < 65536; ++code)
        hasGlyphName_[code] = !GetGlyphName(static_cast<char16_t>(code)).empty();
    return true;
}

void PDFWriter::RegisterStandardFonts() {
    struct Row {
        const char16_t* face;
        const char* baseFont;
        bool bold, italic;
    };
    static const Row kRows[] = {
        {u"Courier New", "Courier", false, false},
        {u"Courier New", "Courier-Bold", true, false},
        {u"Courier New", "Courier-BoldOblique", true, true},
        {u"Courier New", "Courier-Oblique", false, true},
        {u"Arial", "Helvetica", false, false},
        {u"Arial", "Helvetica-Bold", true, false},
        {u"Arial", "Helvetica-BoldOblique", true, true},
        {u"Arial", "Helvetica-Oblique", false, true},
        {u"Times New Roman", "Times-Roman", false, false},
        {u"Times New Roman", "Times-Bold", true, false},
        {u"Times New Roman", "Times-BoldItalic", true, true},
        {u"Times New Roman", "Times-Italic", false, true},
        {u"Symbol", "Symbol", false, false},
        {u"ZapfDingbats", "ZapfDingbats", false, false},
    };
    for (const Row& row : kRows) AddFontResource(row.face, row.baseFont, row.bold, row.italic, true, 0);
}

void PDFWriter::AddFontResource(std::u16string_view faceName, std::string_view baseFont, bool bold,
                                bool italic, bool isStandard, int32_t block) {
    PDFFontResource r;
    r.FaceName = faceName;
    r.BaseFont = baseFont;
    r.Bold = bold;
    r.Italic = italic;
    r.IsStandard = isStandard;
    r.Block = block;
    for (int32_t i = 1; i <= 14 && i < static_cast<int32_t>(widthTables_.size()); ++i) {
        // The PDF name of the font picks its widths, which is why the metrics must be loaded
        // before. With no match WidthTable keeps its initial value.
        if (widthTables_[i].Name == baseFont) {
            r.WidthTable = i;
            break;
        }
    }
    // The resource has to be in the list first, because MetricsFontData finds it by its 1-based
    // number. r has been moved from by then, so the line metrics are stored through back().
    fontResources_.push_back(std::move(r));
    std::unique_ptr<FontData> metrics = MetricsFontData(FontResourceCount());
    SetLineMetrics(fontResources_.back(), *metrics);
}

std::unique_ptr<FontData> PDFWriter::MetricsFontData(int32_t resource) const {
    const PDFFontResource& r = fontResources_[resource - 1];
    auto font = std::make_unique<FontData>();
    font->SetFont2(r.FaceName, 1000, r.Bold, r.Italic, false, false, 1);
    return font;
}

void PDFWriter::SetLineMetrics(PDFFontResource& resource, const FontData& font) {
    OutlineMetrics metrics;
    // A font without outline metrics leaves the resource's line sizes and positions as they were.
    if (!font.GetOutlineMetrics(metrics)) return;
    resource.StrikeoutSize = metrics.StrikeoutSize;
    resource.StrikeoutPosition = metrics.StrikeoutPosition;
    resource.UnderscoreSize = metrics.UnderscoreSize;
    resource.UnderscorePosition = metrics.UnderscorePosition;
}

void PDFWriter::SetStyleFlags(int32_t style) {
    fontStyle_ = style;
    // style is a set of bits: 1 italic, 2 bold, 4 underline, 8 strikeout. So 3 is bold italic and
    // 6 is bold underlined.
    bold_ = (style & 2) != 0;
    italic_ = (style & 1) != 0;
    strikeOut_ = (style & 8) != 0;
    underline_ = (style & 4) != 0;
}

std::unique_ptr<FontData> PDFWriter::NewFontData(std::u16string_view faceName, int32_t style, double size,
                                                 int32_t charSet) const {
    auto font = std::make_unique<FontData>();
    font->SetFont2(faceName, size, (style & 2) != 0, (style & 1) != 0, false, false, charSet);
    return font;
}

void PDFWriter::SetBuiltinFont(int32_t builtinFont, double fontSize, int32_t style) {
    // A number outside 0 to 4 falls back to Helvetica, the first family, which also keeps the
    // array index valid.
    if (builtinFont < 0 || builtinFont > 4) builtinFont = 0;
    fontKind_ = builtinFont;
    static const char* const kFamilies[] = {"Helvetica", "Courier", "Times", "Symbol", "ZapfDingbats"};
    std::string family = kFamilies[builtinFont];
    SetStyleFlags(style);
    // Times differs from the pattern of Helvetica and Courier: its plain face has a suffix and its
    // slanted one is called Italic. Style 3 gives Times-BoldItalic but Helvetica-BoldOblique.
    if (family == "Times") {
        baseFontName_ =
            italic_ ? (bold_ ? "Times-BoldItalic" : "Times-Italic") : (bold_ ? "Times-Bold" : "Times-Roman");
    } else {
        baseFontName_ = family + (italic_ ? (bold_ ? "-BoldOblique" : "-Oblique") : (bold_ ? "-Bold" : ""));
    }
    // Fixed-point with four decimals, as the size is kept.
    fontSize_ = fontSize <= 0 ? 10 : std::nearbyint(fontSize * 10000) / 10000;
    int32_t resource = FindFontResource(baseFontName_, 0);
    // Symbol and ZapfDingbats have no styled variants: their plain face measures them.
    std::u16string face = resource > 0 ? fontResources_[resource - 1].FaceName : Ascii16(family);
    // The font is made at ten times the size and its height divided by ten, so textHeightBase_ is
    // in the same scale as fontSize_.
    measureFont_ = NewFontData(face, style, fontSize_ * 10, 0);
    textHeightBase_ = measureFont_->Height() / 10.0;
    faceName_ = measureFont_->Name();
}

std::string PDFWriter::GetGlyphName(char16_t code) const {
    // The test for an empty table allows a call before the names are loaded. Without a stored
    // name, a surrogate gets none, being half of a character, while U+E000 gives uniE000.
    if (!glyphNames_.empty() && !glyphNames_[code].empty()) return glyphNames_[code];
    if (code >= 0xD800 && code <= 0xDFFF) return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "uni%04X", static_cast<unsigned>(code));
    return buffer;
}

// ---- Colours ----

std::string PDFWriter::ColorComponentText(int c) {
    if (c == 255) return "1";
    if (c == 0) return "0";
    // Components run from 0 to 255 here and from 0 to 1 in PDF: 128 becomes .502.
    return FormatNumber(c / 255.0, 3);
}

std::string PDFWriter::ColorOperator(const std::array<int, 3>& rgb, int kind) {
    if (kind < 0 || kind > 2) return {};
    // Upper-case operators set the stroke colour and lower-case ones the fill colour; kinds 0 and
    // 1 both fill. Equal components take the shorter grey form: {128, 128, 128} gives ".502 g",
    // while {255, 0, 0} gives "1 0 0 rg".
    bool stroke = kind == 2;
    if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255) return stroke ? "1 G" : "1 g";
    if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) return ColorComponentText(rgb[0]) + (stroke ? " G" : " g");
    return ColorComponentText(rgb[0]) + " " + ColorComponentText(rgb[1]) + " " + ColorComponentText(rgb[2]) +
           (stroke ? " RG" : " rg");
}

std::array<int, 3> PDFWriter::ColorToRGB(double color) {
    double n = std::floor(color);
    // Three bytes are all a colour can hold, so a larger number, a negative one or NaN raises
    // Overflow before the conversion to an integer.
    if (!std::isfinite(n) || n < 0 || n > 0xFFFFFF) throw VBError(6, "PDFWriter.ColorToRGB", "Overflow");
    auto v = static_cast<int64_t>(n);
    int blue = static_cast<int>(v / 65536);
    // Red is the lowest byte: 33023 gives blue 0, green 33023 / 256 = 128 and red 255.
    int green = static_cast<int>((v - blue * 65536) / 256);
    return {static_cast<int>(v & 0xFF), green, blue};
}

std::array<int, 3> PDFWriter::ParseHTMLColor(std::u16string_view text) {
    // The zeros guarantee six characters, and reading the last six skips the leading #. With fewer
    // digits the # falls among them: "#FFF" leaves "00#FFF" and raises Type mismatch.
    std::u16string padded = u"000000" + std::u16string(text);
    std::u16string last = padded.substr(padded.size() - 6);
    auto hex = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    };
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        int hi = hex(last[2 * i]), lo = hex(last[2 * i + 1]);
        if (hi < 0 || lo < 0) throw TypeMismatch("PDFWriter.ParseHTMLColor");
        rgb[i] = hi * 16 + lo;
    }
    return rgb;
}

void PDFWriter::SetColor(ColorTarget target, const std::array<int, 3>& rgb) {
    int32_t number = RGBNumber(rgb);
    switch (target) {
        case ColorTarget::Text:
            if (number == textColor_) return;
            textColor_ = number;
            textColorOp_ = ColorOperator(rgb, 0);
            break;
        case ColorTarget::Draw:
            // A plain fill colour takes the place of a gradient. Unlike the text colour there is
            // no early return, so this happens even when the colour is the one already set.
            gradientOn_ = false;
            drawColor_ = number;
            drawColorOp_ = ColorOperator(rgb, 1);
            break;
        case ColorTarget::Line:
            lineColor_ = number;
            lineColorOp_ = ColorOperator(rgb, 2);
            break;
    }
}

void PDFWriter::SetColorText(ColorTarget target, std::u16string_view text) {
    // Text without a leading # is reported and replaced by black, whereas bad digits after a #
    // throw from ParseHTMLColor and leave the colour unchanged.
    if (text.empty() || text.front() != u'#') {
        const char16_t* lead = target == ColorTarget::Text   ? u"Invalid HTML color set "
                               : target == ColorTarget::Line ? u"Invalid line color set "
                                                             : u"Invalid Draw Color set ";
        TheHost().Prompts().MsgBox(lead + std::u16string(text) + u".", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbCritical, u"");
        SetColor(target, {0, 0, 0});
        return;
    }
    SetColor(target, ParseHTMLColor(text));
}

void PDFWriter::SetTextColor(double gColor) {
    SetColor(ColorTarget::Text, ColorToRGB(gColor));
}
void PDFWriter::SetTextColor(std::u16string_view gColor) {
    SetColorText(ColorTarget::Text, gColor);
}
void PDFWriter::SetTextColor(const std::array<int, 3>& gColor) {
    SetColor(ColorTarget::Text, gColor);
}
void PDFWriter::SetLineColor(double gColor) {
    SetColor(ColorTarget::Line, ColorToRGB(gColor));
}
void PDFWriter::SetLineColor(std::u16string_view gColor) {
    SetColorText(ColorTarget::Line, gColor);
}
void PDFWriter::SetLineColor(const std::array<int, 3>& gColor) {
    SetColor(ColorTarget::Line, gColor);
}
void PDFWriter::SetDrawColor(double gColor) {
    SetColor(ColorTarget::Draw, ColorToRGB(gColor));
}
void PDFWriter::SetDrawColor(std::u16string_view gColor) {
    SetColorText(ColorTarget::Draw, gColor);
}
void PDFWriter::SetDrawColor(const std::array<int, 3>& gColor) {
    SetColor(ColorTarget::Draw, gColor);
}

// ---- Line styles and lines ----

std::string PDFWriter::LineStyleOperators(int32_t style) const {
    // Dash lengths are in the user's unit and floored to whole points; at scale factor 1, style 1
    // gives "[16 8] 0 d".
    auto f = [this](double d) { return std::to_string(static_cast<int64_t>(std::floor(d * scaleFactor_))); };
    std::string dash;
    switch (style) {
        case 1:
            dash = "[" + f(16) + " " + f(8) + "] 0 d";
            break;
        case 2:
            // A dash of length 0 with round caps draws a dot as wide as the line. The gap grows
            // with the line: width 2 at scale factor 1 gives "[0 6] 0 d".
            dash = "[0 " + FormatNumber(3 * lineWidth_ * scaleFactor_, 1) + "] 0 d";
            break;
        case 3:
            dash = "[" + f(8) + " " + f(7) + " " + f(2) + " " + f(7) + "] 0 d";
            break;
        case 4:
            dash = "[" + f(8) + " " + f(4) + " " + f(2) + " " + f(4) + " " + f(2) + " " + f(4) + "] 0 d";
            break;
        default:
            dash = "[] 0 d";
            break;
    }
    // Dashes and dots always get round caps; only solid lines take the chosen cap.
    return dash + (style == 0 ? " " + std::to_string(lineCapStyle_) + " J" : " 1 J");
}

void PDFWriter::SetLineStyle(int32_t pLineStyle) {
    lineStyle_ = pLineStyle;
    lineStyleOp_ = LineStyleOperators(lineStyle_);
}

void PDFWriter::SetLineCapStyle(int32_t cap) {
    lineCapStyle_ = cap;
    // The cap is part of the style text, so that text has to be rebuilt with the style unchanged.
    lineStyleOp_ = LineStyleOperators(lineStyle_);
}

void PDFWriter::SelectLineColor() {
    // Lines of one colour in a row share a single operator. Code that writes a stroke colour by
    // another way has to update lastStrokeOp_ too, or a needed change would be skipped here.
    if (lineColorOp_ == lastStrokeOp_) return;
    Line(drawBuffer_, lineColorOp_);
    lastStrokeOp_ = lineColorOp_;
}

void PDFWriter::SelectDrawColor() {
    if (drawColorOp_ == lastFillOp_) return;
    Line(drawBuffer_, drawColorOp_);
    lastFillOp_ = drawColorOp_;
}

void PDFWriter::SelectLineStyle() {
    if (lineStyleOp_ == lastStyleOp_) return;
    Line(drawBuffer_, lineStyleOp_);
    lastStyleOp_ = lineStyleOp_;
}

void PDFWriter::SelectLineWidth() {
    double v = scaleFactor_ * lineWidth_;
    // Widths below 1 point get more decimals, so that about three digits remain: 0.0567 has a
    // log10 near -1.25, floored to -2, so n is 4. Zero and negative widths must not reach log10
    // and take one decimal, as do widths from 1 up.
    int n = (v <= 0 || v >= 1) ? 1 : 2 - static_cast<int>(std::floor(std::log10(v)));
    n = std::min(n, 9);
    double p = std::pow(10.0, n);
    double w = std::nearbyint(v * p) / p;
    // The width is kept as a whole number of ten-thousandths, so the comparison is exact: 1.417 is
    // rounded to 1.4, held as 14000 and written as "1.4 w".
    auto held = static_cast<int64_t>(std::nearbyint(w * 10000));
    if (held == lastWidth_) return;
    Line(drawBuffer_, FormatNumber(static_cast<double>(held) / 10000, n) + " w");
    lastWidth_ = held;
}

void PDFWriter::DrawLine(double x1, double y1, double x2, double y2) {
    // PDF does not allow these settings between the start of a path and its stroke, so all three
    // come before the "m" operator.
    SelectLineStyle();
    SelectLineColor();
    SelectLineWidth();
    Line(drawBuffer_, FormatNumber(x1 * scaleFactor_, 1) + " " + FormatNumber(PdfY(y1), 1) + " m");
    Line(drawBuffer_, FormatNumber(x2 * scaleFactor_, 1) + " " + FormatNumber(PdfY(y2), 1) + " l");
    Line(drawBuffer_, "S");
    // The current position becomes the larger x and the larger y of the two ends, which need not
    // be an end of the line: from (10, 50) to (30, 20) it is (30, 50).
    currentX_ = std::max(x1, x2);
    currentY_ = std::max(y1, y2);
}

}  // namespace codrovan
