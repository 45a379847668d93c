#include "phase1/input/ProjFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/FileSearch.h"
#include "readers/projects/MSBuildProperties.h"
#include "readers/projects/ProjFileReader.h"
#include "readers/projects/XMLReader.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/RequiredHook.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

ProjFileServices& ProjFileServicesOf() {
    static ProjFileServices services;
    return services;
}

namespace ProjFile {
namespace {

template <class Hook>
const Hook& Required(const Hook& hook, std::string_view name) {
    return RequiredHook(hook, "ProjFile", name);
}

// The warning box about an input that cannot be opened; the error joins the errors of the
// analysis with the file (and the line of a list) it concerns.
void Warn(const std::u16string& text, std::u16string_view file, int32_t lineNr = 0) {
    ErrorMessage::RecordError(text, 1, file, lineNr);
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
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

// What the passes over the references found for one project: the lists as they were resolved,
// and the project each entry names (0 for none yet).
struct ResolvedEntries {
    std::vector<std::u16string> dazavazs, assemblies;
    std::vector<int32_t> hits;
};

// The references of every project as the last pass resolved them, for the index as it stood. A
// folder reads its projects one at a time and resolves every project's references after each:
// while the index only grows, an entry that named a project names the same one (the first project
// of a key keeps it), so only the entries that named none are sought again.
struct ResolvedReferences {
    int64_t indexStarts = -1;
    int32_t indexed = 0;                    // the projects the index held at the last pass
    std::vector<ResolvedEntries> projects;  // by project number - 1
    int64_t lookUps = 0;
};

// Of the projects the index holds, the first one an entry names (0 for none): a GUID in braces, a
// project file, or with `assembly` an assembly name, each without regard to case. `since` the
// entry named none of the first `since` projects: only the ones after them can answer, and a few
// are asked directly, as the index would compare their keys.
int32_t LookUpEntry(const ProjModule::DazavazIndex& index, std::u16string_view entry, bool assembly,
                    int32_t since, int64_t& lookUps) {
    const bool isGuid = !assembly && entry.size() >= 2 && entry.front() == u'{' && entry.back() == u'}';
    constexpr int32_t kAskedDirectly = 8;
    if (since > 0 && Projs().Count() - since <= kAskedDirectly) {
        if (entry.empty()) return 0;
        for (int32_t nr = since + 1; nr <= Projs().Count(); ++nr) {
            const ProjRecord& record = Projs()[nr];
            const std::u16string& key = assembly ? record.Name : isGuid ? record.Guid : record.ProjFilename;
            if (!key.empty() && TextView::EqualsNoCase(key, entry)) return nr;
        }
        return 0;
    }
    ++lookUps;
    if (assembly) return index.ByAssemblyName(entry);
    return isGuid ? index.ByGUID(entry) : index.ByFilename(entry);
}

// The same names in the same order. Each pass compares every project's lists with the ones it
// resolved last; the bytes of a name are compared at once, where the text's own comparison goes
// unit by unit.
bool SameNames(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), TextView::EqualUnits{});
}

void ResolveReferences(int32_t projNr, const ProjModule::DazavazIndex& index, ResolvedEntries& kept,
                       int32_t indexed, int64_t& lookUps) {
    const auto& proj = Projs()[projNr];
    const size_t count = proj.RefersDazavazs.size() + proj.RefersAssemblies.size();
    // Entries resolved for another list, or never, are sought among all the projects.
    int32_t since = indexed;
    if (kept.hits.size() != count || !SameNames(kept.dazavazs, proj.RefersDazavazs) ||
        !SameNames(kept.assemblies, proj.RefersAssemblies)) {
        kept.dazavazs = proj.RefersDazavazs;
        kept.assemblies = proj.RefersAssemblies;
        kept.hits.assign(count, 0);
        since = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        if (kept.hits[i] != 0) continue;
        const bool assembly = i >= proj.RefersDazavazs.size();
        const std::u16string& entry =
            assembly ? proj.RefersAssemblies[i - proj.RefersDazavazs.size()] : proj.RefersDazavazs[i];
        kept.hits[i] = LookUpEntry(index, entry, assembly, since, lookUps);
    }
    // Every reference found is added again, in the order of the entries, as a pass that sought
    // them all would: one taken away since is back.
    for (const int32_t hit : kept.hits) {
        if (hit != 0 && hit != projNr) ProjModule::AddDazavazReference(projNr, hit);
    }
}

void ResolveReferences(int32_t projNr, const ProjModule::DazavazIndex& index) {
    ResolvedEntries entries;
    int64_t lookUps = 0;
    ResolveReferences(projNr, index, entries, 0, lookUps);
}

// AddDazavaz for a file that no project of the table has.
bool AddUnlistedDazavaz(std::u16string_view projFilename, VBVersionCode vbVersionHint, bool showErrors);

}  // namespace

