// The form or class description at the top of a classic file. It lies before line 1 of the code
// part: its lines are read from the header line on and are not counted. On return ReadPos points
// at the line after the description's last "End".
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "phase1/classic/Phase1Original.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CaseFold.h"
#include "platform/ClassesRoot.h"
#include "platform/Host.h"
#include "platform/UserYield.h"
#include "readers/projects/FRX.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// Every line of every form description is compared with some of these names: as views of known
// length they are not measured unit by unit at each comparison.
using namespace std::string_view_literals;

// A description line without its indentation (spaces only, as LTrim takes off): nested controls
// indent their lines deeply, which is passed over many units at a time.
std::u16string_view Unindented(std::u16string_view line) {
    line.remove_prefix(std::min(UnitSearch::SkipUnit(line, 0, u' '), line.size()));
    return line;
}

bool IsWord(std::u16string_view line, std::u16string_view word) {
    return TextView::EqualsNoCase(TextView::Trim(line), word);
}

// The leading number of a value as the language's Val reads it; false when it cannot be read
// (the field then keeps its value).
bool NumberOf(std::u16string_view value, double& number) {
    const std::optional<double> read = VBBuiltins::ValOrNothing(value);
    if (!read || !std::isfinite(*read)) return false;
    number = *read;
    return true;
}

bool BoolOf(std::u16string_view value, bool& flag) {
    double number = 0;
    if (!NumberOf(value, number)) return false;
    flag = number != 0;
    return true;
}

template <typename Int>
bool IntOf(std::u16string_view value, Int& target, double low, double high) {
    double number = 0;
    if (!NumberOf(value, number)) return false;
    number = std::nearbyint(number);
    if (number < low || number > high) return false;
    target = static_cast<Int>(number);
    return true;
}

bool Int32Of(std::u16string_view value, int32_t& target) {
    return IntOf(value, target, -2147483648.0, 2147483647.0);
}

bool SingleOf(std::u16string_view value, float& target) {
    double number = 0;
    if (!NumberOf(value, number) || std::fabs(number) > 3.4e38) return false;
    target = static_cast<float>(number);
    return true;
}

// A quoted property value as VB writes it: the quotes around it go, and a quote inside it, written
// doubled as in a string literal ("""ZMOTD""" for the caption "ZMOTD"), is one quote again.
std::u16string Unquoted(std::u16string_view value) {
    const bool quoted = !value.empty() && value.front() == u'"';
    if (quoted) value.remove_prefix(1);
    if (!value.empty() && value.back() == u'"') value.remove_suffix(1);
    std::u16string text;
    text.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        text += value[i];
        if (quoted && value[i] == u'"' && i + 1 < value.size() && value[i + 1] == u'"') ++i;
    }
    return text;
}

// A reference into a binary property file: [$]"file":hhhh (VB3 also [$]file:hhhh), with four or
// more hexadecimal digits and nothing after them.
bool MatchBinaryReference(std::u16string_view value, bool vb3, std::u16string& fileName, uint32_t& offset) {
    if (!value.empty() && value.front() == u'$') value.remove_prefix(1);
    const size_t colon = value.rfind(u':');
    if (colon == std::u16string_view::npos) return false;
    const std::u16string_view digits = value.substr(colon + 1);
    if (digits.size() < 4) return false;
    uint64_t number = 0;
    for (char16_t c : digits) {
        const int digit = TextView::HexDigitValue(c);
        if (digit < 0) return false;
        number = ((number << 4) | static_cast<uint64_t>(digit)) & 0xFFFFFFFFu;
    }
    std::u16string_view name = value.substr(0, colon);
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') {
        name = name.substr(1, name.size() - 2);
    } else if (!vb3) {
        return false;
    }
    if (name.empty() || name.find(u'"') != std::u16string_view::npos) return false;
    fileName = std::u16string(name);
    offset = static_cast<uint32_t>(number);
    return true;
}

// A Text value that names a binary property file ("file":hhhh, also with the leading "$" of a
// long text): the control's Text keeps its value.
bool IsBinaryTextReference(std::u16string_view value) {
    if (!value.empty() && value.front() == u'$') value.remove_prefix(1);
    return VBBuiltins::Like(value, u"\"*\":????");
}

