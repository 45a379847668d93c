/*
 * Finds entries of the cross-reference table by kind, source file and target file and turns them
 * into rows that can be sorted, copied and printed. Display fills the source list, and clicking a
 * source rebuilds the target list to suit it. Search reads the three selections, keeps their texts
 * for the report headings and has RunSearch replace rows_. ColumnClick reorders those rows, and
 * the copy text and both reports follow that order. A row's Tag leads back to its table entry.
 */
#include "reports/references/Refs3Logic.h"

#include <algorithm>

#include "devices/formats/StdOutModule.h"
#include "phase1/text/VBParse.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/FilelistFilenamesUnique.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The line-number colour of the code view's settings.
constexpr int kLineNumberColour = 18;

// Ignores case and is stable, so items whose names compare equal keep the order in which they were
// added.
void SortItems(std::vector<Refs3Logic::Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Refs3Logic::Item& a, const Refs3Logic::Item& b) {
        return CaseFold::CompareNoCase(a.Text, b.Text) < 0;
    });
}

// Accepts the digits 0 to 9 only, without sign or blanks; empty text is no number.
bool IsNumber(std::u16string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

void Message(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, u"Codrovan");
}

}  // namespace

// Gives null for no selection and for an index beyond the list. The pointer goes into Items, so it
// is void once the list is refilled.
const Refs3Logic::Item* Refs3Logic::List::Current() const {
    if (Selected < 0 || Selected >= static_cast<int>(Items.size())) return nullptr;
    return &Items[static_cast<size_t>(Selected)];
}

// The first match wins. A miss clears the old selection instead of keeping it.
bool Refs3Logic::List::SelectData(int64_t data) {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Data == data) {
            Selected = static_cast<int>(i);
            return true;
        }
    Selected = -1;
    return false;
}

// CopyText spells out the same three headings itself, so a change here must be made there too.
const std::vector<std::u16string>& Refs3Logic::ColumnHeaders() {
    static const std::vector<std::u16string> headers{u"Line", u"Type", u"Target"};
    return headers;
}

// Data holds the kind number that RunSearch compares, with 0 for no filter. The "<All>" item goes
// in after the sort, so it is first whatever the kind names are.
Refs3Logic::Refs3Logic() {
    for (int32_t kind = 1; kind <= 31; ++kind)
        types_.Items.push_back({XRefModule::ReferenceKindName(kind), kind});
    SortItems(types_.Items);
    types_.Items.insert(types_.Items.begin(), {u"<All>", 0});
    types_.Selected = 0;
}

// Sources are parsed, non-binary files; targets may be type libraries as well, since code can
// refer to them. AddDone closes the collection before the names are read. A target list is
// returned unsorted, because FillTargetList still adds items and sorts it.
void Refs3Logic::FillFileList(List& list, bool source) {
    list.Items.clear();
    list.Selected = -1;
    FilelistFilenamesUnique names;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        const FileRecord& file = Files()[nr];
        const bool parsed = file.CodeParsed && !file.IsBinary;
        if (parsed || (!source && file.IsTypeLibrary))
            names.AddFile(FileModule::GetDisplayName(nr), Filename::GetDirectory(file.Path), nr);
    }
    names.AddDone();
    for (const auto& item : names.GetFileList()) list.Items.push_back({item.Name, item.Data});
    if (source) {
        list.Items.push_back({u"<All>", kAllSources});
        list.Items.push_back({u"<Any other file>", kAnyOtherFile});
        SortItems(list.Items);
    }
}

void Refs3Logic::FillTargetList(int64_t sourceNr) {
    if (sourceNr == kAllSources || sourceNr == kAnyOtherFile) {
        FillFileList(targets_, false);
        // The choice of all targets is offered with all sources but not with "<Any other file>",
        // where one target file has to be named.
        if (sourceNr == kAllSources) targets_.Items.push_back({u"<All>", kAllTargets});
    } else {
        targets_.Items.clear();
        FilelistFilenamesUnique names;
        const auto fileNr = static_cast<int32_t>(sourceNr);
        // An invalid source number leaves just "<Self>" and "<All>"; a single file otherwise
        // offers the files it requires.
        if (Files().IsValid(fileNr))
            for (int32_t dep : Files()[fileNr].Requires)
                if (Files().IsValid(dep))
                    names.AddFile(FileModule::GetDisplayName(dep), Filename::GetDirectory(Files()[dep].Path),
                                  dep);
        names.AddDone();
        for (const auto& item : names.GetFileList()) targets_.Items.push_back({item.Name, item.Data});
        // Carries the source's own number, so RunSearch needs no special case: it compares it like
        // that of any other target file.
        targets_.Items.push_back({u"<Self>", sourceNr});
        targets_.Items.push_back({u"<All>", kAllTargets});
    }
    SortItems(targets_.Items);
    targets_.Selected = targets_.Items.empty() ? -1 : 0;
}