bool OpenInput(std::u16string_view path, bool nonInteractive) {
    if (!Filename::FileExists(path) && Filename::DirectoryExists(path)) return OpenDirectory(path);
    // A path that names nothing goes to OpenFile too, for its message of a missing file: an
    // analysis that ends without a word leaves the user guessing.
    return OpenFile(path, nonInteractive);
}

bool OpenFile(std::u16string_view path, bool nonInteractive) {
    auto& state = AnalysisState();
    if (!Filename::FileExists(path)) {
        Warn(u"Cannot open file " + std::u16string(path) + u". File doesn't exist.", path);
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
    // The tree is walked once for the three searches below and for the files of the folder's own
    // project: walking it for each listed every folder and looked up its subfolders four times.
    // The walk is the analysis's while the folder is opened, where the folder project finds it.
    // A folder opened again while it is being opened walks on its own and leaves the first walk.
    auto& walks = AnalysisContext::Current().Part<FolderWalks>().byFolder;
    struct KeptWalk {
        std::map<std::u16string, FileSearch>& walks;
        const std::u16string& folder;
        const bool kept = !walks.contains(folder);
        ~KeptWalk() {
            if (kept) walks.erase(folder);
        }
    } const keptWalk{walks, folder};
    std::optional<FileSearch> own;
    FileSearch* walked = nullptr;
    auto search = [&](const std::vector<std::u16string>& patterns) {
        if (services.SearchFiles) return services.SearchFiles(folder, patterns);
        if (walked == nullptr) {
            // Every real folder is visited once (device and inode), so links cannot loop.
            walked = keptWalk.kept ? &walks[folder] : &own.emplace();
            walked->Search(folder, patterns);
        } else {
            walked->SearchAgain(patterns);
        }
        return walked->NewEnum();
    };
    for (const auto& hit : search({u"*.vbg", u"*.sln"})) OpenInput(hit, true);
    const int32_t before = Projs().Count();
    for (const auto& hit : search({u"*.mak", u"*.vbp", u"*.vbproj", u"*.ebp", u"*.vbdproj"})) {
        if (AddDazavaz(hit, VBVersionCode::None, false)) ReadDazavazs(Projs().Count(), VBVersionCode::None);
    }
    // The folder project gathers the source files that no project of the folder names. When the
    // projects found name them all, it would only repeat them: a folder holding one .vbp (and its
    // .vbw, its compiled .exe) is one project, not two.
    if (Projs().Count() > 0) {
        bool unclaimed = false;
        for (const auto& hit : search({u"*.*"})) {
            if (!FileModule::IsCodeKind(FileModule::GetFileKindByExtension(hit, VBVersionCode::None)))
                continue;
            if (FileModule::FindFile(hit, true) == 0) {
                unclaimed = true;
                break;
            }
        }
        if (!unclaimed) return true;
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
    // The reading in progress opens what the list names; the loop is the user's to mend, so it is
    // told rather than passed over.
    if (reading.AlreadyBeingRead()) {
        Warn(u"The list " + std::u16string(listFilename) +
                 u" is named while it is being read (by itself, or by a list it names); it is read once.",
             listFilename);
        return true;
    }
    std::u16string text = ExtFileread::ReadTextFile(listFilename);
    Text::NormalizeLineBreaks(text);  // lists written on Linux end their lines in LF alone
    if (text.empty()) {
        Warn(u"Cannot read file or file is empty:" + kCrLf + std::u16string(listFilename), listFilename);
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
                     std::u16string(listFilename) + kCrLf + u"Line: " + FromUtf8(std::to_string(lineNr)),
                 listFilename, lineNr);
            return false;
        }
        // A project the list named before is analysed once; naming it again is no failure (opening
        // an open project refuses it, and the whole list with it).
        if (ProjModule::FindDazavazByFilename(path) != 0) continue;
        if (!OpenInput(path, nonInteractive)) return false;
    }
    return true;
}