// The class of a control named by class identifier: its ProgID where the classes root knows it.
std::u16string ClassOfClassId(std::u16string_view classId) {
    const std::optional<std::u16string> progId = ClassesRoot::Instance().GetValue(
        u"CLSID\\" + std::u16string(classId) + u"\\VersionIndependentProgID", u"");
    if (progId && !progId->empty()) return *progId;
    if (TextView::Lower(classId) == u"{c62a69f0-16dc-11ce-9e98-00aa00574a4f}") return u"UserForm";
    return {};
}

// What one property line of a form description is read into: the newest control (for a form's own
// properties, the form's control) and its file.
struct DesignerLine {
    CtrlRecord& c;
    FileRecord& file;
    std::u16string_view value;
    int32_t depth;
};

// A designer property: the name its line begins with and what the value sets.
struct DesignerProperty {
    std::u16string_view name;
    void (*read)(const DesignerLine&);
};

bool ClassIs(const CtrlRecord& c, std::u16string_view lower) {
    return TextView::EqualsNoCase(c.ClassName, lower);
}

// One end of a Line: its box field and its coordinate.
template <float CtrlRecord::*Box, float CtrlRecord::*End>
void ReadLineEnd(const DesignerLine& d) {
    if (ClassIs(d.c, u"line"sv) && SingleOf(d.value, d.c.*Box)) d.c.*End = d.c.*Box;
}

// The properties of every control, the form's included. A name that begins another (interval,
// index) comes after it in its letter's rows, as the first row a line begins with is the one read.
constexpr DesignerProperty kControlProperties[] = {
    {u"helpcontextid"sv, [](const DesignerLine& d) { Int32Of(d.value, d.c.HelpContextID); }},
    {u"height"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Height); }},
    {u"visible"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.Visible); }},
    {u"enabled"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.Enabled); }},
    {u"checked"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.Checked); }},
    {u"caption"sv, [](const DesignerLine& d) { d.c.Caption = Unquoted(d.value); }},
    {u"cancel"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.Cancel); }},
    {u"windowlist"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.WindowList); }},
    {u"width"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Width); }},
    {u"shortcut"sv, [](const DesignerLine& d) { d.c.Shortcut = d.value; }},
    {u"shape"sv,
     [](const DesignerLine& d) {
         int32_t shape = 0;
         if (ClassIs(d.c, u"shape"sv) && Int32Of(d.value, shape)) d.c.ExtraValue = shape;
     }},
    {u"scalemode"sv,
     [](const DesignerLine& d) {
         int32_t mode = 0;
         if (d.depth == 1 && Int32Of(d.value, mode)) d.c.ExtraValue = mode;
     }},
    {u"tabindex"sv,
     [](const DesignerLine& d) {
         double number = 0;
         if (NumberOf(d.value, number) && std::fabs(number) < 32767)
             d.c.TabIndex = static_cast<int32_t>(std::trunc(number)) + 1;
     }},
    {u"top"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Top); }},
    {u"text"sv,
     [](const DesignerLine& d) {
         if (!IsBinaryTextReference(d.value)) d.c.Text = Unquoted(d.value);
     }},
    {u"left"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Left); }},
    {u"linktopic"sv,
     [](const DesignerLine& d) {
         if (d.depth > 1) d.c.HasDDELink = true;
     }},
    {u"linkmode"sv, [](const DesignerLine& d) { d.c.HasDDELink = true; }},
    {u"linkitem"sv, [](const DesignerLine& d) { d.c.HasDDELink = true; }},
    {u"invisibleatruntime"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.InvisibleAtRuntime); }},
    {u"interval"sv, [](const DesignerLine& d) { Int32Of(d.value, d.c.Interval); }},
    {u"default"sv, [](const DesignerLine& d) { BoolOf(d.value, d.c.Default); }},
    {u"usemnemonic"sv,
     [](const DesignerLine& d) {
         double number = 0;
         if (NumberOf(d.value, number)) d.c.NoMnemonic = number == 0;
     }},
    // A Line's ends are kept as they are in the box fields and as its coordinates, which the
    // layout and the diagonal-line check read.
    {u"y1"sv, ReadLineEnd<&CtrlRecord::Top, &CtrlRecord::Y1>},
    {u"y2"sv, ReadLineEnd<&CtrlRecord::Height, &CtrlRecord::Y2>},
    {u"x1"sv, ReadLineEnd<&CtrlRecord::Left, &CtrlRecord::X1>},
    {u"x2"sv, ReadLineEnd<&CtrlRecord::Width, &CtrlRecord::X2>},
};

