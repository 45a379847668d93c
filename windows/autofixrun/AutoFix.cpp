#include "windows/autofixrun/AutoFix.h"

#include <algorithm>

#include "devices/formats/SaveTextFileLike.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase2/resolution/VBARoutines.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/VBGRead.h"
#include "tables/ProjInfo.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Registry.h"

namespace codrovan {
namespace {

void Box(const std::u16string& text, MsgBoxIcon icon) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, icon, std::u16string(ProgramInfo::kTitle));
}

std::vector<int32_t> ProjectVersions() {
    std::vector<int32_t> versions;
    for (int32_t p = 1; p <= Projs().Count(); ++p)
        versions.push_back(static_cast<int32_t>(Projs()[p].VBVersion));
    return versions;
}

bool IsCopyKind(FileKind kind) {
    switch (kind) {
        case FileKind::UnanalyzedFile:
        case FileKind::ResourceFile:
        case FileKind::BinaryPropertyFile:
        case FileKind::RelatedFile:
        case FileKind::SolutionItem:
        case FileKind::ContentFile:
        case FileKind::DazavazWorkspace:
        case FileKind::DazavazUserOptionsFile:
        case FileKind::SolutionUserOptionsFile:
        case FileKind::WebInfoFile:
        case FileKind::XAMLFile:
            return true;
        default:
            return false;
    }
}