bool OpenDazavazGroup(std::u16string_view filename, bool nonInteractive) {
    auto& state = AnalysisState();
    const std::u16string ext = LowerExtension(filename);
    const bool solution = ext == u"sln";
    if (!solution && ext != u"vbg") return false;
    // The group is the whole input, not one of a folder's or a list's.
    const bool wholeInput = state.Kind == InputKind::None;
    if (state.Kind != InputKind::None) {
        state.Kind = InputKind::Several;
    } else {
        state.Kind = solution ? InputKind::Solution : InputKind::DazavazGroup;
        state.InputPath = std::u16string(filename);
    }
    auto reader = Required(ProjFileServicesOf().MakeGroupReader, "MakeGroupReader")(solution);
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
    // The projects listed so far, in one index that this loop only appends to: a search of the
    // table per project grew with the square of the group's projects.
    ProjModule::DazavazIndex listed;
    for (size_t i = 0; i < names.size(); ++i) {
        listed.IndexAppended();
        if (listed.ByFilename(names[i]) != 0 || !AddUnlistedDazavaz(names[i], version, true)) continue;
        auto& proj = Projs()[Projs().Count()];
        if (proj.Guid.empty()) proj.Guid = reader->GetDazavazGUID(static_cast<int32_t>(i) + 1);
    }
    // A solution of other languages' projects (or one whose project files are gone) reads
    // successfully and names nothing to analyse: as the whole input that is an empty analysis
    // reported as done, unless it is said.
    if (wholeInput && Projs().Count() == 0) {
        Warn(u"No Visual Basic project to analyse in " + path + u"." + kCrLf +
                 (solution ? u"A solution's projects are analysed when their project type is Visual Basic's "
                             u"(the first GUID of a Project line) and their project files exist."
                           : u"The group names no project file that exists and can be read."),
             path);
        return false;
    }
    const bool result = ReadDazavazs(count + 1, version);
    for (const auto& item : reader->GetSolutionItems()) FileModule::AddFile(item, FileKind::SolutionItem);
    return result;
}

bool AddDazavaz(std::u16string_view projFilename, VBVersionCode vbVersionHint, bool showErrors) {
    if (ProjModule::FindDazavazByFilename(projFilename) != 0) return false;
    return AddUnlistedDazavaz(projFilename, vbVersionHint, showErrors);
}

namespace {

bool AddUnlistedDazavaz(std::u16string_view projFilename, VBVersionCode vbVersionHint, bool showErrors) {
    if (Filename::DirectoryExists(projFilename)) {
        const int32_t nr = AddDazavazRecord(projFilename);
        if (nr == 0) return false;
        Projs()[nr].VBVersion = vbVersionHint;
        Projs()[nr].IsOpenedDirectory = true;
        return true;
    }
    auto& services = ProjFileServicesOf();
    ProjRecord header;
    if (!Required(services.ReadHeader, "ReadHeader")(projFilename, showErrors, header)) return false;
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
    Required(services.RegisterRootNamespace, "RegisterRootNamespace")(nr);
    return true;
}

}  // namespace

int32_t AddDazavazRecord(std::u16string_view projFilename) {
    if (Projs().Count() >= ProjTable::kMaxProjs) return 0;
    ProjRecord record;
    record.ProjFilename = std::u16string(projFilename);
    return Projs().Append(std::move(record));
}

bool ReadDazavazs(int32_t firstNr, VBVersionCode slnVBVersion) {
    const auto& readDazavaz = Required(ProjFileServicesOf().ReadDazavaz, "ReadDazavaz");
    const int32_t startUp = AnalysisState().StartupDazavazNr;
    const int32_t last = Projs().Count();
    auto read = [&](int32_t nr) { return readDazavaz(nr, slnVBVersion); };
    if (startUp >= firstNr && startUp <= last && !read(startUp)) return false;
    for (int32_t nr = firstNr; nr <= last; ++nr) {
        if (nr != startUp && !read(nr)) return false;
    }
    // A folder of many projects reads them one at a time and resolves the references of every
    // project after each: one index of the table, kept for the analysis and brought up to date
    // per pass, keeps that from growing with the cube of the projects.
    const ProjModule::DazavazIndex& index = ProjModule::RefreshedDazavazIndex();
    auto& resolved = AnalysisContext::Current().Part<ResolvedReferences>();
    if (resolved.indexStarts != index.Starts() || resolved.indexed > Projs().Count()) {
        resolved.projects.clear();
        resolved.indexed = 0;
        resolved.indexStarts = index.Starts();
    }
    resolved.projects.resize(static_cast<size_t>(Projs().Count()));
    for (int32_t nr = 1; nr <= Projs().Count(); ++nr)
        ResolveReferences(nr, index, resolved.projects[static_cast<size_t>(nr) - 1], resolved.indexed,
                          resolved.lookUps);
    resolved.indexed = Projs().Count();
    return true;
}