// The properties of a control inside another (the form or a container), read after the above.
constexpr DesignerProperty kInnerControlProperties[] = {
    {u"index"sv,
     [](const DesignerLine& d) {
         if (!d.value.empty() && IntOf(d.value, d.c.Index, -32768, 32767)) d.c.IsArrayMember = true;
     }},
    {u"multiline"sv,
     [](const DesignerLine& d) {
         if (VBBuiltins::Like(d.value, u"-1*")) d.c.MultiLine = true;
     }},
};

// The form's own properties (the top object's), read after the above into the form's control and
// its file.
constexpr DesignerProperty kFormProperties[] = {
    {u"clientwidth"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Width); }},
    {u"clientheight"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.Height); }},
    {u"controlbox"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.ControlBox); }},
    {u"scalewidth"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.ScaleWidth); }},
    {u"scaleheight"sv, [](const DesignerLine& d) { SingleOf(d.value, d.c.ScaleHeight); }},
    {u"mdichild"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.MDIChild); }},
    {u"minbutton"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.MinButton); }},
    {u"maxbutton"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.MaxButton); }},
    {u"multiuse"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.MultiUse); }},
    {u"keypreview"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.KeyPreview); }},
    {u"righttoleft"sv, [](const DesignerLine& d) { BoolOf(d.value, d.file.RightToLeft); }},
    {u"borderstyle"sv, [](const DesignerLine& d) { IntOf(d.value, d.file.BorderStyle, 0, 255); }},
};

// Where each letter's rows stand in a table: every property line would be compared with some fifty
// names, and its first letter (folded) picks the few that can match. A table's rows of one letter
// stand together, which the index checks when it is made.
struct LetterRows {
    std::array<uint8_t, 26> begin{};
    std::array<uint8_t, 26> end{};
};

template <size_t N>
consteval LetterRows IndexByLetter(const DesignerProperty (&rows)[N]) {
    static_assert(N < 255);
    LetterRows index;
    for (size_t i = 0; i < N; ++i) {
        const size_t letter = static_cast<size_t>(rows[i].name.front() - u'a');
        if (letter >= 26) throw "a designer property begins with a small letter";
        if (index.end[letter] == 0)
            index.begin[letter] = static_cast<uint8_t>(i);
        else if (index.end[letter] != i)
            throw "a table's rows of one letter stand together";
        index.end[letter] = static_cast<uint8_t>(i + 1);
    }
    return index;
}

constexpr LetterRows kControlLetters = IndexByLetter(kControlProperties);
constexpr LetterRows kInnerControlLetters = IndexByLetter(kInnerControlProperties);
constexpr LetterRows kFormLetters = IndexByLetter(kFormProperties);

// Reads the line into the first row of its letter whose name it begins with.
template <size_t N>
void ReadFirstMatch(const DesignerProperty (&rows)[N], const LetterRows& letters, std::u16string_view line,
                    char16_t first, const DesignerLine& into) {
    if (first < u'a' || first > u'z') return;
    const size_t letter = static_cast<size_t>(first - u'a');
    for (size_t i = letters.begin[letter]; i < letters.end[letter]; ++i) {
        if (VBParseShared::BeginsWith(rows[i].name, line)) {
            rows[i].read(into);
            return;
        }
    }
}

}  // namespace

void Phase1Original::SplitPropertyLine(std::u16string_view line, std::u16string_view& name,
                                       std::u16string_view& value) {
    // Every line of every description passes here: the parts are views of the file's text, and the
    // "=" after a name and its padding is sought many units at a time.
    const size_t equals = UnitSearch::FindUnit(line, 0, u'=');
    if (equals == std::u16string_view::npos) {
        name = TextView::Trim(line);
        value = {};
        return;
    }
    name = TextView::Trim(line.substr(0, equals));
    value = TextView::Trim(line.substr(equals + 1));
}

