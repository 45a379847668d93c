#include "analysis/ProjFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "analysis/AnalysisState.h"
#include "analysis/ProgramInfo.h"
#include "common/ExtFileread.h"
#include "common/Filename.h"
#include "common/VBBuiltins.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "platform/CaseFold.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "readers/FileSearch.h"

namespace codrovan {

ProjFileServices& ProjFileServicesOf() {
    static ProjFileServices services;
    return services;
}

namespace ProjFile {
namespace {

const std::u16string kCrLf = u"\r\n";

void Warn(const std::u16string& text) {
    UserPrompts::Current().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                  std::u16string(ProgramInfo::kTitle));
}

std::u16string LowerExtension(std::u16string_view path) {
    return CaseFold::LowerText(Filename::GetExtension(path));
}

InputKind KindOfVersion(VBVersionCode v) {
    if (v == VBVersionCode::VB3) return InputKind::VB3Dazavaz;
    if (v >= VBVersionCode::VB4 && IsClassicVersion(v)) return InputKind::ClassicDazavaz;
    return InputKind::NetDazavaz;
}

// Lines of a text, split at CR LF; a final line without its break counts too.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Marks a project list as being read while the object lives. A list that names itself, directly
// or through other lists, would otherwise be read again until the stack runs out; lists are told
// apart by device and inode, so that no spelling of the path escapes.
class ListReading {
  public:
    explicit ListReading(std::u16string_view listFilename) {
        struct stat st {};
        const std::string native = Filename::ToNativePath(listFilename);
        if (native.empty() || ::stat(native.c_str(), &st) != 0) return;
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        again_ = std::find(Lists().begin(), Lists().end(), id) != Lists().end();
        if (again_) return;
        Lists().push_back(id);
        entered_ = true;
    }
    ~ListReading() {
        if (entered_) Lists().pop_back();
    }
    ListReading(const ListReading&) = delete;
    ListReading& operator=(const ListReading&) = delete;
    bool AlreadyBeingRead() const { return again_; }

