// The lists of the super project window and the three reports of its Report menu. Every count is
// a derived value of the flags per project; the reports write through the report facade to the
// current report device.
#include <string>

#include "devices/formats/StdOutModule.h"
#include "platform/Utf.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Symbols.h"
#include "windows/superproject/SuperCv.h"

namespace codrovan {

namespace {

// (128, 0, 0) as an OLE colour: dead rows and the legend line of the dead mark.
constexpr int32_t kDeadColour = 128;

// The digits are plain ASCII, so the UTF-8 conversion changes nothing but the character width. The
// result has no thousands separators.
std::u16string Number(int64_t value) {
    return FromUtf8(std::to_string(value));
}

// A share as "0%" writes it; nothing when there is nothing to share.
std::u16string Share(int64_t shared, int64_t all) {
    // Both counts become doubles before the division, because whole-number division would turn
    // every share below 1 into 0: 3 of 8 must give 0.375. The test on all keeps 0 / 0 out, so an
    // empty table yields an empty text.
    return all > 0 ? Report::WholePercent(static_cast<double>(shared) / static_cast<double>(all)) : u"";
}

// The list heading as the report's column caption: without access keys and colons.
std::u16string WithoutMarks(std::u16string_view text) {
    // Every & and colon goes, wherever it stands: "Files in super project:" becomes "Files in
    // super project".
    std::u16string plain;
    for (char16_t c : text)
        if (c != u'&' && c != u':') plain += c;
    return plain;
}

// A file of the list: its name first, so that the list sorts by it, then the folder that tells two
// files of the same name apart.
std::u16string ListedFileName(const std::u16string& fileName) {
    // Either kind of slash ends the folder, and the last one decides: "C:\app\frmMain.frm" becomes
    // "frmMain.frm (C:\app)". A name without a slash comes back unchanged, with no empty brackets.
    const size_t slash = fileName.find_last_of(u"/\\");
    if (slash == std::u16string::npos) return fileName;
    return fileName.substr(slash + 1) + u" (" + fileName.substr(0, slash) + u")";
}

}  // namespace

// ---- The window's lists

SuperList SuperCv::ShowSuperList(SuperListType type, bool deadOnly, bool sharedOnly) {
    // Each row carries the entry's table number, a flag that is true for the type table, and three
    // cells. The number and the flag together lead from a row back to its entry, so both must stay
    // right when rows are filtered.
    SuperList list;
    list.type = type;
    if (type == SuperListType::Files) {
        list.columns = {u"File", u"# projects", u"Included in projects"};
        list.alignments = {0, 1, 0};
        int64_t shared = 0;
        // Table numbers start at 1 and run up to and including the count; index 0 holds an unused
        // blank entry.
        for (int32_t f = 1; f <= FileCount(); ++f) {
            const File& file = FileAt(f);
            // Counted from the flags here rather than read from projectCount, so the list does not
            // depend on CalculateSuperDazavazData having run.
            const int32_t included = IncludedIn(file);
            // Shared files are counted before the filter skips any, so the percentage covers the
            // whole table while the count line covers the listed rows. With 10 files of which 4
            // are shared, sharedOnly gives "4 files" but still 4 out of 10 as the share.
            if (included >= 2) ++shared;
            if (sharedOnly && included < 2) continue;
            list.rows.push_back(
                {f,
                 false,
                 {ListedFileName(file.fileName), Number(included), NamesOfDazavazs(file.included)}});
        }
        list.listName = u"Files in super project:";
        list.moduleCount = Number(static_cast<int64_t>(list.rows.size())) + u" files";
        list.moduleReuse = u"Files shared: " + Share(shared, FileCount());
        return list;
    }
    // Created after the file list has returned, so that list never shows the hourglass. Its
    // destructor restores the pointer at each of the returns below.
    Busy busy(window_);
    if (type == SuperListType::Procedures) {
        list.columns = {u"Procedure", u"File", u"Used in projects"};
        int64_t shared = 0;
        for (int32_t n = 1; n <= ProcCount(); ++n) {
            const Proc& proc = ProcAt(n);
            const File& file = FileAt(proc.file);
            // A procedure counts as shared when its file is included in two or more projects,
            // whatever its own flags say. One that is live in a single project but sits in a file
            // of three projects is shared.
            const bool isShared = IncludedIn(file) >= 2;
            if (isShared) ++shared;
            // The two boxes narrow the list together: with both set, what remains are procedures
            // of shared files that are live in no project.
            if ((sharedOnly && !isShared) || (deadOnly && LiveIn(proc) != 0)) continue;
            list.rows.push_back({n, false, {proc.name, file.displayName, NamesOfUsers(proc.live)}});
        }
        list.listName = u"Procedures in super project:";
        list.moduleCount = Number(static_cast<int64_t>(list.rows.size())) + u" procedures";
        list.moduleReuse = u"Procedures shared: " + Share(shared, ProcCount());
        return list;
    }
    // Every type other than Files and Procedures ends up here, in one list that holds identifiers
    // first and types after them.
    list.columns = {u"Var/Const/Type/Enum", u"File", u"Used in projects"};
    int64_t shared = 0;
    for (int32_t n = 1; n <= IdentCount(); ++n) {
        const Ident& ident = IdentAt(n);
        // Sharing follows the strictlyLive flags, while the dead filter and the last column follow
        // live. An identifier live in three projects but strictly live in one is not shared.
        const bool isShared = StrictlyLiveIn(ident) > 1;
        if (isShared) ++shared;
        if ((sharedOnly && !isShared) || (deadOnly && LiveIn(ident) != 0)) continue;
        list.rows.push_back({n,
                             false,
                             {ident.name + (ident.isConst ? u" [Const]" : u" [Var]"),
                              FileAt(ident.file).displayName, NamesOfUsers(ident.live)}});
    }
    // Numbers start at 1 again for the types, so identifier 5 and type 5 can both be in the list.
    // The true in the row is what tells them apart.
    for (int32_t n = 1; n <= TypeCount(); ++n) {
        const Type& type = TypeAt(n);
        // For types the included flags decide sharing, so a type included in two projects and live
        // in neither is both shared and dead, and passes both filters.
        const bool isShared = IncludedIn(type) > 1;
        if (isShared) ++shared;
        if ((sharedOnly && !isShared) || (deadOnly && LiveIn(type) != 0)) continue;
        // Aliases come from libraries only, which the super project never keeps; one that a
        // forged file brings is named as what it is.
        const std::u16string_view label = type.kind == 2   ? u" [Enum]"
                                          : type.kind == 3 ? u" [Alias]"
                                                           : u" [Type]";
        list.rows.push_back(
            {n,
             true,
             {type.name + std::u16string(label), FileAt(type.file).displayName, NamesOfUsers(type.live)}});
    }
    list.listName = u"Vars/Consts/Types/Enums in super project:";
    list.moduleCount = Number(static_cast<int64_t>(list.rows.size())) + u" vars, consts, types, enums";
    // The shared count ran on through both loops, so it is set against the sum of both tables. The
    // first count is widened so that the addition is done in 64 bits.
    list.moduleReuse = u"Shared: " + Share(shared, int64_t{IdentCount()} + TypeCount());
    return list;
}

// ---- Reports

void SuperCv::PrintReportHeader(std::u16string_view heading) const {
    // Writes into a report that the caller has already started, and leaves ending it to the
    // caller. Bold and italics are switched off again after each use so that they do not run on
    // into the caller's text.
    StdOutModule::MainHeading(heading);
    if (!definition_.filename.empty()) {
        StdOutModule::Bold(true);
        StdOutModule::PrintLine(u"Super project: " + std::u16string(Filename::GetName(definition_.filename)));
        StdOutModule::Bold(false);
        StdOutModule::PrintLine();
    }
    // Without projects the header ends here, with neither the project list nor the table of
    // totals.
    if (DazavazCount() == 0) return;
    StdOutModule::Bold(true);
    StdOutModule::PrintLine(u"Super project consists of:");
    StdOutModule::Bold(false);
    StdOutModule::Italics(true);
    for (int32_t p = 1; p <= DazavazCount(); ++p)
        StdOutModule::PrintLine(Symbols::Current().Bullet + u" " + DazavazAt(p).title);
    StdOutModule::Italics(false);
    StdOutModule::PrintLine();
    // The sums run over the merged file table, so a file of 200 lines that three projects include
    // adds 200, not 600. They are 64-bit because they add up many 32-bit counts.
    int64_t lines = 0, code = 0, comments = 0;
    for (int32_t f = 1; f <= FileCount(); ++f) {
        lines += FileAt(f).lines;
        code += FileAt(f).codeLines;
        comments += FileAt(f).commentLines;
    }
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStart({30, 7});
    StdOutModule::TablePrint(false, {u"Total physical lines", Number(lines)});
    StdOutModule::TablePrint(false, {u"Total logical code lines", Number(code)});
    StdOutModule::TablePrint(false, {u"Total logical comment lines", Number(comments)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
}

// Prints the cells of the given list as they are and does not go back to the tables, so rows and
// their order match that list. The list needs at least three columns and three cells per row, as
// ShowSuperList builds it; an empty SuperList would be indexed past its end.
void SuperCv::DoReport(const SuperList& shown, bool deadOnly, bool sharedOnly) {
    StdOutModule::StartReport(1, false);
    PrintReportHeader(u"Report from Super Codrovan");
    StdOutModule::Italics(true);
    // These flags only print a line saying which filters were on; the rows were filtered when the
    // list was built.
    if (deadOnly) StdOutModule::PrintLine(u"Dead only");
    if (sharedOnly) StdOutModule::PrintLine(u"Shared only");
    StdOutModule::PrintLine();
    StdOutModule::Italics(false);
    StdOutModule::SetColumnAlignment({0, 0, 0});
    StdOutModule::TableStart({40, 20, 20});
    // The list heading takes the place of the first column's own caption, so the printed table
    // says what it lists.
    StdOutModule::TablePrint(true, {WithoutMarks(shown.listName), shown.columns[1], shown.columns[2]});
    for (const SuperList::Row& row : shown.rows)
        StdOutModule::TablePrint(false, {row.cells[0], row.cells[1], row.cells[2]});
    StdOutModule::TableEnd();
    StdOutModule::Italics(true);
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(shown.moduleCount);
    StdOutModule::PrintLine(shown.moduleReuse);
    StdOutModule::Italics(false);
    StdOutModule::EndReport();
}

// Tallies all four tables first and prints them afterwards, since the figures of a project's row
// are known only after the last entry has been seen.
void SuperCv::ReportReuse() {
    StdOutModule::StartReport(1, false);
    PrintReportHeader(u"Reuse report");
    // Without files the report is just its header, but it must still be ended, because StartReport
    // has already been called.
    if (FileCount() == 0) {
        StdOutModule::EndReport();
        return;
    }
    const int32_t projects = DazavazCount();
    // Per table the flags that make an entry count for a project, in one pass over the entries.
    struct Tally {
        // One element more than there are projects, so that a project number is the index and
        // element 0 stays unused.
        std::vector<int64_t> count, shared;
        int64_t all = 0, allShared = 0;
        explicit Tally(int32_t projects)
            : count(static_cast<size_t>(projects) + 1), shared(static_cast<size_t>(projects) + 1) {}
        // Whole-project counts take entries that count for at least one project; the file table
        // counts every file.
        void Add(const Flags& counts, int32_t projects, bool everyEntry) {
            // The number of projects has to be known before the second loop, which adds to shared
            // only if it is 2 or more. An entry with flags 1 and 3 adds one to count and shared of
            // projects 1 and 3, and one each to all and allShared.
            int32_t in = 0;
            for (int32_t p = 1; p <= projects; ++p)
                if (counts.test(static_cast<size_t>(p))) ++in;
            const bool isShared = in >= 2;
            for (int32_t p = 1; p <= projects; ++p) {
                if (!counts.test(static_cast<size_t>(p))) continue;
                ++count[static_cast<size_t>(p)];
                if (isShared) ++shared[static_cast<size_t>(p)];
            }
            if (everyEntry || in >= 1) ++all;
            if (isShared) ++allShared;
        }
    };
    Tally files(projects), procs(projects), idents(projects), types(projects);
    for (int32_t f = 1; f <= FileCount(); ++f) files.Add(FileAt(f).included, projects, true);
    // Both flags must be set for the same project: live in 1 and called in 2 counts for neither.
    // This is stricter than the procedure list, which goes by file inclusion, so the two
    // percentages can differ.
    for (int32_t n = 1; n <= ProcCount(); ++n) procs.Add(ProcAt(n).live & ProcAt(n).called, projects, false);
    for (int32_t n = 1; n <= IdentCount(); ++n)
        idents.Add(IdentAt(n).live & IdentAt(n).strictlyLive, projects, false);
    for (int32_t n = 1; n <= TypeCount(); ++n)
        types.Add(TypeAt(n).live & TypeAt(n).included, projects, false);

    const struct {
        const char16_t* heading;
        const Tally* tally;
        const char16_t* footnote;
    } tables[] = {{u"File reuse", &files, nullptr},
                  {u"Procedure reuse", &procs, u"(Dead procedures excluded)"},
                  {u"Variable / constant reuse", &idents, u"(Unreferenced vars/consts excluded)"},
                  {u"Type / Enum reuse", &types, u"(Dead Types/Enums excluded)"}};
    for (const auto& table : tables) {
        const Tally& tally = *table.tally;
        StdOutModule::MainHeading(table.heading);
        StdOutModule::SetColumnAlignment({0, 1, 1, 1});
        StdOutModule::TableStart({40, 6, 6, 6});
        StdOutModule::TablePrint(true, {u"Project", u"Reuse%", u"Shared", u"All"});
        for (int32_t p = 1; p <= projects; ++p) {
            const int64_t count = tally.count[static_cast<size_t>(p)];
            // A project to which no entry of this table counts gets no row.
            if (count <= 0) continue;
            const int64_t shared = tally.shared[static_cast<size_t>(p)];
            StdOutModule::TablePrint(
                false, {DazavazAt(p).title, Share(shared, count), Number(shared), Number(count)});
        }
        // This row is not the sum of those above, as a shared entry counts once here but in each
        // of its projects there. If projects of 8 and 6 entries have 4 in common, their rows show
        // 4 of 8 and 4 of 6, and this one 4 of 10.
        if (tally.all > 0)
            StdOutModule::TablePrint(false, {u"Whole super project", Share(tally.allShared, tally.all),
                                             Number(tally.allShared), Number(tally.all)});
        StdOutModule::TableEnd();
        if (table.footnote) {
            StdOutModule::Italics(true);
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(table.footnote);
            StdOutModule::Italics(false);
        }
    }
    StdOutModule::EndReport();
}

// Written cell by cell because the width depends on the number of projects: three fixed cells,
// then one per project. The rows below it must keep the same order of cells.
void SuperCv::PrintHeaderRow(std::u16string_view caption1, std::u16string_view caption2) const {
    StdOutModule::TableCellPrint(u"*", true);
    StdOutModule::TableCellPrint(caption1, true);
    StdOutModule::TableCellPrint(caption2, true);
    for (int32_t p = 1; p <= DazavazCount(); ++p)
        StdOutModule::TableCellPrint(Report::ShortNumberLabel(p), true);
    StdOutModule::TableRowEnd();
}

// Writes its own heading instead of calling PrintReportHeader, because its project list doubles as
// the key to the matrix columns: the labels printed here are the ones PrintHeaderRow puts above
// them.
void SuperCv::SuperReport2() {
    const std::u16string& dead = Symbols::Current().Dagger;
    const int32_t projects = DazavazCount();
    StdOutModule::StartReport(1, false);
    StdOutModule::MainHeading(u"Super report");
    if (!definition_.filename.empty()) {
        StdOutModule::Bold(true);
        StdOutModule::PrintLine(u"Super project: " + std::u16string(Filename::GetName(definition_.filename)));
        StdOutModule::Bold(false);
    }
    StdOutModule::MainHeading(u"Projects");
    StdOutModule::TableStart({1, 79});
    for (int32_t p = 1; p <= projects; ++p)
        StdOutModule::TablePrint(false, {Report::ShortNumberLabel(p), DazavazAt(p).title});
    StdOutModule::TablePrint(false, {u"*", u"Entire super project"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u".=Not included in project");
    StdOutModule::PrintLine(u"I=Included in project (deadness unknown)");
    StdOutModule::PrintLine(u"L=Live in project");
    StdOutModule::PrintLine(u"D=Dead in project (included but not used)");
    StdOutModule::PrintLine(u"$=Reused in 2 or more projects");
    // The legend line takes the colour that dead rows have in the matrices; the call without a
    // value ends it.
    StdOutModule::Color(kDeadColour);
    StdOutModule::PrintLine(dead + u"=Dead in all projects");
    StdOutModule::Color();

    // A row that reaches the report layer's column limit goes on under the first project column.
    const int32_t columns = projects + 3;
    auto mark = [&dead](int32_t liveIn) -> std::u16string {
        return liveIn == 0 ? dead : liveIn == 1 ? u"" : u"$";
    };
    auto cell = [](std::u16string_view text) { StdOutModule::TableCellPrint(text, false); };

    StdOutModule::MainHeading(u"File inclusion");
    StdOutModule::SetColumnAlignment({0, 0, 2});
    StdOutModule::TableStartEx(columns, 4, true, {1, 59, 1});
    PrintHeaderRow(u"File", u"");
    for (int32_t f = 1; f <= FileCount(); ++f) {
        const File& file = FileAt(f);
        const int32_t in = IncludedIn(file);
        // The mark goes by inclusion here, since this matrix says nothing about liveness: the
        // dagger means that no project includes the file.
        cell(in == 0 ? dead : in == 1 ? u"" : u"$");
        cell(file.displayName);
        // Fills the second caption's column, which has no text in this matrix, so that the project
        // cells start in the fourth column as in the others.
        cell(u"");
        for (int32_t p = 1; p <= projects; ++p)
            cell(file.included.test(static_cast<size_t>(p)) ? u"I" : u".");
        StdOutModule::TableRowEnd();
    }
    StdOutModule::TableEnd();

    // One row of the use matrices: live ("L"), else dead where the project includes the file ("D").
    auto useRow = [&](const std::u16string& key, int32_t fileNr, const Flags& live) {
        // Liveness in any project keeps a row out of the dead colour, and the mark counts live
        // projects, not including ones.
        const int32_t liveIn = Count(live);
        if (liveIn == 0) StdOutModule::Color(kDeadColour);
        cell(mark(liveIn));
        cell(key);
        const File& file = FileAt(fileNr);
        cell(file.displayName);
        for (int32_t p = 1; p <= projects; ++p) {
            const auto slot = static_cast<size_t>(p);
            // Live is tested first and wins over inclusion. With three projects, an item live in 1
            // whose file is included in 1 and 2 gives L, D and a dot, and its mark stays blank.
            cell(live.test(slot) ? u"L" : file.included.test(slot) ? u"D" : u".");
        }
        StdOutModule::TableRowEnd();
        // Reset after the row has ended, so that the whole row is coloured and the next one is
        // not.
        if (liveIn == 0) StdOutModule::Color();
    };
    const struct {
        const char16_t* heading;
        const char16_t* caption;
    } matrices[] = {{u"Procedure use", u"Procedure"},
                    {u"Variable and constant use", u"Variable, constant"},
                    {u"Type and Enum use", u"Type, Enum"}};
    // The position in matrices picks the table in the branches below, so headings and branches
    // must be reordered together.
    for (int m = 0; m < 3; ++m) {
        StdOutModule::MainHeading(matrices[m].heading);
        StdOutModule::SetColumnAlignment({2, 0, 0});
        StdOutModule::TableStartEx(columns, 4, true, {1, 30, 30, 1});
        PrintHeaderRow(matrices[m].caption, u"Module");
        if (m == 0)
            for (int32_t n = 1; n <= ProcCount(); ++n) useRow(ProcAt(n).name, ProcAt(n).file, ProcAt(n).live);
        else if (m == 1)
            for (int32_t n = 1; n <= IdentCount(); ++n)
                useRow(IdentAt(n).name, IdentAt(n).file, IdentAt(n).live);
        else
            for (int32_t n = 1; n <= TypeCount(); ++n) useRow(TypeAt(n).name, TypeAt(n).file, TypeAt(n).live);
        StdOutModule::TableEnd();
    }
    StdOutModule::EndReport();
}

}  // namespace codrovan
