/*
 * Writes the tables of a finished analysis out as one text data file. SaveDazavazData first
 * settles whether the analysis is far enough, which path to use and whether exposed unused code is
 * dead. It then opens a SudFileOutput and passes it to WriteDazavazData, which emits the heading,
 * the files with their procedures, the identifiers and the types, in that order. A failed line
 * ends the writing of records; the output is committed only when all lines were written, else it
 * is abandoned and the error shown.
 */
#include "windows/superproject/SuperCvSave.h"

#include <cstdint>
#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "phase2/semantics/Scope.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modVBModule.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"

namespace codrovan::SuperCvSave {

namespace {

std::u16string Title() {
    return std::u16string(ProgramInfo::kTitle);
}

// The files a data file holds: source whose code was parsed, no binaries.
bool IsSaved(const FileRecord& file) {
    return file.CodeParsed && !file.IsBinary;
}

// VB.NET names are only unique with their module's qualified name; classic names go without.
std::u16string ModulePrefix(int32_t fileNr, int32_t vbModuleNr) {
    // A qualified name "A.B" gives the prefix "A.B."; an empty one gives no prefix, so no key
    // starts with a lone dot.
    if (!IsNetVersion(FileModule::GetVBVersion(fileNr))) return {};
    std::u16string name = modVBModule::VBModuleQualifiedName(vbModuleNr);
    if (!name.empty()) name += u'.';
    return name;
}

// Live for the combination: the events nobody raises and the unused parameters of a signature
// count as live; exposed unused code too, unless the user chose to have it dead.
bool IsLive(int32_t state, bool markExposedDead) {
    return markExposedDead ? !DeadCode::IsDead(state, true) : !DeadCode::IsDeadNotExposed(state, true);
}

// Fields "3", "12" and "40" become "3,12,40". The comma depends on the line already having text,
// so the first field must not be empty.
std::u16string Join(std::initializer_list<std::u16string> fields) {
    std::u16string line;
    for (const std::u16string& field : fields) {
        if (!line.empty()) line += u',';
        line += field;
    }
    return line;
}

}  // namespace

bool WriteDazavazData(SudOutput& out, bool MarkExposedDead) {
    const FileTable& files = Files();
    const ProcTable& procs = Procs();
    const IdentTable& idents = Idents();
    const StructTable& structs = Structs();

    // The procedures of each saved file in table order, found in one pass.
    std::vector<std::vector<int32_t>> procsOfFile(static_cast<size_t>(files.Count()) + 1);
    // The counts stand on the fourth line, ahead of the records, so they are taken in advance.
    // They must use the same tests as the writing below: a reader holds no more entries than this
    // line announces.
    int32_t fileCount = 0, procCount = 0;
    for (int32_t f = 1; f <= files.Count(); ++f)
        if (IsSaved(files[f])) ++fileCount;
    for (int32_t p = 1; p <= procs.Count(); ++p) {
        const ProcRecord& proc = procs[p];
        // The order matters: the file number is checked before it is used as an index into the
        // file table.
        if (proc.IsDeclarations || !files.IsValid(proc.FileNr) || !IsSaved(files[proc.FileNr])) continue;
        // File numbers start at 1, so the vector has one slot more than there are files and slot 0
        // stays empty.
        procsOfFile[static_cast<size_t>(proc.FileNr)].push_back(p);
        ++procCount;
    }

    std::u16string title, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(title, titleUsed, version);
    // The chain stops at the first line that fails and returns without end markers, since no file
    // record has been started yet.
    if (!out.WriteLine(SudFile::kHeader) || !out.WriteLine(title) ||
        !out.WriteLine(SudFile::DateField(ReportClock::Now())) ||
        !out.WriteLine(Join({SudFile::IntField(fileCount), SudFile::IntField(procCount),
                             SudFile::IntField(idents.Count()), SudFile::IntField(structs.Count())})) ||
        !out.WriteLine(SudFile::kStartFiles))
        return false;

    bool ok = true;
    for (int32_t f = 1; ok && f <= files.Count(); ++f) {
        const FileRecord& file = files[f];
        if (!IsSaved(file)) continue;
        ok = out.WriteLine(
            Join({SudFile::TextField(file.Path), SudFile::TextField(FileModule::GetDisplayName(f)),
                  SudFile::IntField(file.LineCount), SudFile::IntField(file.LLOC),
                  SudFile::IntField(file.CommentLines), SudFile::IntField(file.WhitespaceLines)}));
        for (const int32_t p : procsOfFile[static_cast<size_t>(f)]) {
            if (!ok) break;
            const ProcRecord& proc = procs[p];
            const std::u16string key =
                ModulePrefix(f, proc.VBModuleNr) + ProcModule::GetDisplayName(p, false, false);
            ok = out.WriteLine(
                Join({SudFile::TextField(key), SudFile::BoolField(IsLive(proc.Dead, MarkExposedDead)),
                      SudFile::IntField(proc.CallerCount)}));
        }
        // After a failed procedure line the end mark is skipped and the failure kept; a plain
        // assignment would let a later success hide it.
        ok = ok && out.WriteLine(SudFile::kEndFile);
    }
    // WriteLine stands left of the || so that the marker is attempted even when a file record
    // failed. With `!ok` first, the short circuit would leave it out.
    if (!out.WriteLine(SudFile::kEndFiles) || !ok) {
        out.WriteLine(SudFile::kEndIdents);
        return false;
    }

    // No entry is filtered out here, not even one whose file is not saved, because the fourth line
    // announced idents.Count() as it stands. The types below follow the same rule.
    for (int32_t i = 1; ok && i <= idents.Count(); ++i) {
        const IdentRecord& ident = idents[i];
        const std::u16string key = ModulePrefix(ident.FileNr, ident.VBModuleNr) + ident.Name + ident.TypeChar;
        const std::u16string path = files.IsValid(ident.FileNr) ? files[ident.FileNr].Path : u"";
        // The last two flags come from the same LivenessState. The first follows MarkExposedDead;
        // the second does not depend on that choice.
        ok = out.WriteLine(
            Join({SudFile::TextField(key), SudFile::BoolField(ident.IsConst), SudFile::TextField(path),
                  SudFile::BoolField(IsLive(ident.LivenessState, MarkExposedDead)),
                  SudFile::BoolField(!DeadCode::IsDead(ident.LivenessState, false))}));
    }
    if (!out.WriteLine(SudFile::kEndIdents) || !ok) return false;

    for (int32_t t = 1; ok && t <= structs.Count(); ++t) {
        const StructRecord& type = structs[t];
        const std::u16string key = ModulePrefix(type.FileNr, type.VBModuleNr) + type.Name;
        const std::u16string path = files.IsValid(type.FileNr) ? files[type.FileNr].Path : u"";
        // The kind is stored as its number, so renumbering the enum would change what the file
        // says.
        ok = out.WriteLine(Join({SudFile::TextField(key), SudFile::IntField(static_cast<int32_t>(type.Kind)),
                                 SudFile::TextField(path),
                                 SudFile::BoolField(IsLive(type.LivenessState, MarkExposedDead))}));
    }
    return ok;
}

bool SaveDazavazData(std::u16string_view filename, std::optional<bool> MarkExposedDead) {
    UserPrompts& prompts = TheHost().Prompts();
    if (AnalysisState().AnalysisPhase < 2) {
        prompts.MsgBox(
            u"Analyze a project and let the analysis to complete before saving it for Super Codrovan.",
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, Title());
        return false;
    }
    std::u16string path(filename);
    if (path.empty()) {
        FileDialogRequest request;
        request.save = true;
        request.title = u"Save super project data as";
        request.filter = std::u16string(SudFile::kFileFilter);
        request.defaultExtension = std::u16string(SudFile::kExtension);
        request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                        FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
        path = prompts.FileDialog(request).path;
        // An empty path from the dialog ends the save quietly, with no message.
        if (path.empty()) return false;
    }
    bool markDead = false;
    // This tests whether a choice was given, not its value: a caller passing false gets no
    // question and exposed code counts as live. Without a choice and without exposed code,
    // markDead also stays false.
    if (MarkExposedDead) {
        markDead = *MarkExposedDead;
    } else if (Scope::AnyDazavazExposes()) {
        const MsgBoxResult answer = prompts.MsgBox(
            u"This analysis found code that is exposed to other projects. If this code is not in use, would "
            u"you "
            u"like to mark it dead?",
            MsgBoxButtons::vbYesNoCancel, MsgBoxIcon::vbQuestion, Title());
        if (answer == MsgBoxResult::vbCancel) return false;
        markDead = answer == MsgBoxResult::vbYes;
    }

    SudFileOutput out;
    if (!out.Create(path)) {
        prompts.MsgBox(SudFile::ErrorDescription(out.Error()), MsgBoxButtons::vbOKOnly,
                       MsgBoxIcon::vbExclamation, Title());
        return false;
    }
    // Commit runs only after WriteDazavazData succeeded, so a partly written file never replaces
    // the earlier one.
    if (!WriteDazavazData(out, markDead) || !out.Commit()) {
        // The error is read before Abandon, so the message reports the failed write whatever the
        // clean-up does to the output's state.
        const int error = out.Error();
        out.Abandon();
        prompts.MsgBox(SudFile::ErrorDescription(error), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                       Title());
        return false;
    }
    return true;
}

}  // namespace codrovan::SuperCvSave
