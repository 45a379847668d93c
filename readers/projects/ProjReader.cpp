#include "readers/projects/ProjReader.h"

#include <chrono>
#include <cmath>
#include <set>

#include "readers/projects/FileSearch.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

FileDate ToFileDate(const std::optional<DateTimeParts>& date) {
    if (!date) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{date->Year}, month{static_cast<unsigned>(date->Month)},
                             day{static_cast<unsigned>(date->Day)}};
    if (!ymd.ok()) return std::nullopt;
    return sys_seconds{sys_days{ymd}} + hours{date->Hour} + minutes{date->Minute} + seconds{date->Second};
}

// The name and extension of a path written with "\" or "/".
std::u16string LastName(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The files that hold library references, in file order: only these can stand for a project's
// output, and a walk of every file per project grew with files times projects.
struct ReferencingFiles {
    std::set<int32_t> fileNrs;
};

}  // namespace

bool ProjReader::Read(std::u16string_view projFilename, int32_t curProjNr, VBVersionCode slnVBVersion) {
    CurProjNr = curProjNr;
    if (projFilename.empty()) return true;
    if (Filename::DirectoryExists(projFilename)) return ReadFolder(projFilename, curProjNr);

    reader_ = std::make_unique<ProjFileReader>(*this, libraries_, [this] { return host_.StopAnalysis(); });
    reader_->ReuseFileReading(std::move(reuse_));
    const bool read = reader_->Read(projFilename, true, true);
    projectFileReads_ = reader_->ProjectFileReads();
    projectXMLReads_ = reader_->ProjectXMLReads();
    if (!read) {
        reader_.reset();
        return false;
    }
    ProjFileReader& r = *reader_;
    ProjRecord& rec = Projs()[curProjNr];
    if (r.VBVersion == VBVersionCode::VB2010_12_13 &&
        (slnVBVersion == VBVersionCode::VB2010 || slnVBVersion == VBVersionCode::VB2012 ||
         slnVBVersion == VBVersionCode::VB2013))
        rec.VBVersion = slnVBVersion;
    else
        rec.VBVersion = r.VBVersion;
    if (r.VBVersion == VBVersionCode::VB3) rec.TargetBits = 16;

    // A Currency value: four decimals, halves to even as every conversion to Currency rounds.
    rec.VBA.VBAVersion = static_cast<int64_t>(std::nearbyint(r.VBAVersion * 10000));
    rec.VBA.Host = r.Host;
    rec.IsVBDProj = r.IsVBDProj;
    rec.HelpFile = r.HelpFile;
    rec.HasOptionExplicit = r.HasOptionExplicit;
    rec.OptionStrict = r.OptionStrict;
    rec.OptionInfer = r.OptionInfer;
    rec.StartUpObject = r.StartUpObject;
    rec.MainForm = r.MainForm;
    rec.SplashScreen = r.SplashScreen;
    rec.Type = r.DazavazType;
    r.GetRefersDazavazs(rec.RefersDazavazs);
    r.GetRefersAssemblies(rec.RefersAssemblies);
    UnlocatedAssemblies = r.UnlocatedAssemblies();
    UnifiedAssemblies = r.UnifiedAssemblies();
    rec.Title = r.Title;
    rec.VBA.OriginalFilename = r.OriginalFilename;
    rec.VBA.OriginalFileDate = ToFileDate(r.OriginalFileDate);
    rec.UserVersion = r.UserVersion;
    rec.BaseAddress = static_cast<uint32_t>(r.BaseAddress);
    rec.Optimization = r.Optimization;
    if (rec.Type == DazavazType::VBAHost) rec.VBA.IsVBA = true;
    if (!r.Guid.empty()) rec.Guid = r.Guid;
    short configCount = 0;
    r.GetConfigs(configCount, rec.Configs);

    std::vector<std::u16string> imports;
    r.GetImports(imports);
    for (const std::u16string& import : imports) FileModule::AddImport(rec.ProjFileNr, import, u"");

    if (host_.IsSingleNetProjectInput()) host_.SetInputConfigs(rec.Configs);

    host_.AddBuiltInConstants(static_cast<int16_t>(curProjNr));
    host_.AddDazavazConstants(r.CondComp, static_cast<int16_t>(curProjNr));
    reader_.reset();
    return true;
}