void Phase1Original::SplitPropertyLine(std::u16string_view line, std::u16string& name,
                                       std::u16string& value) {
    std::u16string_view nameView, valueView;
    SplitPropertyLine(line, nameView, valueView);
    name.assign(nameView);
    value.assign(valueView);
}

std::u16string Phase1Original::ReadFormDescription(float headerVersion) {
    if (headerVersion == 2.0f) return ReadVB3FormBlock();
    if (headerVersion == 4.0f || headerVersion == 5.0f || headerVersion == 6.0f) return ReadDesignerBlock();
    return {};
}

// Adds the FRXEntry of a binary property reference (on the line at linePos) when its file is part
// of the analysis. A binary file that does not exist loses the values of the form that it holds:
// that is said once per file, at its first reference.
int32_t Phase1Original::AddBinaryReference(std::u16string_view entryName, std::u16string_view fileName,
                                           uint32_t offset, FRXEntryKind kind, int32_t linePos) {
    // The file's path is resolved on disk once, not again for every property it holds.
    int32_t frxFile = lastBinaryFile_ != 0 && fileName == lastBinaryName_ ? lastBinaryFile_ : 0;
    if (frxFile == 0) {
        const std::u16string& formPath = Files()[FileNr].Path;
        const std::u16string resolved = Filename::ResolvePath(Filename::GetDirectory(formPath), fileName);
        frxFile = FileModule::FindFile(resolved, true);
        if (frxFile == 0) {
            if (!Filename::FileExists(resolved) &&
                std::find(missingBinaryFiles_.begin(), missingBinaryFiles_.end(), resolved) ==
                    missingBinaryFiles_.end()) {
                missingBinaryFiles_.push_back(resolved);
                services_.ReportInputError(u"File not found: " + resolved, FileNr, FileLineAt(linePos));
            }
            return 0;
        }
        lastBinaryName_.assign(fileName);
        lastBinaryFile_ = frxFile;
    }
    FRXEntryRecord record;
    record.Name = std::u16string(entryName);
    record.OwnerFile = FileNr;
    record.FRXFile = frxFile;
    record.Offset = offset;
    record.Kind = kind;
    return FRX::AddFRXEntry(record);
}

namespace {

// The deepest level of a control: a deeper one is read at this level, inside the control above it
// at the level before, and the first such control of a form is told. Real forms nest a few
// levels; a form of thousands of nested frames would otherwise give every control a qualified
// name as long as its nesting, which the control reports hold and sort.
constexpr int32_t kMaxControlLevel = 64;

}  // namespace

uint8_t Phase1Original::ControlLevel(int32_t depth, std::u16string_view ctrlName, int32_t linePos,
                                     bool& told) {
    if (depth - 1 > kMaxControlLevel && !told) {
        told = true;
        services_.ReportInputError(
            u"Controls nested deeper than " + TextView::Number(int64_t{kMaxControlLevel}) + u" levels: " +
                std::u16string(ctrlName) + u" and the controls inside it are read at level " +
                TextView::Number(int64_t{kMaxControlLevel}) + u".",
            FileNr, FileLineAt(linePos));
    }
    return static_cast<uint8_t>(std::clamp(depth - 1, 0, kMaxControlLevel));
}