// Group and solution files are read by Visual Studio on Windows: relative paths use backslashes.
std::u16string RelativeForWindows(std::u16string_view base, std::u16string_view target) {
    std::u16string path = Filename::GetRelativePath(base, target);
    if (Filename::IsAbsolutePath(path)) return path;
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace

bool EnterpriseAutoFix::CanAutoFix() {
    if (VBARoutines::HasVBADazavaz()) {
        Box(u"Auto-fix is not available for VBA projects. Auto-fix cannot continue because such a project "
            u"has "
            u"been analyzed.",
            MsgBoxIcon::vbExclamation);
        return false;
    }
    const std::vector<int32_t> versions = ProjectVersions();
    if (!versions.empty() && DazavazMainModule::GetMinVBVersion(versions) == 3) {
        Box(u"Auto-fix is not available for projects made in Visual Basic 3.0. Auto-fix cannot continue "
            u"because "
            u"such a project has been analyzed.",
            MsgBoxIcon::vbExclamation);
        return false;
    }
    return true;
}

void EnterpriseAutoFix::AutoFix(AutoFixCommandHost& host) {
    if (!CanAutoFix()) return;
    AutoFixSettings settings;
    if (!host.DisplayOptions(settings)) return;
    generatedFile_.clear();
    severalGenerated_ = false;
    settings_ = settings;
    host_ = &host;
    chooser_ = &host.Chooser();
    lastRunCompleted_ = false;
    host.ShowProgress(Files().Count(), *this);
    host_ = nullptr;
    chooser_ = nullptr;
    host.UnloadOptions();
    // A cancelled or failed run has not completed: saying so would hide that the copy is partial.
    if (!lastRunCompleted_) {
        Box(u"Auto-fix stopped.", MsgBoxIcon::vbInformation);
        return;
    }
    if (!generatedFile_.empty() && !severalGenerated_ && Filename::FileExists(generatedFile_)) {
        const std::u16string fileClass = Registry::GetExtensionClass(generatedFile_);
        const std::u16string verb =
            fileClass.empty() ? std::u16string()
                              : VBParse::RemoveAmpersands(Registry::GetDefaultVerbCaption(fileClass));
        if (!verb.empty()) {
            const MsgBoxResult answer = TheHost().Prompts().MsgBox(
                u"Auto-fix has generated " + generatedFile_ + u". " + verb + u"?", MsgBoxButtons::vbYesNo,
                MsgBoxIcon::vbQuestion, std::u16string(ProgramInfo::kTitle) + u" Auto-fix");
            // The desktop opens the file with its program: no command line is built from the path.
            if (answer == MsgBoxResult::vbYes) TheHost().TheLauncher().OpenDocument(ToUtf8(generatedFile_));
            return;
        }
    }
    Box(u"Auto-fix completed.", MsgBoxIcon::vbInformation);
}

void EnterpriseAutoFix::RunAutoFix() {
    if (host_ == nullptr || chooser_ == nullptr) return;
    lastRunCompleted_ = ProcessAutoFixFiles(settings_, *chooser_, host_->Gauge());
    host_->CloseProgress();
}

bool EnterpriseAutoFix::ProcessAutoFixFiles(const AutoFixSettings& settings, ChooseFiles& chooser,
                                            QuilGauge* gauge) {
    settings_ = settings;
    problemIndex_ = 1;
    generatedSet_ = false;
    generatedFile_.clear();
    severalGenerated_ = false;
    chooser.Cache();
    fixer_.AutoFix_Init(settings.AutoPrefix, settings.DeadPrefix, settings.ManualPrefix);
    IndexProcedures();
    bool status = MakeAutoFixFilenames(settings.Destination);
    bool stopped = false;
    for (int32_t f = 1; f <= Files().Count() && status; ++f) {
        if (TheHost().Yield().ToUser()) {
            stopped = true;
            break;
        }
        if (gauge != nullptr) gauge->Add(1);
        status = HandleFile(f, chooser, status);
    }
    return !stopped && status;
}

bool EnterpriseAutoFix::HandleFile(int32_t fileNr, const ChooseFiles& chooser, bool status) {
    const FileRecord& file = Files()[fileNr];
    if (file.Missing) return true;
    if (IsCopyKind(file.Kind)) return Filename::FileExists(file.Path) ? CopyAutoFixFile(fileNr) : status;
    switch (file.Kind) {
        case FileKind::DazavazFile: {
            const bool classic =
                !Projs().IsValid(file.ProjNr) || Projs()[file.ProjNr].VBVersion < VBVersionCode::VB2002;
            return classic ? RewriteVBP(fileNr) : RewriteVBProj(file.ProjNr);
        }
        case FileKind::DazavazGroupFile:
        case FileKind::SolutionFile:
            return RewriteGroupFile(fileNr);
        default:
            break;
    }
    if (!file.CodeParsed) return true;
    if (file.IsBinary || !chooser.CachedSelected(fileNr)) return CopyAutoFixFile(fileNr);
    return AutoFixSourceFile(fileNr, settings_.AutoFixOption, settings_.ManualFixOption);
}

bool EnterpriseAutoFix::IsAutoFixOutputFile(int32_t fileNr) const {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (file.Missing) return false;
    if (IsCopyKind(file.Kind)) return Filename::FileExists(file.Path);
    if (file.Kind == FileKind::DazavazFile || file.Kind == FileKind::DazavazGroupFile ||
        file.Kind == FileKind::SolutionFile)
        return true;
    return file.CodeParsed;
}

std::u16string EnterpriseAutoFix::GetAutoFixFilename(int32_t fileNr) const {
    if (fileNr < 1 || static_cast<size_t>(fileNr) >= fileOutput_.size()) return {};
    return fileOutput_[static_cast<size_t>(fileNr)];
}

std::u16string EnterpriseAutoFix::ProjectOutputPath(int32_t projNr) const {
    if (projNr < 1 || static_cast<size_t>(projNr) >= projOutput_.size()) return {};
    return projOutput_[static_cast<size_t>(projNr)];
}

bool EnterpriseAutoFix::MakeAutoFixFilenames(const std::u16string& destination) {
    fileOutput_.assign(static_cast<size_t>(Files().Count()) + 1, std::u16string());
    projOutput_.assign(static_cast<size_t>(Projs().Count()) + 1, std::u16string());
    names_ = FilenameManipulator();
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (IsAutoFixOutputFile(f)) names_.AddFilename(Files()[f].Path);
    for (int32_t p = 1; p <= Projs().Count(); ++p)
        if (Projs()[p].ProjFileNr == 0) names_.AddFilename(Projs()[p].ProjFilename);
    names_.AddDone();
    const auto clash = [](const std::u16string& oldPath, const std::u16string& newPath) {
        Box(u"Internal error in autofix, making filenames:" + std::u16string(kCrLf) + u"Old: " + oldPath +
                kCrLf + u"New: " + newPath,
            MsgBoxIcon::vbCritical);
    };
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.Missing) continue;
        std::u16string& output = fileOutput_[static_cast<size_t>(f)];
        output = Filename::GetAbsolutePath(destination, names_.GetRelativeFilename(file.Path));
        if (Filename::PathExists(output)) {
            clash(file.Path, output);
            output.clear();
            return false;
        }
    }
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        const ProjRecord& proj = Projs()[p];
        std::u16string& output = projOutput_[static_cast<size_t>(p)];
        output = Filename::GetAbsolutePath(destination, names_.GetRelativeFilename(proj.ProjFilename));
        if (!Filename::PathExists(output)) continue;
        // A folder analysed as a project lands on the destination itself or on a folder made for
        // its files, which is fine as long as nothing is in it yet.
        if (Filename::DirectoryExists(output) && ProjInfo(p).IsDirectoryProj() &&
            Filename::DirectoryHasNoFiles(output))
            continue;
        clash(proj.ProjFilename, output);
        output.clear();
        return false;
    }
    return names_.CreateDirectoryTree(destination);
}