void ProjReader::OnAddFile(const std::u16string& filename, FileKind filetype,
                           const std::u16string& description, const std::u16string& libid,
                           const std::u16string& /*vbName*/, bool isAutoGen, const std::u16string& versionReq,
                           const std::u16string& dependentUpon) {
    if (filetype == FileKind::DazavazFile) {
        // The project file's own entry is completed like any other below.
        const int32_t fileNr = AddDazavazFile(filename);
        if (fileNr <= 0) return;
        FileRecord& file = Files()[fileNr];
        file.Description = description;
        if (isAutoGen) file.IsGenerated = true;
        file.DependentUpon = dependentUpon;
        ProjModule::AddFileToDazavaz(fileNr, CurProjNr);
        return;
    }
    int32_t fileNr = 0;
    bool isLibrary = false;
    if (!libid.empty()) {
        if (const int32_t owner = LibraryOwner(filename)) {
            ProjModule::AddDazavazReference(CurProjNr, owner);
            return;
        }
        fileNr = FileModule::AddFile(FileModule::StripResourceNumber(filename), filetype);
        isLibrary = true;
    } else if (filetype == FileKind::VersionCompatibilityFile) {
        fileNr = FileModule::AddFile(FileModule::StripResourceNumber(filename), filetype);
        isLibrary = true;
    } else {
        fileNr = FileModule::AddFile(filename, filetype);
        if (fileNr > 0 && filetype == FileKind::LibraryReferenced && reader_ &&
            IsNetVersion(reader_->VBVersion)) {
            // A library that a VB.NET project references is a .NET assembly: phase 1 reads it so.
            Files()[fileNr].IsReferencedAssembly = true;
            Files()[fileNr].IsAssembly = true;
        }
    }
    if (fileNr <= 0) return;
    FileRecord& file = Files()[fileNr];
    if (isLibrary && !FileModule::HasReferenceToLibID(fileNr, libid)) {
        file.LibraryReferences.push_back({filename, libid, u"", versionReq});
        AnalysisContext::Current().Part<ReferencingFiles>().fileNrs.insert(fileNr);
    }
    file.Description = description;
    if (isAutoGen) file.IsGenerated = true;
    file.DependentUpon = dependentUpon;
    ProjModule::AddFileToDazavaz(fileNr, CurProjNr);
}

// The other analysed project whose output a reported library is: by the root namespace of an
// opened type library, else by the output file name.
int32_t ProjReader::LibraryOwner(const std::u16string& filename) {
    const int32_t count = Projs().Count();
    if (libraries_.InitLibInfo(filename, true)) {
        const std::u16string libName = libraries_.GetLibName();
        if (libName.empty()) return 0;
        for (int32_t nr = 1; nr <= count; ++nr)
            if (nr != CurProjNr && TextView::EqualsNoCase(Projs()[nr].RootNamespace, libName)) return nr;
        return 0;
    }
    const std::u16string name = LastName(filename);
    for (int32_t nr = 1; nr <= count; ++nr) {
        const ProjRecord& p = Projs()[nr];
        if (nr != CurProjNr && !p.EXEName.empty() && TextView::EqualsNoCase(LastName(p.EXEName), name))
            return nr;
    }
    return 0;
}

// Adds the project file. A library entry that stands for this project's output (listed by a
// project read before) becomes the project file's entry, and the projects that listed it refer to
// this project instead.
int32_t ProjReader::AddDazavazFile(const std::u16string& filename) {
    ProjRecord& rec = Projs()[CurProjNr];
    int32_t found = 0;
    const std::u16string exeName = LastName(rec.EXEName);
    for (const int32_t nr : AnalysisContext::Current().Part<ReferencingFiles>().fileNrs) {
        if (found != 0) break;
        if (!Files().IsValid(nr)) continue;
        const FileRecord& file = Files()[nr];
        if (file.LibraryReferences.empty()) continue;
        if ((!exeName.empty() && !Filename::FileExists(file.Path) &&
             TextView::EqualsNoCase(LastName(file.Path), exeName)) ||
            (!rec.Guid.empty() && FileModule::HasReferenceToLibID(nr, rec.Guid)) ||
            (!rec.RootNamespace.empty() && FileModule::HasReferenceToLibName(nr, rec.RootNamespace)))
            found = nr;
    }
    if (found > 0) {
        for (int32_t projNr = 1; projNr < Projs().Count(); ++projNr) {
            if (!Projs()[projNr].FileSet.contains(found)) continue;
            ProjModule::AddDazavazReference(projNr, CurProjNr);
            ProjModule::RemoveFileFromDazavaz(found, projNr);
        }
    }
    const int32_t fileNr = FileModule::AddFile(filename, FileKind::DazavazFile, found);
    Projs()[CurProjNr].ProjFileNr = fileNr;
    return fileNr;
}

bool ProjReader::ReadFolder(std::u16string_view folder, int32_t projNr) {
    // The folder being opened was walked for its projects: its files are in that walk.
    FileSearch own;
    std::vector<std::u16string> walked;
    const FileSearch* walk = AnalysisContext::Current().Part<FolderWalks>().Find(folder);
    if (walk != nullptr)
        walked = walk->FindAgain({u"*.*"});
    else
        own.Search(folder, {u"*.*"});
    VBVersionCode highest = VBVersionCode::None;
    for (const std::u16string& path : walk != nullptr ? walked : own.NewEnum()) {
        const FileKind kind = FileModule::GetFileKindByExtension(path, VBVersionCode::None);
        if (kind == FileKind::UnanalyzedFile) continue;
        const int32_t fileNr = FileModule::AddFile(path, kind);
        if (fileNr <= 0) continue;
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        if (Files()[fileNr].VBVersion > highest) highest = Files()[fileNr].VBVersion;
    }
    ProjRecord& rec = Projs()[projNr];
    if (rec.VBVersion == VBVersionCode::None) rec.VBVersion = highest;

    // The name is the last folder name followed by a slash; the root keeps its own name.
    std::u16string path(folder);
    while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.pop_back();
    std::u16string name = path == u"/" ? path : LastName(path) + u"/";
    rec.Name = name;
    rec.Title = name;
    rec.Type = DazavazType::Folder;
    // Loose files compile as in a project of their version: #If Win32 holds in a folder too.
    if (rec.VBVersion != VBVersionCode::None) host_.AddBuiltInConstants(static_cast<int16_t>(projNr));
    return true;
}

}  // namespace codrovan