std::u16string Phase1Original::ReadDesignerBlock() {
    const std::u16string_view text = Text();
    FileRecord& file = Files()[FileNr];
    file.MinButton = file.MaxButton = file.ControlBox = true;
    file.BorderStyle = 2;
    std::u16string topObject;
    int32_t depth = 0;
    int32_t ctrl = 0;  // the newest control
    bool inBlock = false, fontBlock = false;
    bool closed = false;
    bool deepTold = false;
    int32_t openedAt = ReadPos;  // the outermost "Begin" line, else the header line
    std::u16string_view name, value;
    while (ReadPos != 0) {
        const int32_t linePos = ReadPos;
        const std::u16string_view line = Unindented(Fileread::ReadLineView(ReadPos, text));
        if (VBParseShared::BeginsWith(u"begin "sv, line)) {
            ++depth;
            if (depth == 1) openedAt = linePos;
            const std::u16string_view rest = TextView::LTrim(line.substr(6));
            const size_t blank = rest.find(u' ');
            std::u16string type(blank == std::u16string_view::npos ? rest : rest.substr(0, blank));
            const std::u16string ctrlName(blank == std::u16string_view::npos
                                              ? std::u16string_view()
                                              : TextView::Trim(rest.substr(blank)));
            std::u16string className;
            if (type.size() >= 2 && type.front() == u'{' && type.back() == u'}') {
                className = ClassOfClassId(type);
                type = className;
            } else if (type.size() >= 3 &&
                       TextView::Lower(std::u16string_view(type).substr(0, 3)) == u"vb.") {
                className = type.substr(3);
            } else {
                className = type;
            }
            if (depth == 1 && !className.empty()) {
                Files()[FileNr].TopObjectClass = className;
                topObject = ctrlName;
                if (TextView::EqualsNoCase(className, u"mdiform")) Files()[FileNr].IsMDIForm = true;
            }
            ctrl = CtrlMod::AddCtrl(FileNr, className, ctrlName, type);
            Ctrls()[ctrl].Level = ControlLevel(depth, ctrlName, linePos, deepTold);
        } else if (VBParseShared::BeginsWith(u"beginproperty "sv, line)) {
            ++depth;
            inBlock = true;
            std::u16string_view rest = TextView::LTrim(line.substr(14));
            const size_t blank = rest.find(u' ');
            if (blank != std::u16string_view::npos) rest = rest.substr(0, blank);
            fontBlock = TextView::Lower(rest) == u"font";
        } else {
            SplitPropertyLine(line, name, value);
            if (!inBlock) {
                if (ctrl != 0) ReadDesignerProperty(line, value, depth, ctrl);
            } else if (fontBlock && ctrl != 0 && VBParseShared::BeginsWith(u"name"sv, line)) {
                Ctrls()[ctrl].FontName = Unquoted(value);
            }
            std::u16string frxName;
            uint32_t offset = 0;
            // A value is only split off at an "=", so the line is not searched for one again.
            if (ctrl != 0 && !value.empty() && !name.empty() &&
                (value.front() == u'"' || value.front() == u'$') &&
                MatchBinaryReference(value, false, frxName, offset)) {
                const std::u16string lowerName = TextView::Lower(name);
                FRXEntryKind kind = FRXEntryKind::Data;
                if (lowerName == u"text") {
                    const CtrlRecord& c = Ctrls()[ctrl];
                    kind = TextView::EqualsNoCase(c.ClassName, u"textbox") && c.MultiLine
                               ? FRXEntryKind::ShortText
                               : FRXEntryKind::LongText;
                } else if (lowerName == u"caption" || lowerName == u"label") {
                    kind = FRXEntryKind::LongText;
                } else if (lowerName == u"itemdata" || lowerName == u"list") {
                    kind = FRXEntryKind::List;
                } else if (lowerName == u"propertypages") {
                    kind = FRXEntryKind::PropertyPages;
                }
                const int32_t entry =
                    AddBinaryReference(CtrlMod::GetDisplayName(ctrl) + u"." + std::u16string(name), frxName,
                                       offset, kind, linePos);
                if (entry != 0 && lowerName == u"icon" && depth == 1) Files()[FileNr].IconEntry = entry;
            }
            // A line with a value holds an "=", which neither closing word does.
            const bool mayClose = value.empty();
            if (mayClose && IsWord(line, u"end"sv)) {
                --depth;
                closed = depth + 1 <= 1;
                if (closed) break;
            } else if (mayClose && IsWord(line, u"endproperty"sv)) {
                --depth;
                closed = depth <= 0;
                if (closed) break;
                inBlock = fontBlock = false;
            }
        }
        TheHost().Yield().ToUser();
    }
    if (!closed) ReportIncompleteDescription(u"form description", openedAt);
    return topObject;
}

// One property line of the VB4-6 format outside property blocks, for the newest control.
void Phase1Original::ReadDesignerProperty(std::u16string_view line, std::u16string_view value, int32_t depth,
                                          int32_t ctrl) {
    CtrlRecord& c = Ctrls()[ctrl];
    FileRecord& file = Files()[FileNr];
    const char16_t first = line.empty() ? char16_t(0) : CaseFold::Lower(line.front());
    ReadFirstMatch(kControlProperties, kControlLetters, line, first, {c, file, value, depth});
    if (depth > 1)
        ReadFirstMatch(kInnerControlProperties, kInnerControlLetters, line, first, {c, file, value, depth});
    else if (depth == 1)
        ReadFirstMatch(kFormProperties, kFormLetters, line, first,
                       {Ctrls()[file.FirstCtrlNr], file, value, depth});
}