void Refs3Logic::Display(int32_t srcFileNr) {
    FillFileList(sources_, true);
    if (!sources_.Items.empty()) SourceClicked(0);
    // A file that isn't in the list leaves no source selected, and Search then asks for one.
    if (srcFileNr != 0) sources_.SelectData(srcFileNr);
}

// An index outside the list clears the effective choice but leaves the target list as it was.
void Refs3Logic::SourceClicked(int index) {
    sources_.Selected = index;
    const Item* item = sources_.Current();
    if (item != nullptr && item->Data != 0) FillTargetList(item->Data);
}

// The source is checked first, so with both missing only its message appears. A failed call
// returns before RunSearch and keeps the rows and heading texts of the last search.
bool Refs3Logic::Search(int& focusList) {
    focusList = 0;
    const Item* type = types_.Current();
    xrefType_ = type != nullptr ? static_cast<int32_t>(type->Data) : 0;
    if (sources_.Current() == nullptr) {
        focusList = 1;
        Message(u"Select source file.");
        return false;
    }
    if (targets_.Current() == nullptr) {
        focusList = 2;
        Message(u"Select target file.");
        return false;
    }
    // Copied now, so that a later report names the search that produced the rows, even if other
    // list items have been selected since.
    typeText_ = type != nullptr ? type->Text : std::u16string();
    sourceText_ = sources_.Current()->Text;
    targetText_ = targets_.Current()->Text;
    RunSearch(sources_.Current()->Data, targets_.Current()->Data);
    return true;
}

// Rows arrive in table order with column 0 noted as ascending, so a first click on that column
// counts as a repeat and sorts descending.
void Refs3Logic::RunSearch(int64_t sourceNr, int64_t targetNr) {
    rows_.clear();
    sortColumn_ = 0;
    descending_ = false;
    const XRefTable& table = XRefs();
    const bool byFile = sourceNr == kAllSources || sourceNr == kAnyOtherFile;
    for (int32_t nr = 1; nr <= table.Count(); ++nr) {
        const XRefRecord& x = table[nr];
        if (xrefType_ != 0 && x.Kind != xrefType_) continue;
        if (!byFile && x.FileNr != sourceNr) continue;
        // The file of the target is needed only by the filters that ask it.
        if (sourceNr == kAnyOtherFile || targetNr != kAllTargets) {
            const int32_t targetFile = XRefModule::XRefTargetFileNr(nr);
            // For "<Any other file>" with target 7, an entry in file 3 pointing to file 7 stays,
            // one inside file 7 is dropped here, and one from 3 to 9 falls to the next test.
            if (sourceNr == kAnyOtherFile && targetFile == x.FileNr) continue;
            if (targetNr != kAllTargets && targetFile != targetNr) continue;
        }
        // A search over several files shows the file name; for one chosen file that would repeat
        // itself, so the referrer's name is shown.
        const std::u16string referrer =
            byFile ? FileModule::GetDisplayName(x.FileNr) : XRefModule::XRefReferrerName(nr, 1);
        rows_.push_back({referrer + u": " + U16(std::to_string(x.LineNr)), XRefModule::XRefKindName(nr),
                         XRefModule::XRefTargetName(nr), nr});
    }
    // Keeps the list from being empty. Its Tag of 0 makes ReferenceOf return 0 and SourceReport
    // pass over it, while the copy text and the tabular report include it.
    if (rows_.empty()) rows_.push_back({u"None", u"", kNoMatchText, 0});
}

void Refs3Logic::ColumnClick(int column) {
    if (column == sortColumn_)
        descending_ = !descending_;
    else {
        sortColumn_ = column;
        descending_ = false;
    }
    auto key = [column](const Row& r) -> const std::u16string& {
        return column == 0 ? r.Line : column == 1 ? r.Type : r.Target;
    };
    // Being stable, the sort keeps the earlier order among equal keys: a click on Type, then on
    // Target, leaves each target's rows ordered by type. Descending swaps the test rather than
    // reversing the rows, so ties stay put there too.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int c = CaseFold::CompareNoCase(key(a), key(b));
        return descending_ ? c > 0 : c < 0;
    });
}