int64_t ReferenceLookUps() {
    return AnalysisContext::Current().Part<ResolvedReferences>().lookUps;
}

void ResolveDazavazReferences(int32_t projNr) {
    ResolveReferences(projNr, ProjModule::DazavazIndex());
}

namespace {

// The build settings of one configuration, as the project file writes them.
struct BuildSettings {
    bool read = false;  // a matching VS 2002/2003 element was found, or MSBuild evaluated the file
    std::u16string BaseAddress, Optimize, DefineDebug, DefineTrace, DefineConstants, OutputPath, MyType;
};

// Whether a project's evaluation for its default configuration, which its reading kept, gives
// what the evaluation for configName ("Configuration|Platform", both set before the first
// property) would give. The two differ only in Configuration and Platform, until one is set to
// the same value in both; so the default's serves where no condition or value reads either before
// then. The default configuration's own lines, <Configuration Condition=" '$(Configuration)' ==
// '' ">Debug</Configuration> in a group without a condition, set it in the one evaluation to what
// the other starts with, as the chosen configuration is nearly always the default.
bool DefaultEvaluationServes(XMLDocument& document, std::u16string_view configName) {
    const size_t bar = configName.find(u'|');
    // Without both parts the chosen evaluation sets neither.
    if (bar == std::u16string_view::npos) return true;
    struct Key {
        std::u16string_view name, value;
        bool settled = false;
    };
    Key keys[] = {{u"Configuration", configName.substr(0, bar)}, {u"Platform", configName.substr(bar + 1)}};
    // The key of the name, in any case; nullptr for another name.
    auto keyNamed = [&keys](std::u16string_view name) -> Key* {
        for (Key& k : keys)
            if (CaseFold::EqualsNoCase(name, k.name)) return &k;
        return nullptr;
    };
    // The key each reference of a text names, found as MSBuildProperties::Expand finds them; false
    // when `read` says so for one.
    auto eachRead = [&](std::u16string_view text, const auto& read) {
        size_t from = 0;
        while (true) {
            const size_t open = text.find(u"$(", from);
            if (open == std::u16string_view::npos) return true;
            const size_t close = text.find(u')', open + 2);
            if (close == std::u16string_view::npos || close == open + 2) return true;
            if (!read(keyNamed(text.substr(open + 2, close - open - 2)))) return false;
            from = close + 1;
        }
    };
    auto readsNoUnsettled = [&](std::u16string_view text) {
        return eachRead(text, [](const Key* key) { return key == nullptr || key->settled; });
    };
    for (const auto& group : document.GetNodes(u"/Project/PropertyGroup")) {
        const std::u16string condition = group->Attributes().Value(u"Condition");
        if (!readsNoUnsettled(condition)) return false;
        for (const auto& child : group->Children()) {
            if (keys[0].settled && keys[1].settled) return true;
            if (child->NodeType() != XMLNodeType::Element) continue;
            const XMLAttributes& attributes = child->Attributes();
            const bool conditional = attributes.Exists(u"Condition");
            const std::u16string own = conditional ? attributes.Value(u"Condition") : std::u16string();
            const std::u16string text = child->Text();
            if (!readsNoUnsettled(text)) return false;
            Key* named = keyNamed(child->Name());
            if (readsNoUnsettled(own)) {
                // Evaluated alike in both; a key set for certain is the same in both from here.
                if (named != nullptr && condition.empty() && !conditional) named->settled = true;
                continue;
            }
            // A condition that reads the key it sets, and nothing else: its outcome in each
            // evaluation follows from the key's value there.
            if (named == nullptr || !condition.empty() || text.find(u"$(") != std::u16string::npos ||
                !eachRead(own, [named](const Key* key) { return key == named; }))
                return false;
            MSBuildProperties alone;
            const bool inDefault = alone.ConditionHolds(own);
            alone.SetValue(named->name, named->value);
            const bool inChosen = alone.ConditionHolds(own);
            if (inDefault && (inChosen || text == named->value))
                named->settled = true;
            else if (inDefault || inChosen)
                return false;
        }
    }
    return true;
}

BuildSettings ReadSettingsOf(const ProjRecord& proj, std::u16string_view configuration,
                             std::u16string_view configName) {
    BuildSettings settings;
    // An unreadable project file leaves the settings empty; the project reader has reported it.
    try {
        if (proj.VBVersion == VBVersionCode::VB2002 || proj.VBVersion == VBVersionCode::VB2003) {
            XMLReader reader;
            const std::shared_ptr<XMLDocument> document = reader.ReadFile(proj.ProjFilename);
            if (!document) return settings;
            for (const auto& config :
                 document->GetNodes(u"\\VisualStudioProject\\VisualBasic\\Build\\Settings\\Config")) {
                const XMLAttributes& a = config->Attributes();
                if (a.Value(u"Name") != configuration) continue;
                settings.read = true;
                settings.BaseAddress = a.Value(u"BaseAddress");
                settings.Optimize = a.Value(u"Optimize");
                settings.DefineDebug = a.Value(u"DefineDebug");
                settings.DefineTrace = a.Value(u"DefineTrace");
                settings.DefineConstants = a.Value(u"DefineConstants");
                settings.OutputPath = a.Value(u"OutputPath");
                break;
            }
            document->Delete();
        } else if (proj.VBVersion >= VBVersionCode::VB2005) {
            MSBuildProperties evaluated;
            const MSBuildProperties* properties = &evaluated;
            // The project file was read and parsed while the input opened: unchanged, that parse
            // serves, and so does the reading's evaluation where the configuration leaves it alike.
            auto& readings = AnalysisContext::Current().Part<ProjectFileReadings>();
            if (auto document = readings.ParseForSettings(proj.ProjFilename)) {
                const auto reading = readings.Find(proj.ProjFilename);
                const MSBuildProperties* kept =
                    reading && reading->parsed ? reading->parsed->properties.get() : nullptr;
                if (kept && kept->XMLDocument() == document &&
                    kept->Value(u"MSBuildProjectFullPath") == proj.ProjFilename &&
                    DefaultEvaluationServes(*document, configName))
                    properties = kept;
                else
                    evaluated.Initialize(proj.ProjFilename, configName, std::move(document));
            } else {
                readings.Count(proj.ProjFilename, 1, 1);
                evaluated.Initialize(proj.ProjFilename, configName);
            }
            settings.read = true;
            settings.BaseAddress = properties->Value(u"BaseAddress");
            settings.Optimize = properties->Value(u"Optimize");
            settings.DefineDebug = properties->Value(u"DefineDebug");
            settings.DefineTrace = properties->Value(u"DefineTrace");
            settings.DefineConstants = std::u16string(
                TextView::Trim(properties->Value(u"DefineConstants"), TextView::Blanks::SpaceTab));
            settings.OutputPath = properties->Value(u"OutputPath");
            settings.MyType = properties->Value(u"MyType");
        }
    } catch (const VBError&) {
        return BuildSettings();
    }
    return settings;
}

// The companion constants of a MyType value; empty texts and -1 are not added.
struct MyTypeConstants {
    std::u16string_view myType, applicationType, computerType;
    int forms;  // -1 not added, 0 False, 1 True
    std::u16string_view userType;
    int webServices;
};
constexpr MyTypeConstants kMyTypes[] = {
    {u"Console", u"Console", u"Windows", -1, u"Windows", 1},
    {u"Web", u"", u"Web", 0, u"Web", 0},
    {u"WebControl", u"", u"Web", 0, u"Web", 1},
    {u"Windows", u"Windows", u"Windows", -1, u"Windows", 1},
    {u"WindowsForms", u"WindowsForms", u"Windows", 1, u"Windows", 1},
    {u"WindowsFormsWithCustomSubMain", u"Console", u"Windows", 1, u"Windows", 1},
};

bool IsTrueText(std::u16string_view text) {
    return CaseFold::LowerText(text) == u"true";
}

}  // namespace