std::u16string Phase1Original::ReadVB3FormBlock() {
    const std::u16string_view text = Text();
    FileRecord& file = Files()[FileNr];
    file.MinButton = file.MaxButton = file.ControlBox = true;
    file.BorderStyle = 2;
    std::u16string topObject;
    int32_t depth = 0;
    int32_t ctrl = 0;
    bool closed = false;
    bool deepTold = false;
    int32_t openedAt = ReadPos;  // the outermost "Begin" line, else the header line
    std::u16string_view name, value;
    while (ReadPos != 0) {
        const int32_t linePos = ReadPos;
        const std::u16string_view line = Unindented(Fileread::ReadLineView(ReadPos, text));
        if (VBParseShared::BeginsWith(u"begin "sv, line)) {
            ++depth;
            if (depth == 1) openedAt = linePos;
            std::u16string_view rest = TextView::LTrim(line.substr(6));
            size_t blank = rest.find(u' ');
            const std::u16string className(blank == std::u16string_view::npos ? rest : rest.substr(0, blank));
            rest = blank == std::u16string_view::npos ? std::u16string_view()
                                                      : TextView::LTrim(rest.substr(blank));
            blank = rest.find(u' ');
            const std::u16string ctrlName(blank == std::u16string_view::npos ? rest : rest.substr(0, blank));
            const std::u16string lowerClass = TextView::Lower(className);
            if (depth == 1 && (lowerClass == u"form" || lowerClass == u"mdiform")) {
                topObject = ctrlName;
                Files()[FileNr].TopObjectClass = className;
                if (lowerClass == u"mdiform") Files()[FileNr].IsMDIForm = true;
            }
            ctrl = CtrlMod::AddCtrl(FileNr, className, ctrlName, className);
            Ctrls()[ctrl].Level = ControlLevel(depth, ctrlName, linePos, deepTold);
            TheHost().Yield().ToUser();
            continue;
        }
        SplitPropertyLine(line, name, value);
        if (ctrl != 0) ReadVB3Property(line, value, depth, ctrl);
        if (IsWord(line, u"end"sv) || IsWord(line, u"endproperty"sv)) {
            --depth;
            closed = depth + 1 <= 1;
            if (closed) break;
        }
        std::u16string frxName;
        uint32_t offset = 0;
        if (ctrl != 0 && line.find(u'=') != std::u16string_view::npos && !name.empty() &&
            MatchBinaryReference(value, true, frxName, offset)) {
            const std::u16string lowerName = TextView::Lower(name);
            FRXEntryKind kind = FRXEntryKind::Data;
            if (lowerName == u"text" || lowerName == u"caption" || lowerName == u"label") {
                kind = FRXEntryKind::LongText;
            } else if (lowerName == u"itemdata" || lowerName == u"list") {
                kind = FRXEntryKind::List;
            }
            const int32_t entry = AddBinaryReference(Ctrls()[ctrl].Name + u"." + std::u16string(name),
                                                     frxName, offset, kind, linePos);
            if (entry != 0 && lowerName == u"icon" && depth == 1) Files()[FileNr].IconEntry = entry;
        }
        TheHost().Yield().ToUser();
    }
    if (!closed) ReportIncompleteDescription(u"form description", openedAt);
    return topObject;
}