  private:
    static std::vector<std::pair<dev_t, ino_t>>& Lists() {
        static std::vector<std::pair<dev_t, ino_t>> lists;
        return lists;
    }
    bool entered_ = false;
    bool again_ = false;
};

}  // namespace

bool OpenInput(std::u16string_view path, bool nonInteractive) {
    if (Filename::FileExists(path)) return OpenFile(path, nonInteractive);
    if (Filename::DirectoryExists(path)) return OpenDirectory(path);
    return false;
}

bool OpenFile(std::u16string_view path, bool nonInteractive) {
    auto& state = AnalysisState();
    if (!Filename::FileExists(path)) {
        Warn(u"Cannot open file " + std::u16string(path) + u". File doesn't exist.");
        return false;
    }
    const std::u16string ext = LowerExtension(path);
    if (ext == u"vbg" || ext == u"sln") return OpenDazavazGroup(path, nonInteractive);
    if (ext == u"lst") {
        const InputKind kind = state.Kind != InputKind::None ? InputKind::Several : InputKind::DazavazList;
        state.Kind = kind;
        const bool result = OpenDazavazList(path, nonInteractive);
        state.Kind = kind;
        return result;
    }
    const int32_t count = Projs().Count();
    if (!AddDazavaz(path, VBVersionCode::None, true)) return false;
    if (Projs().Count() == 1) state.StartupDazavazNr = 1;
    const VBVersionCode version = Projs()[Projs().Count()].VBVersion;
    if (state.Kind != InputKind::None) {
        state.Kind = InputKind::Several;
    } else if (version < VBVersionCode::VB3) {
        state.Kind = InputKind::Several;
        return false;
    } else {
        state.Kind = KindOfVersion(version);
        state.InputPath = std::u16string(path);
    }
    return ReadDazavazs(count + 1, VBVersionCode::None);
}

bool OpenDirectory(std::u16string_view path) {
    auto& state = AnalysisState();
    if (!Filename::DirectoryExists(path)) return false;
    state.Kind = state.Kind != InputKind::None ? InputKind::Several : InputKind::Folder;
    const InputKind kind = state.Kind;
    auto& services = ProjFileServicesOf();
    const std::u16string folder(path);
    auto search = [&](const std::vector<std::u16string>& patterns) {
        if (services.SearchFiles) return services.SearchFiles(folder, patterns);
        // Every real folder is visited once (device and inode), so links cannot loop.
        FileSearch search;
        search.Search(folder, patterns);
        return search.NewEnum();
    };
    for (const auto& hit : search({u"*.vbg", u"*.sln"})) OpenInput(hit, true);
    const int32_t before = Projs().Count();
    for (const auto& hit : search({u"*.mak", u"*.vbp", u"*.vbproj", u"*.ebp", u"*.vbdproj"})) {
        if (AddDazavaz(hit, VBVersionCode::None, false)) ReadDazavazs(Projs().Count(), VBVersionCode::None);
    }
    if (!AddDazavaz(path, VBVersionCode::None, false)) return true;
    state.Kind = kind;
    const int32_t folderNr = Projs().Count();
    VBVersionCode highest = VBVersionCode::None;
    for (int32_t n = before + 1; n < folderNr; ++n) highest = std::max(highest, Projs()[n].VBVersion);
    Projs()[folderNr].DefaultVBVersion = highest;
    ReadDazavazs(folderNr, highest);
    return true;
}

bool OpenDazavazList(std::u16string_view listFilename, bool nonInteractive) {
    const ListReading reading(listFilename);
    // The reading in progress opens what the list names.
    if (reading.AlreadyBeingRead()) return true;
    const std::u16string text = ExtFileread::ReadTextFile(listFilename);
    if (text.empty()) {
        Warn(u"Cannot read file or file is empty:" + kCrLf + std::u16string(listFilename));
        return false;
    }
    int32_t lineNr = 0;
    for (const auto line : SplitLines(text)) {
        ++lineNr;
        if (line.empty()) continue;
        // Windows-style names in the list resolve with "\" as a separator.
        std::u16string entry(line);
        std::replace(entry.begin(), entry.end(), u'\\', u'/');
        const std::u16string path = Filename::ResolvePath(listFilename, entry);
        if (!Filename::PathExists(path)) {
            Warn(u"File or directory does not exist:" + kCrLf + path + kCrLf + kCrLf + u"Error loading " +
                 std::u16string(listFilename) + kCrLf + u"Line: " + FromUtf8(std::to_string(lineNr)));
            return false;
        }
        if (!OpenInput(path, nonInteractive)) return false;
    }
    return true;
}

bool OpenDazavazGroup(std::u16string_view filename, bool nonInteractive) {
    auto& state = AnalysisState();
    const std::u16string ext = LowerExtension(filename);
    const bool solution = ext == u"sln";
    if (!solution && ext != u"vbg") return false;
    if (state.Kind != InputKind::None) {
        state.Kind = InputKind::Several;
    } else {
        state.Kind = solution ? InputKind::Solution : InputKind::DazavazGroup;
        state.InputPath = std::u16string(filename);
    }
    auto& services = ProjFileServicesOf();
    if (!services.MakeGroupReader) return false;
    auto reader = services.MakeGroupReader(solution);
    if (!reader) return false;
    const std::u16string path(filename);
    const int32_t kind = reader->Read(path, !nonInteractive);
    if (kind == 0) return false;
    if (kind == 2) {
        FileModule::AddFile(path, FileKind::SolutionFile);
        const std::u16string suo = reader->GetSUOFilename();
        if (!suo.empty()) FileModule::AddFile(suo, FileKind::SolutionUserOptionsFile);
    } else {
        FileModule::AddFile(path, FileKind::DazavazGroupFile);
    }
    const int32_t count = Projs().Count();
    int32_t startUp = 0;
    const std::vector<std::u16string> names = reader->GetDazavazs(startUp);
    if (count == 0) {
        state.StartupDazavazNr = startUp == 0 && names.size() == 1 ? 1 : startUp;
        state.BuildConfigurations = reader->GetConfigs();
    }
    const VBVersionCode version = reader->GetVBVersion();
    for (size_t i = 0; i < names.size(); ++i) {
        if (!AddDazavaz(names[i], version, true)) continue;
        auto& proj = Projs()[Projs().Count()];
        if (proj.Guid.empty()) proj.Guid = reader->GetDazavazGUID(static_cast<int32_t>(i) + 1);
    }
    const bool result = ReadDazavazs(count + 1, version);
    for (const auto& item : reader->GetSolutionItems()) FileModule::AddFile(item, FileKind::SolutionItem);
    return result;
}

bool AddDazavaz(std::u16string_view projFilename, VBVersionCode vbVersionHint, bool showErrors) {
    if (ProjModule::FindDazavazByFilename(projFilename) != 0) return false;
    if (Filename::DirectoryExists(projFilename)) {
        const int32_t nr = AddDazavazRecord(projFilename);
        if (nr == 0) return false;
        Projs()[nr].VBVersion = vbVersionHint;
        Projs()[nr].IsOpenedDirectory = true;
        return true;
    }
    auto& services = ProjFileServicesOf();
    ProjRecord header;
    if (!services.ReadHeader || !services.ReadHeader(projFilename, showErrors, header)) return false;
    const int32_t nr = AddDazavazRecord(projFilename);
    if (nr == 0) return false;
    auto& proj = Projs()[nr];
    proj.Name = header.Name;
    proj.RootNamespace = header.RootNamespace;
    proj.EXEName = header.EXEName;
    if (!header.Guid.empty()) proj.Guid = header.Guid;
    proj.VBVersion = header.VBVersion;
    if (header.VBVersion == VBVersionCode::VB2010_12_13 && vbVersionHint > VBVersionCode::None)
        proj.VBVersion = vbVersionHint;
    if (services.RegisterRootNamespace) services.RegisterRootNamespace(nr);
    return true;
}

int32_t AddDazavazRecord(std::u16string_view projFilename) {
    if (Projs().Count() >= ProjTable::kMaxProjs) return 0;
    ProjRecord record;
    record.ProjFilename = std::u16string(projFilename);
    return Projs().Append(std::move(record));
}

bool ReadDazavazs(int32_t firstNr, VBVersionCode slnVBVersion) {
    auto& services = ProjFileServicesOf();
    const int32_t startUp = AnalysisState().StartupDazavazNr;
    const int32_t last = Projs().Count();
    auto read = [&](int32_t nr) { return services.ReadDazavaz && services.ReadDazavaz(nr, slnVBVersion); };
    if (startUp >= firstNr && startUp <= last && !read(startUp)) return false;
    for (int32_t nr = firstNr; nr <= last; ++nr) {
        if (nr != startUp && !read(nr)) return false;
    }
    for (int32_t nr = 1; nr <= Projs().Count(); ++nr) ResolveDazavazReferences(nr);
    return true;
}

void ResolveDazavazReferences(int32_t projNr) {
    const auto& proj = Projs()[projNr];
    std::vector<int32_t> hits;
    for (const auto& entry : proj.RefersDazavazs) {
        const bool isGuid = entry.size() >= 2 && entry.front() == u'{' && entry.back() == u'}';
        hits.push_back(isGuid ? ProjModule::FindDazavazByGUID(entry)
                              : ProjModule::FindDazavazByFilename(entry));
    }
    for (const auto& name : proj.RefersAssemblies)
        hits.push_back(ProjModule::FindDazavazByAssemblyName(name));
    for (const int32_t hit : hits) {
        if (hit != 0 && hit != projNr) ProjModule::AddDazavazReference(projNr, hit);
    }
}

void GetDazavazTitle(std::u16string& name, bool& titleUsed, std::u16string& version) {
    name.clear();
    titleUsed = false;
    version.clear();
    const int32_t count = Projs().Count();
    if (count == 0) return;
    const auto& state = AnalysisState();
    auto titleOf = [](int32_t nr) {
        const auto& p = Projs()[nr];
        return p.Title.empty() ? p.Name : p.Title;
    };
    auto fromProject = [&](int32_t nr) {
        name = titleOf(nr);
        titleUsed = !Projs()[nr].Title.empty();
        version = Projs()[nr].UserVersion;
    };
    switch (state.Kind) {
        case InputKind::None:
        case InputKind::Several:
        case InputKind::DazavazList:
            for (int32_t nr = 1; nr <= std::min(count, 4); ++nr) {
                if (nr > 1) name += u" + ";
                name += titleOf(nr);
            }
            if (count >= 5) name += u" etc.";
            break;
        case InputKind::ClassicDazavaz:
        case InputKind::NetDazavaz:
        case InputKind::VB3Dazavaz:
            fromProject(1);
            break;
        case InputKind::Solution:
        case InputKind::DazavazGroup: {
            int32_t nr = state.StartupDazavazNr;
            if (nr == 0 && count == 1) nr = 1;
            if (nr >= 1 && nr <= count)
                fromProject(nr);
            else
                name = Filename::GetBaseName(state.InputPath);
            break;
        }
        case InputKind::Folder:
            name = Filename::GetLastPart(state.InputPath, true);
            break;
    }
}

}  // namespace ProjFile
}  // namespace codrovan