void ApplyBuildConfiguration() {
    const auto& state = AnalysisState();
    const std::u16string& chosen = state.ChosenConfiguration;
    switch (state.Kind) {
        case InputKind::Several:
        case InputKind::DazavazList:
        case InputKind::Folder: {
            std::vector<int32_t> versions;
            for (const auto& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
            if (DazavazMainModule::GetMinVBVersion(versions) < static_cast<int32_t>(VBVersionCode::VB2002))
                return;
            for (int32_t n = 1; n <= Projs().Count(); ++n) ReadBuildSettings(n, chosen);
            return;
        }
        case InputKind::NetDazavaz:
            ReadBuildSettings(1, chosen);
            return;
        case InputKind::Solution: {
            auto reader = Required(ProjFileServicesOf().MakeGroupReader, "MakeGroupReader")(true);
            if (!reader || reader->Read(state.InputPath, false) == 0) return;
            for (int32_t n = 1; n <= Projs().Count(); ++n) {
                const std::u16string guid = Projs()[n].Guid;
                if (!guid.empty()) ReadBuildSettings(n, reader->SLNConfigToDazavazConfig(guid, chosen));
            }
            return;
        }
        default:
            return;
    }
}

void ReadBuildSettings(int32_t projNr, std::u16string_view configName) {
    if (configName.empty() || !Projs().IsValid(projNr)) return;
    if (!Filename::FileExists(Projs()[projNr].ProjFilename)) return;
    const size_t bar = configName.find(u'|');
    const std::u16string configuration(configName.substr(0, bar));
    const std::u16string platform(bar == std::u16string_view::npos ? u"" : configName.substr(bar + 1));
    if (Projs()[projNr].VBVersion >= VBVersionCode::VB2008) AddWPFItems(projNr, configName);
    ProjRecord& proj = Projs()[projNr];
    const BuildSettings settings = ReadSettingsOf(proj, configuration, configName);
    if (settings.read) {
        // A number too large to read is outside the range as well.
        const double value = VBBuiltins::ValOrNothing(settings.BaseAddress).value_or(0);
        proj.BaseAddress = value >= -2147483648.0 && value <= 4294967295.0
                               ? static_cast<uint32_t>(static_cast<int64_t>(value))
                               : 0;
    }
    if (!IsNetVersion(proj.VBVersion)) return;

    auto& services = ProjFileServicesOf();
    const auto& addConstant = Required(services.AddBuiltinConstant, "AddBuiltinConstant");
    auto addText = [&](std::u16string_view name, std::u16string_view text) {
        if (!text.empty()) addConstant(name, Variant::FromString(std::u16string(text)), projNr);
    };
    auto addBoolean = [&](std::u16string_view name, int value) {
        if (value >= 0) addConstant(name, Variant::FromBoolean(value != 0), projNr);
    };
    if (IsTrueText(settings.DefineDebug)) addBoolean(u"Debug", 1);
    if (IsTrueText(settings.DefineTrace)) addBoolean(u"Trace", 1);
    addConstant(u"Config", Variant::FromString(configuration), projNr);
    Required(services.AddDazavazConstants, "AddDazavazConstants")(settings.DefineConstants, projNr);
    if (!settings.MyType.empty()) {
        addText(u"_MyType", settings.MyType);
        for (const auto& entry : kMyTypes) {
            if (entry.myType != settings.MyType) continue;
            addText(u"_MYAPPLICATIONTYPE", entry.applicationType);
            addText(u"_MYCOMPUTERTYPE", entry.computerType);
            addBoolean(u"_MYFORMS", entry.forms);
            addText(u"_MYUSERTYPE", entry.userType);
            addBoolean(u"_MYWEBSERVICES", entry.webServices);
            break;
        }
    }
    if (proj.VBVersion >= VBVersionCode::VB2005) {
        // VB2010 projects compile with the VB 9 compiler constants; the shared VB2010/12/13
        // format says nothing about its compiler.
        float compiler = 0;
        switch (proj.VBVersion) {
            case VBVersionCode::VB2005:
                compiler = 8.0F;
                break;
            case VBVersionCode::VB2008:
            case VBVersionCode::VB2010:
                compiler = 9.0F;
                break;
            case VBVersionCode::VB2012:
            case VBVersionCode::VB2013:
                compiler = 11.0F;
                break;
            default:
                break;
        }
        if (compiler != 0) addConstant(u"VBC_VER", Variant::FromSingle(compiler), projNr);
        const std::u16string_view target = proj.Type == DazavazType::WindowsExe     ? u"winexe"
                                           : proj.Type == DazavazType::ConsoleExe   ? u"exe"
                                           : proj.Type == DazavazType::ClassLibrary ? u"library"
                                                                                    : u"";
        addText(u"TARGET", target);
        addConstant(u"PLATFORM", Variant::FromString(platform), projNr);
    }

    if (settings.Optimize.empty())
        proj.Optimization = 0;
    else
        proj.Optimization = IsTrueText(settings.Optimize) ? 16 : 2;
    if (!settings.OutputPath.empty()) {
        const std::u16string folder = Filename::ResolvePath(proj.ProjFilename, settings.OutputPath);
        std::u16string outputName;
        if (proj.Type == DazavazType::WindowsExe || proj.Type == DazavazType::ConsoleExe)
            outputName = proj.Name + u".exe";
        else if (proj.Type == DazavazType::ClassLibrary)
            outputName = proj.Name + u".dll";
        if (!proj.Name.empty() && !outputName.empty() && !folder.empty())
            proj.EXEName = Filename::GetAbsolutePath(folder, outputName);
    }
}

void AddWPFItems(int32_t projNr, std::u16string_view configName) {
    if (!Projs().IsValid(projNr)) return;
    const std::u16string projFolder = Filename::GetDirectory(Projs()[projNr].ProjFilename);
    // The intermediate folder is worked out at the first page: most projects have none.
    std::optional<std::u16string> intermediate;
    auto intermediateFolder = [&]() -> const std::u16string& {
        if (!intermediate) {
            const size_t bar = configName.find(u'|');
            const std::u16string configuration(configName.substr(0, bar));
            const std::u16string platform(bar == std::u16string_view::npos ? u""
                                                                           : configName.substr(bar + 1));
            const std::u16string lowerPlatform = CaseFold::LowerText(platform);
            intermediate =
                Filename::GetAbsolutePath(projFolder, lowerPlatform == u"x86" || lowerPlatform == u"x64"
                                                          ? u"obj/" + platform + u"/" + configuration
                                                          : u"obj/" + configuration);
        }
        return *intermediate;
    };
    // The list grows while generated files join the project.
    const std::vector<int32_t> members = Projs()[projNr].FileNrs;
    for (const int32_t xamlNr : members) {
        if (!Files().IsValid(xamlNr) || Files()[xamlNr].Kind != FileKind::XAMLFile) continue;
        const std::u16string xamlPath = Files()[xamlNr].Path;
        std::u16string rootName;
        try {
            XMLReader reader;
            reader.SetRootOnly(true);
            const std::shared_ptr<XMLDocument> document = reader.ReadFile(xamlPath);
            if (!document || !document->Root) continue;
            rootName = document->Root->Name();
            document->Delete();
        } catch (const VBError&) {
            continue;
        }
        if (rootName != u"Page" && rootName != u"PageFunction" && rootName != u"Window" &&
            rootName != u"UserControl" && rootName != u"Application")
            continue;
        const std::u16string generatedName = Filename::GetBaseName(xamlPath) + u".g.vb";
        std::u16string generated = Filename::GetAbsolutePath(intermediateFolder(), generatedName);
        if (!Filename::FileExists(generated)) {
            // The build mirrors the page's subfolder below the intermediate folder.
            const std::u16string relative = Filename::GetRelativePath(projFolder, xamlPath);
            const std::u16string subfolder = Filename::GetDirectory(relative);
            if (!subfolder.empty() && !subfolder.starts_with(u"..") && !Filename::IsAbsolutePath(subfolder))
                generated = Filename::GetAbsolutePath(intermediateFolder(), subfolder + u"/" + generatedName);
        }
        const int32_t codeBehind = FileModule::FindDependentUponFile(xamlNr);
        const bool analysed = Files().IsValid(codeBehind) && Files()[codeBehind].Selected;
        const int32_t nr =
            FileModule::AddFile(generated, analysed ? FileKind::CodeFileGenerated : FileKind::UnanalyzedFile);
        if (nr <= 0) continue;
        Files()[nr].IsGenerated = true;
        if (analysed) Files()[nr].Selected = true;
        ProjModule::AddFileToDazavaz(nr, projNr);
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