void Phase1Original::ReadVB3Property(std::u16string_view line, std::u16string_view value, int32_t depth,
                                     int32_t ctrl) {
    CtrlRecord& c = Ctrls()[ctrl];
    FileRecord& file = Files()[FileNr];
    // Every property line is compared with some fifty names: its first letter rules out nearly all
    // of them before a whole name is compared.
    const char16_t first = line.empty() ? char16_t(0) : CaseFold::Lower(line.front());
    auto is = [&](std::u16string_view prefix) {
        return first == prefix.front() && VBParseShared::BeginsWith(prefix, line);
    };
    double number = 0;
    if (is(u"helpcontextid"sv)) {
        Int32Of(value, c.HelpContextID);
    } else if (is(u"caption"sv)) {
        c.Caption = Unquoted(value);
    } else if (is(u"text"sv)) {
        if (!IsBinaryTextReference(value)) c.Text = Unquoted(value);
    } else if (is(u"interval"sv)) {
        Int32Of(value, c.Interval);
    } else if (is(u"tabindex"sv)) {
        if (NumberOf(value, number) && std::fabs(number) < 32767)
            c.TabIndex = static_cast<int32_t>(std::trunc(number)) + 1;
    } else if (is(u"top"sv)) {
        SingleOf(value, c.Top);
    } else if (is(u"left"sv)) {
        SingleOf(value, c.Left);
    } else if (is(u"width"sv)) {
        SingleOf(value, c.Width);
    } else if (is(u"clientwidth"sv)) {
        if (depth == 1) SingleOf(value, Ctrls()[file.FirstCtrlNr].Width);
    } else if (is(u"clientheight"sv)) {
        if (depth == 1) SingleOf(value, Ctrls()[file.FirstCtrlNr].Height);
    } else if (is(u"height"sv)) {
        SingleOf(value, c.Height);
    } else if (is(u"visible"sv)) {
        BoolOf(value, c.Visible);
    } else if (is(u"enabled"sv)) {
        BoolOf(value, c.Enabled);
    } else if (is(u"invisibleatruntime"sv)) {
        BoolOf(value, c.InvisibleAtRuntime);
    } else if (is(u"default"sv)) {
        BoolOf(value, c.Default);
    } else if (is(u"cancel"sv)) {
        BoolOf(value, c.Cancel);
    } else if (is(u"index"sv)) {
        if (depth > 1 && !value.empty() && IntOf(value, c.Index, -32768, 32767)) c.IsArrayMember = true;
    } else if (depth == 1) {
        if (is(u"mdichild"sv)) {
            BoolOf(value, file.MDIChild);
        } else if (is(u"keypreview"sv)) {
            BoolOf(value, file.KeyPreview);
        } else if (is(u"minbutton"sv)) {
            BoolOf(value, file.MinButton);
        } else if (is(u"maxbutton"sv)) {
            BoolOf(value, file.MaxButton);
        } else if (is(u"controlbox"sv)) {
            BoolOf(value, file.ControlBox);
        } else if (is(u"scalewidth"sv)) {
            SingleOf(value, Ctrls()[file.FirstCtrlNr].ScaleWidth);
        } else if (is(u"scaleheight"sv)) {
            SingleOf(value, Ctrls()[file.FirstCtrlNr].ScaleHeight);
        } else if (is(u"borderstyle"sv)) {
            int32_t style = 0;
            if (Int32Of(value, style)) file.BorderStyle = static_cast<uint8_t>(style & 0xFF);
        }
    }
}

// The "BEGIN" ... "END" block of a class header; only MultiUse is kept.
void Phase1Original::ReadClassHeader() {
    const std::u16string_view text = Text();
    int32_t depth = 0;
    bool closed = false;
    int32_t openedAt = ReadPos;  // the outermost "BEGIN" line, else the header line
    std::u16string_view name, value;
    while (ReadPos != 0) {
        const int32_t linePos = ReadPos;
        const std::u16string_view line = Unindented(Fileread::ReadLineView(ReadPos, text));
        if (IsWord(line, u"begin"sv)) {
            ++depth;
            if (depth == 1) openedAt = linePos;
        } else if (IsWord(line, u"end"sv)) {
            --depth;
            closed = depth <= 0;
            if (closed) break;
        } else if (depth == 1 && VBParseShared::BeginsWith(u"multiuse"sv, line)) {
            SplitPropertyLine(line, name, value);
            BoolOf(value, Files()[FileNr].MultiUse);
        }
        TheHost().Yield().ToUser();
    }
    if (!closed) ReportIncompleteDescription(u"class header", openedAt);
}

// A description without its closing End line took the whole text: the file's code is not read.
void Phase1Original::ReportIncompleteDescription(std::u16string_view what, int32_t openedAt) {
    services_.ReportInputError(u"Incomplete " + std::u16string(what) + u" in file " + Files()[FileNr].Path,
                               FileNr, FileLineAt(openedAt));
}

}  // namespace codrovan
