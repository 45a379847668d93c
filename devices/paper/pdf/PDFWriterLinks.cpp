// Links, anchors, bookmarks (the document outline) and page labels of the PDF writer.
#include <algorithm>
#include <cmath>

#include "PDFWriter.h"
#include "platform/CaseFold.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

constexpr int kWinAnsi = 1252;

void Line(std::string& buffer, std::string_view text) {
    buffer.append(text);
    buffer.append("\r\n");
}

std::string Ref(int64_t n) {
    return std::to_string(n) + " 0 R";
}

std::string AnsiBytes(std::u16string_view text) {
    if (text.empty()) return {};
    std::vector<uint8_t> bytes = WideChar::StringToBytes(kWinAnsi, text);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::u16string PDFWriter::EscapeText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\\' || c == u'\u2216') {
            out += u"\\\\";
        } else if (c == u'(' || c == u')') {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

void PDFWriter::LinkUnderlineMetrics(double& position, double& thickness) const {
    int32_t r = 0;
    for (int32_t i = 1; i <= FontResourceCount(); ++i) {
        if (fontResources_[i - 1].BaseFont == baseFontName_ && fontResources_[i - 1].Block == 0) {
            r = i;
            break;
        }
    }
    position = r > 0 ? fontResources_[r - 1].UnderscorePosition / 1000.0 : 0;
    thickness = r > 0 ? fontSize_ * std::abs(fontResources_[r - 1].UnderscoreSize) / 1000.0 : 0;
    if (thickness == 0) thickness = fontSize_ / 20;
    if (position == 0) position = 0.1;
}

void PDFWriter::Link(double x, double y, std::u16string_view linkText, std::u16string_view target) {
    bool savedUnderline = underline_;
    underline_ = true;
    // Widths and heights of the area are in points: the page printer draws in points.
    double w = 0, h = 0, areaY = y;
    if (linkOnImage_) {
        // Over the image just placed, whose bottom edge is at y.
        SetTextColor(std::array<int, 3>{0, 0, 255});
        w = std::nearbyint(lastImageWidth_);
        h = std::nearbyint(lastImageHeight_);
        areaY = y - h;
    } else if (linkAreaKind_ == "ELLIPSE" || linkAreaKind_ == "RECTANGLE") {
        // Over a shape just drawn: the area of its link caption; only the position moves.
        w = linkAreaKind_ == "ELLIPSE" ? std::floor(TextWidth(linkAreaText_)) : linkAreaWidth_;
        h = std::trunc(fontSize_);
        TextOut(u"", x, y);
    } else {
        w = std::nearbyint(TextWidth(linkText));
        h = -std::nearbyint(fontSize_);
        TextOutEx(linkText, x, y);
        double position = 0, thickness = 0;
        LinkUnderlineMetrics(position, thickness);
        areaY = y - TextHeight() * position + thickness / 2;
    }
    // The font's own underline setting stays for the text that follows.
    underline_ = savedUnderline;
    linkOnImage_ = false;
    linkAreaKind_.clear();
    AddLinkRecord(x, areaY, w, h, target.empty() ? linkText : target);
}

void PDFWriter::AddAreaLink(std::u16string_view target, std::string_view kind, double x, double y) {
    linkAreaKind_ = kind;
    linkOnImage_ = kind == "IMAGE";
    if (!target.empty()) Link(x, y, target, u"");
    linkOnImage_ = false;
    linkAreaText_.clear();
    linkAreaKind_.clear();
}

void PDFWriter::AddLinkRecord(double x, double y, double w, double h, std::u16string_view target) {
    if (pageNumber_ < 1) return;
    if (pageLinks_.size() < static_cast<size_t>(pageNumber_)) pageLinks_.resize(pageNumber_);
    const double k = scaleFactor_;
    pageLinks_[pageNumber_ - 1].push_back(
        LinkRecord{(leftMargin_ + x) * k, PageHeight() - y * k, w * k, h * k, std::u16string(target)});
}

void PDFWriter::AddAnchor(std::u16string_view anchorName, double y) {
    // Two chapters can anchor one name: the first anchor of a name is kept, later ones are
    // ignored instead of ending the document with a duplicate-key error.
    anchors_.try_emplace(CaseFold::LowerText(anchorName), Anchor{pageNumber_ - 1, FormatNumber(y, 1)});
}

std::string PDFWriter::AnnotationLine(int32_t page) const {
    std::string t = "/Annots [";
    if (page < 1 || static_cast<size_t>(page) > pageLinks_.size()) return t + "]";
    auto pageRef = [this](int32_t index) {
        // An anchor of a page that was given up at the end of the document points at the last page.
        int32_t p = std::clamp(index + 1, 1, std::max(pageNumber_, 1));
        return Ref(PageObjectNumber(p));
    };
    bool any = false;
    for (const LinkRecord& r : pageLinks_[page - 1]) {
        if (r.Target.empty()) continue;
        any = true;
        t += "<</Type/Annot/Subtype/Link/Rect [" + FormatNumber(r.Left, 1) + " " + FormatNumber(r.Top, 1) +
             " " + FormatNumber(r.Left + r.Width, 1) + " " + FormatNumber(r.Top - r.Height, 1) +
             "] /Border [0 0 0] ";
        if (r.Target.front() == u'#') {
            // The anchor is looked up by its name as given; escaping is only for writing.
            auto found = anchors_.find(CaseFold::LowerText(std::u16string_view(r.Target).substr(1)));
            if (found != anchors_.end()) {
                t += "/Dest [" + pageRef(found->second.PageIndex) + " /XYZ null " + found->second.YText +
                     " 0]>>";
            } else {
                t += "/Dest [" + pageRef(0) + " /XYZ null 0 0] >>";
            }
        } else {
            t += "/A <</S /URI /URI (" + AnsiBytes(EscapeText(r.Target)) + ")>>>>";
        }
        t += "\r\n";
    }
    if (any) t.resize(t.size() - 2);
    return t + "]";
}

void PDFWriter::SetBookmark(std::u16string_view title, int32_t iLevel, double y) {
    if (y == -1) y = currentY_;
    Bookmark b;
    b.Title = title;
    b.Level = iLevel;
    b.Y = y;
    b.Page = pageNumber_;
    bookmarks_.push_back(std::move(b));
    useOutlines_ = true;
}

void PDFWriter::SetPageLabels(int32_t style, std::u16string_view prefix, int32_t firstNum) {
    std::string stylePart;
    switch (style) {
        case 1:
            stylePart = "/S /R";
            break;
        case 2:
            stylePart = "/S /r";
            break;
        case 3:
            stylePart = "/S /A";
            break;
        case 4:
            stylePart = "/S /a";
            break;
        case 5:
            break;
        default:
            stylePart = "/S /D";
            break;
    }
    std::string prefixPart = prefix.empty() ? std::string() : "/P (" + AnsiBytes(EscapeText(prefix)) + ")";
    std::string startPart = firstNum == 1 ? std::string() : "/St " + std::to_string(firstNum);
    pageLabelNums_ += "\r\n" + std::to_string(pageNumber_ - 1) + " <<" + stylePart + " " + prefixPart + " " +
                      startPart + ">>";
}

void PDFWriter::WriteOutlines() {
    if (bookmarks_.empty()) return;
    const auto count = static_cast<int32_t>(bookmarks_.size());
    // The tree: each entry hangs under the last entry one level up (or under the previous entry's
    // level when it goes deeper by more than one) and follows the last child of that parent.
    // Taking the parent's last child as the previous sibling also links an entry at a level that
    // was skipped earlier (levels 0, 2, 1), where no entry of its own level precedes it.
    std::vector<int32_t> lastAtLevel;
    int32_t previousLevel = 0, lastTop = -1;
    for (int32_t i = 0; i < count; ++i) {
        Bookmark& b = bookmarks_[i];
        b.Parent = b.First = b.Last = b.Next = b.Prev = -1;
        int32_t level = std::max(b.Level, 0);
        if (level == 0 || lastAtLevel.empty()) {
            level = 0;
            b.Parent = count;
            if (lastTop >= 0) {
                bookmarks_[lastTop].Next = i;
                b.Prev = lastTop;
            }
            lastTop = i;
        } else {
            // The nearest level above with an entry: the previous entry's level when this one goes
            // deeper by more than one, and past levels that were skipped.
            int32_t parentLevel = std::min(level - 1, previousLevel);
            parentLevel = std::min(parentLevel, static_cast<int32_t>(lastAtLevel.size()) - 1);
            while (parentLevel > 0 && lastAtLevel[parentLevel] < 0) --parentLevel;
            int32_t parent = lastAtLevel[parentLevel];
            Bookmark& p = bookmarks_[parent];
            b.Parent = parent;
            if (p.Last >= 0) {
                bookmarks_[p.Last].Next = i;
                b.Prev = p.Last;
            } else {
                p.First = i;
            }
            p.Last = i;
        }
        lastAtLevel.resize(level + 1, -1);
        lastAtLevel[level] = i;
        previousLevel = level;
    }
    const int64_t base = objectCount_ + 1;
    for (int32_t i = 0; i < count; ++i) {
        const Bookmark& b = bookmarks_[i];
        ++objectCount_;
        std::string t;
        Line(t, std::to_string(objectCount_) + " 0 obj");
        Line(t, "<</Title (" + TextStringBody(b.Title) + ")");
        Line(t, "/Parent " + Ref(base + b.Parent));
        if (b.Prev >= 0) Line(t, "/Prev " + Ref(base + b.Prev));
        if (b.Next >= 0) Line(t, "/Next " + Ref(base + b.Next));
        if (b.First >= 0) Line(t, "/First " + Ref(base + b.First));
        if (b.Last >= 0) Line(t, "/Last " + Ref(base + b.Last));
        int32_t page = std::clamp(b.Page, 1, std::max(pageNumber_, 1));
        size_t slot = std::min<size_t>(page, pageHeights_.size()) - 1;
        Line(t, "/Dest [" + Ref(PageObjectNumber(page)) + " /XYZ 0 " +
                    FormatNumber(pageHeights_[slot] - b.Y * scaleFactor_, 1) + " null]");
        Line(t, "/Count 0>>");
        Line(t, "endobj");
        WriteObjectLines(t);
    }
    outlineRoot_ = ++objectCount_;
    std::string t;
    Line(t, std::to_string(outlineRoot_) + " 0 obj");
    Line(t, "<</Type /Outlines /First " + Ref(base));
    Line(t, "/Last " + Ref(base + lastTop) + ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

}  // namespace codrovan