bool EnterpriseAutoFix::CopyAutoFixFile(int32_t fileNr) {
    const std::u16string& from = Files()[fileNr].Path;
    const std::u16string to = GetAutoFixFilename(fileNr);
    std::u16string error;
    if (Filename::CopyFile(from, to, error)) return true;
    Box(u"Cannot copy file " + from + kCrLf + u"to " + to + u":" + kCrLf + error, MsgBoxIcon::vbExclamation);
    return false;
}

bool EnterpriseAutoFix::RewriteVBProj(int32_t projNr) {
    const ProjRecord& proj = Projs()[projNr];
    if (proj.ProjFileNr == 0) {
        Box(u"No .vbproj file defined for " + proj.Name, MsgBoxIcon::vbExclamation);
        return false;
    }
    const std::u16string output = GetAutoFixFilename(proj.ProjFileNr);
    VBProjRewriter rewriter(*this);
    if (!rewriter.Process(Files()[proj.ProjFileNr].Path, output)) {
        Box(u"Failed to process " + output, MsgBoxIcon::vbExclamation);
        return false;
    }
    if (!rewriter.Save(output)) return false;
    if (AnalysisState().Kind == InputKind::NetDazavaz) SetGeneratedFile(output);
    return true;
}

bool EnterpriseAutoFix::RewriteGroupFile(int32_t fileNr) {
    const FileRecord& file = Files()[fileNr];
    std::unique_ptr<VBGRead> group;
    std::unique_ptr<SLNRead> solution;
    IProjGroupRead* reader = nullptr;
    IProjGroupModify* modify = nullptr;
    if (file.Kind == FileKind::DazavazGroupFile) {
        group = std::make_unique<VBGRead>();
        reader = group.get();
        modify = group.get();
    } else if (file.Kind == FileKind::SolutionFile) {
        solution = std::make_unique<SLNRead>();
        reader = solution.get();
        modify = solution.get();
    } else {
        return false;
    }
    const std::u16string output = GetAutoFixFilename(fileNr);
    SetGeneratedFile(output);
    if (reader->Read(file.Path, false) == ProjGroupReadResult::Failed) return false;
    const std::u16string folder = Filename::GetDirectory(output);
    const std::u16string oldFolder = Filename::GetDirectory(file.Path);
    // Only a reference that no longer leads to its file is changed; a file where every reference
    // still leads there is copied byte for byte, as its tabs, blank lines and encoding were.
    bool changed = false;
    const auto moved = [&](const std::u16string& oldPath, const std::u16string& newPath) {
        const bool differs = !newPath.empty() && Filename::GetRelativePath(oldFolder, oldPath) !=
                                                     Filename::GetRelativePath(folder, newPath);
        changed = changed || differs;
        return differs;
    };
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        const ProjRecord& proj = Projs()[p];
        const std::u16string newPath =
            proj.ProjFileNr != 0 ? GetAutoFixFilename(proj.ProjFileNr) : ProjectOutputPath(p);
        if (moved(proj.ProjFilename, newPath))
            modify->ChangeDazavazFilename(proj.ProjFilename, RelativeForWindows(folder, newPath));
    }
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& item = Files()[f];
        if (item.Kind != FileKind::SolutionItem || item.Missing) continue;
        if (moved(item.Path, GetAutoFixFilename(f)))
            modify->ChangeSolutionItemFilename(item.Path, RelativeForWindows(folder, GetAutoFixFilename(f)));
    }
    if (!changed) return CopyAutoFixFile(fileNr);
    // In the encoding of the original: a solution written as UTF-8 with its mark stays so.
    return ExtFilesave::SaveTextFileLike(output, modify->GetFileContents(), file.Path);
}

void EnterpriseAutoFix::SetGeneratedFile(const std::u16string& path) {
    if (!generatedSet_) {
        generatedSet_ = true;
        severalGenerated_ = false;
    }
    if (generatedFile_.empty())
        generatedFile_ = path;
    else
        severalGenerated_ = true;
}

void EnterpriseAutoFix::IndexProcedures() {
    nextProcOfFile_.assign(static_cast<size_t>(Procs().Count()) + 2, 0);
    firstProcOfFile_.assign(static_cast<size_t>(Files().Count()) + 1, 0);
    // One backward pass: each procedure learns the next one of its file.
    for (int32_t p = Procs().Count(); p >= 1; --p) {
        const int32_t fileNr = Procs()[p].FileNr;
        if (fileNr < 1 || fileNr > Files().Count()) continue;
        nextProcOfFile_[static_cast<size_t>(p)] = firstProcOfFile_[static_cast<size_t>(fileNr)];
        firstProcOfFile_[static_cast<size_t>(fileNr)] = p;
    }
}

}  // namespace codrovan