int32_t Refs3Logic::ReferenceOf(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(row)].Tag > 0 ? rows_[static_cast<size_t>(row)].Tag : 0;
}

std::u16string Refs3Logic::CopyText() const {
    std::u16string text = u"Line\tType\tTarget\r\n";
    for (const Row& r : rows_) text += r.Line + u"\t" + r.Type + u"\t" + r.Target + u"\r\n";
    return text;
}

// Opens the report and leaves it open; the caller must end it with EndReport.
void Refs3Logic::ReportHeading() const {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"References");
    StdOutModule::PrintLine(u"Type: " + typeText_);
    StdOutModule::PrintLine(u"Source file: " + sourceText_);
    StdOutModule::PrintLine(u"Target file: " + targetText_);
    StdOutModule::PrintLine();
}

void Refs3Logic::TabularReport() const {
    ReportHeading();
    StdOutModule::TableStart({20, 20, 40});
    StdOutModule::TablePrint(true, ColumnHeaders());
    for (const Row& r : rows_) StdOutModule::TablePrint(false, {r.Line, r.Type, r.Target});
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
}

// Groups neighbouring rows with equal Line text, prints their types and targets, then the code
// line they refer to. The groups depend on the present sort order: sorted by type, rows of one
// line may lie apart and show the code more than once.
void Refs3Logic::SourceReport() const {
    ReportHeading();
    std::vector<const Row*> tagged;
    for (const Row& r : rows_)
        if (r.Tag > 0) tagged.push_back(&r);
    std::u16string previousReferrer;
    bool anyReferrer = false;
    size_t runStart = 0;
    for (size_t i = 0; i < tagged.size(); ++i) {
        const Row& row = *tagged[i];
        const Row* next = i + 1 < tagged.size() ? tagged[i + 1] : nullptr;
        if (next != nullptr && next->Line == row.Line) continue;
        // The end of a run of rows of one text: the referrer is the text before its line number.
        std::u16string referrer = row.Line;
        // The last colon is taken, as the name may contain others. "Main: 12" has digits after it
        // and becomes "Main"; text without a number there stays whole.
        const size_t colon = referrer.rfind(u':');
        if (colon != std::u16string::npos &&
            IsNumber(TextView::Trim(std::u16string_view(referrer).substr(colon + 1))))
            referrer.resize(colon);
        // The flag gives the first group its heading even if its referrer is empty and so equals
        // the initial previousReferrer.
        if (!anyReferrer || referrer != previousReferrer) {
            StdOutModule::MainHeading(u"Source: " + referrer);
            previousReferrer = referrer;
            anyReferrer = true;
        }
        for (size_t k = runStart; k <= i; ++k)
            StdOutModule::PrintLine(tagged[k]->Type + u": " + tagged[k]->Target);
        // Must move on before the continue below, or the next group would print these rows again.
        runStart = i + 1;
        const XRefRecord& x = XRefs()[row.Tag];
        // Two referrer texts can stand for one place in the code; the line is then left to the
        // last of the adjoining groups.
        if (next != nullptr && XRefs()[next->Tag].FileNr == x.FileNr && XRefs()[next->Tag].LineNr == x.LineNr)
            continue;
        const std::u16string logical = FileModule::GetLogicalLineAt(x.FileNr, x.LineNr);
        // code is a view into logical, which must live until it is printed. StripComment shortens
        // the view, and the trim after it removes blanks that stood before the comment.
        std::u16string_view code = TextView::LTrim(logical);
        VBParse::StripComment(code, static_cast<int>(Files()[x.FileNr].VBVersion));
        code = TextView::RTrim(code);
        StdOutModule::Style(2);
        StdOutModule::Color(OptionsModule::Options().Hypertext.Color(kLineNumberColour));
        StdOutModule::PrintPart(U16(std::to_string(x.LineNr)) + u" ");
        StdOutModule::Color();
        StdOutModule::SetWrapPoint();
        StdOutModule::PrintPart(code);
        StdOutModule::PrintPart();
        StdOutModule::Style(0);
        StdOutModule::PrintLine();
    }
    StdOutModule::EndReport(false);
}

}  // namespace codrovan
