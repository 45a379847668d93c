/*
 * Builds the project tree from the analysis tables: a root, project nodes, folders by file type or
 * by path depending on the style, and below them files, modules and procedures. Nodes are found
 * again by keys made of a kind word and a number, and GetNodeType reads the kind back from the
 * key. Parents must be added before their children, because AddNode refuses a node whose parent
 * key is missing. A file or module may hold one placeholder until it is opened or something in it
 * is selected; FillFileBranch and FillModuleBranch then fill it, and its sort flag marks it as
 * filled. Selecting by code moves the selection silently, while clicks, moves by key and right
 * clicks also pass through ReportNodeSelected, which tells the owner.
 */
#include "windows/trees/DazavazTree.h"

#include <algorithm>

#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "phase2/resolution/VBARoutines.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/PathResolve.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/ProjInfo.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "toolkit/logic/Keyboard.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "windows/tools/Images.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {

namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kNone = KeyedTree::kNoNode;

// FillModuleBranch recognises a placeholder by this text, so it must differ from each name a real
// node can have.
constexpr char16_t kPlaceholder[] = u"- - -";
constexpr int32_t kPlaceholderIcon = 44;
// Expanded and Collapsed swap these two icons and leave a node with any other icon alone, so a
// folder needs no further mark.
constexpr int32_t kClosedFolder = 1;
constexpr int32_t kOpenFolder = 2;
// Filling a file with more procedures than this shows the hourglass.
constexpr int32_t kHourglassProcs = 200;

std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

std::u16string FileKey(int32_t fileNr) {
    return u"File" + Number(fileNr);
}
std::u16string ModuleKey(int32_t moduleNr) {
    return u"Module" + Number(moduleNr);
}
std::u16string ProcKey(int32_t procNr) {
    return u"Proc" + Number(procNr);
}

bool StartsWith(std::u16string_view text, std::u16string_view head) {
    return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

// The number after a kind word of a key; 0 when none follows.
int32_t NumberAfter(std::u16string_view key, size_t length) {
    int64_t n = 0;
    // The loop stops as soon as n reaches INT32_MAX, so one more digit cannot overflow the 64-bit
    // sum, and the result is then capped. "Module123" with length 6 gives 123.
    for (size_t i = length; i < key.size() && key[i] >= u'0' && key[i] <= u'9' && n < INT32_MAX; ++i)
        n = n * 10 + (key[i] - u'0');
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

// 0 for the root, projects, folders and placeholders, which carry no tag. Files and modules have
// their number as tag, procedures minus their number.
int32_t TagNumber(const KeyedTree& tree, NodeId node) {
    const KeyedTree::Tag& tag = tree.TagOf(node);
    return tag ? static_cast<int32_t>(*tag) : 0;
}

// Changes the letters a to z and nothing else; accented letters keep their case.
std::u16string Upper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

// The hourglass for the lifetime of the object, when asked for.
class Busy {
  public:
    // The destructor switches the hourglass off on each way out, early returns included. Objects
    // can nest: a large file filled during Build gives on, on, off, off.
    Busy(DazavazTreeView& view, bool on) : view_(view), on_(on) {
        if (on_) view_.SetHourglass(true);
    }
    ~Busy() {
        if (on_) view_.SetHourglass(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    DazavazTreeView& view_;
    bool on_;
};

}  // namespace

DazavazTree::DazavazTree() {
    tree_.AddObserver(this);
}

DazavazTree::~DazavazTree() {
    tree_.RemoveObserver(this);
}

// Answers 0 for a procedure, 1 for a file, 3 for a module and 2 for all else, such as the root,
// projects, folders and placeholders. A new kind of key must not begin with "File", "Module" or
// "Proc", or it would be taken for one of these and its tag read as such a number.
int32_t DazavazTree::GetNodeType(std::u16string_view key) {
    if (key == u"Root") return 2;
    if (StartsWith(key, u"Module")) return 3;
    if (StartsWith(key, u"File")) return 1;
    if (StartsWith(key, u"Proc")) return 0;
    return 2;
}

NodeId DazavazTree::Find(std::u16string_view key) const {
    // A keyed look-up; TreeViewFunc.NodeKeyExists answers the same for every size of tree.
    return tree_.Find(key);
}

// An empty parentKey puts the node at the top level, while a parentKey that is not found is a
// failure. An empty key is replaced by a running one. Returns kNone on failure, so callers that go
// on to use the node must test for it.
NodeId DazavazTree::AddNode(std::u16string key, std::u16string text, int32_t icon,
                            std::u16string_view parentKey, KeyedTree::Tag tag, bool sorted) {
    if (key.empty()) key = u"KEY" + Number(++autoKey_);
    NodeId parent = kNone;
    bool parentMissing = false;
    if (!parentKey.empty()) {
        parent = Find(parentKey);
        parentMissing = parent == kNone;
    }
    NodeId node = kNone;
    // A missing parent must not reach Add: parent would be kNone, which stands for the top level,
    // and the node would land there.
    if (!parentMissing) node = tree_.Add(parent, key, text, icon, tag);
    if (node != kNone) {
        if (sorted) tree_.SetSorted(node, true);
        return node;
    }
    // A failed node is left out: hanging it elsewhere or answering another node would put items
    // under wrong parents and pass the failure off as success. Every failure is logged; the
    // first one is shown.
    const bool keyExists = TreeViewFunc::NodeKeyExists(tree_, key);
    int32_t number = 5;
    std::u16string description = u"Invalid procedure call or argument";
    std::u16string reason = u"Unknown.";
    // The key is tested first, so a node with both a duplicate key and a missing parent is
    // reported as a duplicate.
    if (keyExists) {
        number = 35602;
        description = u"Key is not unique in collection";
        reason = u"Key exists.";
    } else if (parentMissing) {
        number = 35601;
        description = u"Element not found";
        reason = u"Parent doesn't exist.";
    }
    std::u16string message = u"Error #" + Number(number) + u" adding node to project tree.\r\n" +
                             description + u"\r\nText: " + text + u"\r\nKey: " + key + u"\r\nParent: " +
                             std::u16string(parentKey);
    std::u16string cause = u"Potential reason of error: " + reason;
    failures_.push_back(message + u"\r\n" + cause);
    if (!failureReported_) {
        failureReported_ = true;
        UserPrompts& prompts = TheHost().Prompts();
        prompts.MsgBox(message, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                       std::u16string(ProgramInfo::kTitle));
        prompts.MsgBox(cause, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                       std::u16string(ProgramInfo::kTitle));
    }
    return kNone;
}

// ---- building ----

void DazavazTree::Build() {
    Busy busy(*view_, true);
    tree_.Clear();
    // The old selection belongs to the nodes just cleared.
    selected_ = kNone;
    selectedKey_.clear();
    AddRootNode();
    // Project nodes come before the files, as the type folders of style 1 hang under them by key.
    if (style_ == 1) AddDazavazNodes();
    AddFileNodes();
    if (Procs().Count() >= 1) {
        // Once the analysis phase is above 0 each branch is filled in full. Before that, files
        // never asked for get a placeholder if they have procedures. BuildFileBranch sets
        // BranchRequested, so a later Build fills those too.
        const bool after = AnalysisState().AnalysisPhase > 0;
        for (int32_t f = 1; f <= Files().Count(); ++f)
            BuildFileBranch(f, after || Files()[f].BranchRequested);
    }
}

void DazavazTree::AddRootNode() {
    const AnalysisStateRecord& state = AnalysisState();
    std::u16string text;
    int32_t icon = 0;
    const int32_t host = static_cast<int32_t>(VBARoutines::GetCommonVBAHost());
    switch (state.Kind) {
        case InputKind::Solution:
            text = Filename::GetName(state.InputPath);
            icon = 96;
            break;
        case InputKind::DazavazGroup:
            text = Filename::GetName(state.InputPath);
            // A host number above 0 picks the icon by offset: host 2 gives 100. Without a common
            // host the general icon is used.
            icon = host != 0 ? 98 + host : 95;
            break;
        case InputKind::ClassicDazavaz:
        case InputKind::NetDazavaz:
        case InputKind::VB3Dazavaz: {
            std::u16string version;
            bool titleUsed = false;
            ProjFile::GetDazavazTitle(text, titleUsed, version);
            icon = Images::GetDazavazImage(state.StartupDazavazNr, false);
            break;
        }
        default: {
            text = u"Analysis";
            std::vector<int32_t> versions;
            for (const auto& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
            // Without a common host the highest version among the projects decides: below 8 gives
            // icon 95, from 8 on 96.
            icon = host != 0 ? 98 + host : DazavazMainModule::GetMaxVBVersion(versions) < 8 ? 95 : 96;
            // The top level keeps the order of its texts from now on.
            tree_.SetSorted(kNone, true);
            break;
        }
    }
    AddNode(u"Root", text, icon, u"", {}, true);
}

void DazavazTree::AddDazavazNodes() {
    const int32_t count = Projs().Count();
    // With a single project its files hang under the root. GetFileProjNr answers 0 under the same
    // condition, and the two must agree, or files would ask for a project node that does not
    // exist.
    if (count < 2) return;
    const int32_t start = AnalysisState().StartupDazavazNr;
    auto add = [this](int32_t p) {
        AddNode(u"Proj" + Number(p), ProjInfo(p).UniqueName(), Images::GetDazavazImage(p, false), u"", {},
                true);
    };
    // The startup project goes first and is skipped in the loop: with three projects and start 2
    // the nodes are added as 2, 1, 3. A start number out of range leaves the plain order.
    if (start >= 1 && start <= count) add(start);
    for (int32_t p = 1; p <= count; ++p)
        if (p != start) add(p);
}

// The deepest folder that holds every file of the analysis, so that the folder tree starts there
// and not at the file system's top: a folder analysed deep below "/" would otherwise show the
// whole chain of its parents before its first module.
std::u16string DazavazTree::CommonFolderOfFiles() const {
    std::u16string common;
    bool first = true;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const std::u16string folder = Filename::GetDirectory(Files()[f].Path);
        // A file without a folder is passed over; otherwise one such file would leave nothing in
        // common.
        if (folder.empty()) continue;
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        // Cut the common part back to whole folder names.
        size_t same = 0;
        while (same < common.size() && same < folder.size() && common[same] == folder[same]) ++same;
        // Equal characters are not enough, as the match may end inside a name. "/src/app" and
        // "/src/apple" agree for 8 characters, but the next one in the second is "l", so the match
        // goes back to 5, "/src/", and the trimming below leaves "/src".
        const bool whole = (same == common.size() || PathResolve::IsSeparator(common[same])) &&
                           (same == folder.size() || PathResolve::IsSeparator(folder[same]));
        if (!whole)
            while (same > 0 && !PathResolve::IsSeparator(common[same - 1])) --same;
        common.resize(same);
        // "/a/" cut from "/a/b" and "/a/c" names the folder "/a"; the top "/" keeps its separator.
        while (common.size() > 1 && PathResolve::IsSeparator(common.back())) common.pop_back();
        // Nothing is shared, for example between two drives, and no further file can change that.
        // AddFolderNode then starts at the top of each path.
        if (common.empty()) break;
    }
    return common;
}

void DazavazTree::AddFileNodes() {
    // Set before the first file is added, because AddFolderNode reads it to know where the folder
    // tree begins.
    folderTop_ = style_ == 2 ? CommonFolderOfFiles() : std::u16string();
    // Binary property files are skipped here; BuildFileBranch adds them later under their code
    // file.
    for (int32_t f = 1; f <= Files().Count(); ++f) AddFileNode(f, false, true);
    // The folders are sorted once, after all their files are in.
    std::vector<NodeId> folders;
    // Collects the file type folders, which were created unsorted. Path folders have their sort
    // flag from the start and are not gathered here.
    std::vector<NodeId> pending;
    for (int32_t row = 0; row < tree_.ChildCount(kNone); ++row) pending.push_back(tree_.Child(kNone, row));
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        if (!StartsWith(tree_.Key(node), u"FiTyFo")) {
            // Folders hang under the root and the project nodes only.
            if (tree_.Key(node) == u"Root" || StartsWith(tree_.Key(node), u"Proj"))
                for (int32_t row = 0; row < tree_.ChildCount(node); ++row)
                    pending.push_back(tree_.Child(node, row));
            continue;
        }
        folders.push_back(node);
    }
    for (const NodeId folder : folders) tree_.SetSorted(folder, true);
}

// 0 means that the file's type folder hangs under the root. That holds for the styles other than
// 1, for a single project, and for libraries and binary files even when there are several
// projects.
int32_t DazavazTree::GetFileProjNr(int32_t fileNr) const {
    if (style_ != 1 || Projs().Count() <= 1) return 0;
    const FileKind kind = Files()[fileNr].Kind;
    if (kind == FileKind::LibraryControls || kind == FileKind::BinaryFile ||
        kind == FileKind::LibraryReferenced)
        return 0;
    return FileModule::GetProjNr(fileNr);
}

// Some kinds share a folder: 21, 25 and 27 are filed as 22, and 26 as 24. In style 1 a file of
// kind 26 in project 2 gets "FiTyFo24x2". The project number in the key keeps the folders of two
// projects apart.
std::u16string DazavazTree::GetFileTypeFolderKey(int32_t fileNr) const {
    if (!Files().IsValid(fileNr)) return {};
    int32_t kind = static_cast<int32_t>(Files()[fileNr].Kind);
    if (kind == 21 || kind == 25 || kind == 27) kind = 22;
    if (kind == 26) kind = 24;
    return u"FiTyFo" + Number(kind) + u"x" + Number(GetFileProjNr(fileNr));
}

NodeId DazavazTree::AddFileTypeFolder(int32_t fileNr, bool sorted) {
    const int32_t projNr = GetFileProjNr(fileNr);
    const std::u16string parent = projNr != 0 ? u"Proj" + Number(projNr) : std::u16string(u"Root");
    return AddNode(GetFileTypeFolderKey(fileNr), FileModule::GetFileTypeName(fileNr, true, true),
                   kClosedFolder, parent, {}, sorted);
}

// Folders are keyed by their exact path: on Linux "Src" and "src" are two folders, and keys in
// lower case would merge their files.
NodeId DazavazTree::FindFolderNode(std::u16string_view path) const {
    return Find(u"\\" + std::u16string(path));
}

// Adds the missing parents first by calling itself for the folder above, until it meets an
// existing folder or the top. With folderTop_ "/home/src", the path "/home/src/a/b" gives "src"
// under the root, then "a", then "b".
NodeId DazavazTree::AddFolderNode(const std::u16string& path) {
    // Matches the key FindFolderNode builds for an empty path, so all files without a folder share
    // this one node.
    if (path.empty()) return AddNode(u"\\", u"Unknown location", kClosedFolder, u"Root", {}, true);
    const std::u16string above = Filename::GetAbsolutePath(path, u"..");
    std::u16string parentKey = u"Root";
    std::u16string text;
    if (!folderTop_.empty() && path == folderTop_ && above != path && !above.empty()) {
        // The top of the folder tree: the folder's own name, its parents left out.
        text = Filename::GetName(path);
    } else if (above != path && !above.empty()) {
        NodeId parent = FindFolderNode(above);
        if (parent == kNone) parent = AddFolderNode(above);
        parentKey = u"\\" + above;
        text = Filename::GetName(path);
    } else {
        // The top of a file system, where the folder above is the path itself or empty. It hangs
        // under the root and shows its whole path in capitals.
        text = Upper(path);
    }
    return AddNode(u"\\" + path, text, kClosedFolder, parentKey, {}, true);
}

// Puts the file name first and its folder last, so that nodes sort by name. "forms/Main.frm" with
// module frmMain becomes "Main.frm (frmMain) - forms", or "frmMain (Main.frm) - forms" when
// UseModuleName is set. A module name equal to the file name but for case is left out.
std::u16string DazavazTree::GetFileNodeText(int32_t fileNr) const {
    if (!Files().IsValid(fileNr)) return {};
    std::u16string name = FileModule::GetShortName(fileNr);
    std::u16string folder;
    size_t cut = name.size();
    while (cut > 0 && !PathResolve::IsSeparator(name[cut - 1])) --cut;
    if (cut > 0) {
        folder = name.substr(0, cut - 1);
        name = name.substr(cut);
    }
    std::u16string text = name;
    const std::u16string& module = Files()[fileNr].ModuleName;
    if (!module.empty() && !CaseFold::EqualsNoCase(module, name))
        text = OptionsModule::Options().UseModuleName ? module + u" (" + name + u")"
                                                      : name + u" (" + module + u")";
    if (!folder.empty()) text += u" - " + folder;
    return text;
}

std::u16string DazavazTree::FileNodeTextUnder(int32_t fileNr, NodeId parent) const {
    const std::u16string text = GetFileNodeText(fileNr);
    if (parent != kNone && GetNodeType(tree_.Key(parent)) == 1) return u" " + text;
    return text;
}

// Finds or adds the file's node, creating the folder above it when needed. Returns kNone for an
// invalid number and for a binary property file the caller wants skipped.
NodeId DazavazTree::AddFileNode(int32_t fileNr, bool sortFolder, bool skipBinaryPropertyFile) {
    if (!Files().IsValid(fileNr)) return kNone;
    std::u16string parentKey;
    std::u16string text;
    if (Files()[fileNr].Kind == FileKind::BinaryPropertyFile) {
        if (skipBinaryPropertyFile) return kNone;
        // Under the code file before it, with a blank first so that it sorts before its procedures.
        if (fileNr > 1 && FileModule::IsCodeKind(Files()[fileNr - 1].Kind)) {
            parentKey = FileKey(fileNr - 1);
            text = u" " + GetFileNodeText(fileNr);
        }
    }
    // Still empty for ordinary files, and for a binary property file that does not directly follow
    // a code file in the table; such a one is placed like any other file.
    if (parentKey.empty()) {
        if (style_ == 2) {
            const std::u16string folder = Filename::GetDirectory(Files()[fileNr].Path);
            NodeId node = FindFolderNode(folder);
            if (node == kNone) node = AddFolderNode(folder);
            parentKey = u"\\" + folder;
        } else {
            parentKey = GetFileTypeFolderKey(fileNr);
            if (Find(parentKey) == kNone) AddFileTypeFolder(fileNr, sortFolder);
        }
        text = GetFileNodeText(fileNr);
    }
    // A file already in the tree is answered as it is. Adding it again would fail on the duplicate
    // key and show an error message.
    const NodeId existing = Find(FileKey(fileNr));
    if (existing != kNone) return existing;
    return AddNode(FileKey(fileNr), text, Images::GetFileImage(fileNr), parentKey, fileNr, false);
}

NodeId DazavazTree::AddProcNode(int32_t procNr, std::u16string_view parentKey) {
    // A declarations section has no node. SelectProcNode relies on this when it falls back to the
    // file.
    if (Procs()[procNr].IsDeclarations) return kNone;
    return AddNode(ProcKey(procNr), ProcModule::GetDisplayName(procNr, false, false),
                   Images::GetProcImage(procNr), parentKey, -static_cast<int64_t>(procNr), false);
}

// Counts how many modules a library file stands for: one for its exports, one for each reference
// of a type library, one for an assembly. A type library with three references whose exports were
// also read gives 4.
int32_t DazavazTree::CountLibraryModules(int32_t fileNr) const {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& file = Files()[fileNr];
    int32_t count = file.ExportsRead ? 1 : 0;
    if (file.IsTypeLibrary) count += static_cast<int32_t>(file.LibraryReferences.size());
    if (file.IsAssembly || file.IsReferencedAssembly) ++count;
    return count;
}

bool DazavazTree::IsModuleNodeShown(int32_t vbModuleNr) const {
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    switch (module.Kind) {
        case ModuleKind::SourceFile:
            return false;
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::Dll:
        case ModuleKind::NetAssembly:
            // A library with a single module gets no node for it; the file node stands for the
            // module, and ReportNodeSelected reports the module when that file is selected.
            return CountLibraryModules(module.File) > 1;
        case ModuleKind::Namespace:
            // A namespace is shown for binary files, and of the modules in its name chain just the
            // last one gets a node, so that the name appears once.
            return Files().IsValid(module.File) && Files()[module.File].IsBinary &&
                   module.NameChainLast == vbModuleNr;
        default:
            return true;
    }
}

std::u16string DazavazTree::GetModuleParentKey(int32_t vbModuleNr) const {
    // Iterative: a chain of nested modules is as deep as its source makes it.
    int32_t nr = vbModuleNr;
    while (nr >= 1 && nr <= VBModules().Count()) {
        // The nearest ancestor that has a node becomes the parent, so modules left out by
        // IsModuleNodeShown are stepped over. If none has a node, the file takes the place.
        if (Find(ModuleKey(nr)) != kNone) return ModuleKey(nr);
        const int32_t parent = VBModules()[nr].Parent;
        // A parent must have a lower number than its child. This makes the walk end even if the
        // records formed a cycle.
        if (parent < 1 || parent >= nr) break;
        nr = parent;
    }
    const int32_t file = VBModules().IsValid(nr) ? VBModules()[nr].File : 0;
    return FileKey(file);
}

// Gives a file node its children: a placeholder, or the modules and procedures in full. The old
// children must be gone before a forced build of a file that was filled or held a placeholder;
// FillFileBranch removes them, and Build starts from a cleared tree.
void DazavazTree::BuildFileBranch(int32_t fileNr, bool forceBuild) {
    if (!Files().IsValid(fileNr)) return;
    Files()[fileNr].BranchRequested = true;
    const int32_t count = FileModule::CountProcs(fileNr);
    // A file without procedures is filled at once, as there is nothing worth putting off.
    const bool fill = count == 0 || forceBuild;
    Busy busy(*view_, fill && count > kHourglassProcs);
    const NodeId node = Find(FileKey(fileNr));
    if (node == kNone) return;
    // Off while children are added, so that they are not sorted one by one. It also marks the file
    // as unfilled for FillFileBranch if this call ends with a placeholder.
    tree_.SetSorted(node, false);
    const NodeId parent = tree_.Parent(node);
    // The text compared is the one the node was given: a binary property file under its code file
    // keeps its leading blank (compared without it, every build would strip the blank again).
    const std::u16string text = FileNodeTextUnder(fileNr, parent);
    if (text != tree_.Text(node)) {
        tree_.SetText(node, text);
        // In a sorted parent, moving this one node to its new place is enough; an unsorted parent
        // is sorted as a whole.
        if (tree_.Sorted(parent))
            tree_.Resort(node);
        else
            tree_.SetSorted(parent, true);
    }
    if (!fill) {
        // The empty key makes AddNode use a running key. The file's sort flag stays off, which is
        // what later lets FillFileBranch replace this node.
        AddNode(u"", kPlaceholder, kPlaceholderIcon, FileKey(fileNr));
        return;
    }
    // The property file stands directly after its code file in the table, the same neighbourhood
    // AddFileNode tests from the other side.
    if (fileNr < Files().Count() && Files()[fileNr + 1].Kind == FileKind::BinaryPropertyFile)
        AddFileNode(fileNr + 1, false, false);
    const FileRecord& file = Files()[fileNr];
    // A file without procedures but its declarations (the only ones no node shows) has no
    // procedure to add: phase 1 builds most such branches while the procedure table grows, and
    // each asking of the table for the file's procedures would index the whole table again.
    const std::vector<int32_t> noProcs;
    const std::vector<int32_t>& procs = count == 0 ? noProcs : Procs().ProcsOfFile(fileNr);
    // Unparsed files and files of a version above VBA7 show a level of modules; other files have
    // their procedures directly below them.
    if (!file.CodeParsed || FileModule::GetVBVersion(fileNr) > VBVersionCode::VBA7) {
        const auto modules = VBModules().ModulesOfFile.find(fileNr);
        if (modules != VBModules().ModulesOfFile.end()) {
            for (const int32_t m : modules->second) {
                if (!IsModuleNodeShown(m)) continue;
                const VBModuleRecord& module = VBModules()[m];
                const std::u16string parentKey =
                    module.Parent > 0 ? GetModuleParentKey(module.Parent) : FileKey(fileNr);
                const std::u16string name = module.Kind == ModuleKind::Namespace
                                                ? PhysModInfo(m).Fullname()
                                                : PhysModInfo(m).DisplayName(0);
                const NodeId added =
                    AddNode(ModuleKey(m), name, Images::GetModuleImage(m), parentKey, m, false);
                if (added == kNone) continue;
                // A module without procedures has nothing to load and is marked as filled at once.
                // Any other gets a placeholder and keeps its sort flag off until FillModuleBranch
                // runs.
                if (module.ProcEntryCount < 1)
                    tree_.SetSorted(added, true);
                else
                    AddNode(kPlaceholder + Number(m), kPlaceholder, kPlaceholderIcon, ModuleKey(m));
            }
        }
        for (const int32_t p : procs) {
            // Adds just those procedures that no module node will hold: those of module 0 go under
            // the root, those of a DLL module without a node under its nearest shown parent,
            // usually the file. The others wait until their module is opened.
            const int32_t m = Procs()[p].VBModuleNr;
            if (m == 0)
                AddProcNode(p, u"Root");
            else if (VBModules().IsValid(m) && VBModules()[m].Kind == ModuleKind::Dll &&
                     Find(ModuleKey(m)) == kNone)
                AddProcNode(p, GetModuleParentKey(m));
        }
    } else {
        for (const int32_t p : procs) AddProcNode(p, FileKey(fileNr));
        const NodeId above = tree_.Parent(node);
        if (above != kNone) tree_.SetSorted(above, true);
    }
    // Set last, as it both sorts the children and marks the branch as filled.
    tree_.SetSorted(node, true);
}

const std::vector<int32_t>& DazavazTree::ProcsOfModule(int32_t vbModuleNr) {
    // A pass over the whole table is made when its count has changed since the last one, so
    // opening many modules in a row costs a single pass.
    if (indexedProcs_ != Procs().Count()) {
        procsOfModule_.clear();
        for (int32_t p = 1; p <= Procs().Count(); ++p) procsOfModule_[Procs()[p].VBModuleNr].push_back(p);
        indexedProcs_ = Procs().Count();
    }
    static const std::vector<int32_t> none;
    const auto it = procsOfModule_.find(vbModuleNr);
    return it == procsOfModule_.end() ? none : it->second;
}

void DazavazTree::AddModuleProcs(int32_t vbModuleNr) {
    const std::u16string key = ModuleKey(vbModuleNr);
    // A copy: adding nodes may fill nothing else, but the index is rebuilt when the table grows.
    const std::vector<int32_t> procs = ProcsOfModule(vbModuleNr);
    for (const int32_t p : procs) AddProcNode(p, key);
    // The sort flag marks the module as filled, so FillModuleBranch does not add the same
    // procedures twice.
    const NodeId node = Find(key);
    if (node != kNone) tree_.SetSorted(node, true);
}

// Replaces the placeholder by the real children. A filled file is left as it is, so this may be
// called before any selection in the file.
void DazavazTree::FillFileBranch(int32_t fileNr) {
    const NodeId node = Find(FileKey(fileNr));
    if (node == kNone || tree_.Sorted(node)) return;
    TreeViewFunc::RemoveChildren(tree_, node);
    BuildFileBranch(fileNr, true);
    view_->ScrollIntoView(node);
}

void DazavazTree::FillModuleBranch(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return;
    NodeId node = Find(ModuleKey(vbModuleNr));
    if (node == kNone) return;
    const int32_t parent = VBModules()[vbModuleNr].Parent;
    // Outer modules are filled before inner ones. The condition that the parent's number is lower
    // bounds the recursion.
    if (parent >= 1 && parent < vbModuleNr) FillModuleBranch(parent);
    node = Find(ModuleKey(vbModuleNr));
    if (node == kNone || tree_.Sorted(node)) return;
    // Unlike in a file branch, real submodules may already stand beside the placeholder, so the
    // children cannot simply all be removed. The placeholder was added right after the module
    // itself, ahead of any submodule, and is found in row 0.
    for (int32_t i = tree_.ChildCount(node); i > 0; --i) {
        const NodeId first = tree_.Child(node, 0);
        if (first != kNone && tree_.Text(first) == kPlaceholder) tree_.Remove(first);
    }
    AddModuleProcs(vbModuleNr);
    view_->ScrollIntoView(node);
}

// Fills a file or module when it is opened. For branches that are already filled both calls return
// early, so opening and closing again costs nothing more.
void DazavazTree::Expanded(NodeId node) {
    if (!tree_.Contains(node)) return;
    const int32_t type = GetNodeType(tree_.Key(node));
    if (type == 1) FillFileBranch(TagNumber(tree_, node));
    if (type == 3) FillModuleBranch(TagNumber(tree_, node));
    if (tree_.Contains(node) && tree_.Icon(node) == kClosedFolder) tree_.SetIcon(node, kOpenFolder);
}

void DazavazTree::Collapsed(NodeId node) {
    if (tree_.Contains(node) && tree_.Icon(node) == kOpenFolder) tree_.SetIcon(node, kClosedFolder);
}

// ---- refreshing ----

void DazavazTree::UpdateFileImage(int32_t fileNr) {
    const NodeId node = Find(FileKey(fileNr));
    if (node == kNone) return;
    const int32_t icon = Images::GetFileImage(fileNr);
    if (icon != tree_.Icon(node)) tree_.SetIcon(node, icon);
    const NodeId parent = tree_.Parent(node);
    const std::u16string parentKey = parent == kNone ? std::u16string() : tree_.Key(parent);
    if (parentKey != GetFileTypeFolderKey(fileNr)) {
        tree_.Remove(node);
        AddFileNode(fileNr, true, true);
    }
}

void DazavazTree::AddFile(int32_t fileNr) {
    AddFileNode(fileNr, true, true);
}

// Renews the names of overloaded procedures. One in an unfilled branch has no node yet and gets
// its current name when the branch is filled.
void DazavazTree::Update_Phase1() {
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        if (!Procs()[p].IsOverloaded) continue;
        const NodeId node = Find(ProcKey(p));
        if (node != kNone) tree_.SetText(node, ProcModule::GetDisplayName(p, false, false));
    }
}

void DazavazTree::Update_Phase2() {
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        // Just files found dead get a new icon here; procedures and modules are refreshed by the
        // walk below, which leaves file nodes alone.
        if (!DeadCode::IsDead(Files()[f].LivenessState, false)) continue;
        const NodeId node = Find(FileKey(f));
        if (node != kNone) tree_.SetIcon(node, Images::GetFileImage(f));
    }
    std::vector<NodeId> pending;
    for (int32_t row = 0; row < tree_.ChildCount(kNone); ++row) pending.push_back(tree_.Child(kNone, row));
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        const std::u16string& key = tree_.Key(node);
        const int32_t type = GetNodeType(key);
        int32_t icon = tree_.Icon(node);
        if (type == 0) icon = Images::GetProcImage(-TagNumber(tree_, node));
        // 6 is the length of "Module": the number is read from the key, where the line above takes
        // the procedure's number from the tag.
        if (type == 3) icon = Images::GetModuleImage(NumberAfter(key, 6));
        if (icon != tree_.Icon(node)) tree_.SetIcon(node, icon);
        for (int32_t row = 0; row < tree_.ChildCount(node); ++row) pending.push_back(tree_.Child(node, row));
    }
}

void DazavazTree::Expand() {
    const NodeId root = Find(u"Root");
    const int32_t top = tree_.ChildCount(kNone);
    // The root is opened when it is the last node of the top level, so not when project nodes
    // follow it.
    if (root != kNone && top > 0 && tree_.Child(kNone, top - 1) == root) tree_.SetExpanded(root, true);
}

void DazavazTree::Clear() {
    view_->SetEnabled(false);
    std::vector<NodeId> pending;
    for (int32_t row = 0; row < tree_.ChildCount(kNone); ++row) pending.push_back(tree_.Child(kNone, row));
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        for (int32_t row = 0; row < tree_.ChildCount(node); ++row) pending.push_back(tree_.Child(node, row));
        // The children were listed before this, so the walk goes on below a node after it is
        // collapsed.
        if (tree_.IsExpanded(node)) tree_.SetExpanded(node, false);
    }
    tree_.Clear();
    selected_ = kNone;
    selectedKey_.clear();
    view_->SetEnabled(true);
}

// ---- selection and navigation ----

NodeId DazavazTree::SelectedItem() const {
    // The key is compared as well as the id: if an id came to stand for another node after a
    // rebuild, the id alone would pass that node off as the selection.
    if (selected_ == kNone || !tree_.Contains(selected_) || tree_.Key(selected_) != selectedKey_)
        return kNone;
    return selected_;
}

// Does not tell the owner, who can therefore set a number from outside without getting a
// notification back. Nothing happens for kNone or for the node already selected.
void DazavazTree::SelectNodeByCode(NodeId node) {
    if (node == kNone || node == SelectedItem()) return;
    selected_ = node;
    selectedKey_ = tree_.Key(node);
    view_->ShowSelection(node);
    view_->ScrollIntoView(node);
}

void DazavazTree::SetProcNr(int32_t procNr) {
    // An unchanged number leaves the selection alone, even if the user has since moved to another
    // node.
    if (procNr == procNr_) return;
    procNr_ = procNr;
    SelectProcNode(procNr);
}

void DazavazTree::SetFileNr(int32_t fileNr) {
    if (fileNr == fileNr_) return;
    fileNr_ = fileNr;
    SelectFileNode(fileNr);
}

void DazavazTree::SelectFileNode(int32_t fileNr) {
    if (fileNr <= 0) return;
    SelectNodeByCode(Find(FileKey(fileNr)));
}

void DazavazTree::SelectModuleNode(int32_t vbModuleNr) {
    if (vbModuleNr < 1 || !VBModules().IsValid(vbModuleNr)) return;
    const int32_t fileNr = VBModules()[vbModuleNr].File;
    FillFileBranch(fileNr);
    NodeId node = Find(ModuleKey(vbModuleNr));
    // A module without a node of its own is represented by its file.
    if (node == kNone) node = Find(FileKey(fileNr));
    SelectNodeByCode(node);
}

void DazavazTree::SelectProcNode(int32_t procNr) {
    if (procNr < 1 || !Procs().IsValid(procNr)) return;
    const ProcRecord& proc = Procs()[procNr];
    const int32_t fileNr = proc.FileNr;
    const int32_t moduleNr = proc.VBModuleNr;
    // The order matters: filling the file creates the module nodes, and filling the module then
    // creates the procedure's node, which the look-up below needs.
    FillFileBranch(fileNr);
    FillModuleBranch(moduleNr);
    const NodeId node = Find(ProcKey(procNr));
    if (node != kNone)
        SelectNodeByCode(node);
    else
        SelectFileNode(fileNr);
}

void DazavazTree::SelectItem(int32_t value, int32_t viewType) {
    // These numbers are not those of GetNodeType: a module is 2 here and 3 there, a procedure 3
    // here and 0 there.
    switch (viewType) {
        case 1:
            SelectFileNode(value);
            break;
        case 2:
            SelectModuleNode(value);
            break;
        case 3:
            SelectProcNode(value);
            break;
        default:
            break;
    }
}

void DazavazTree::ReportNodeSelected(NodeId node) {
    if (!tree_.Contains(node)) return;
    // A copy, because SetProcNr and SetFileNr below can fill branches and so change the tree.
    const std::u16string key = tree_.Key(node);
    const int32_t tag = TagNumber(tree_, node);
    switch (GetNodeType(key)) {
        case 0:
            SetProcNr(-tag);
            owner_->ProcedureSelected(procNr_);
            return;
        case 1: {
            SetFileNr(tag);
            if (!Files().IsValid(fileNr_)) return;
            const FileRecord& file = Files()[fileNr_];
            if (file.IsTypeLibrary || file.ExportsRead) {
                // With exactly one module the tree shows no module node, so the module is reported
                // in place of the file.
                if (CountLibraryModules(fileNr_) == 1) {
                    const auto modules = VBModules().ModulesOfFile.find(fileNr_);
                    if (modules != VBModules().ModulesOfFile.end() && !modules->second.empty())
                        owner_->ModuleSelected(modules->second.front());
                } else {
                    owner_->FileSelected(fileNr_);
                }
                return;
            }
            // A source file is reported through its first procedure. This may fill the branch and
            // move the selection to that procedure's node; if the first one is a declarations
            // section, which has no node, the selection stays on the file.
            SetProcNr(file.FirstProcNr);
            if (procNr_ > 0)
                owner_->ProcedureSelected(procNr_);
            else
                owner_->FileSelected(fileNr_);
            return;
        }
        case 3:
            owner_->ModuleSelected(tag);
            return;
        default:
            return;
    }
}

void DazavazTree::NodeClick(NodeId node) {
    if (!tree_.Contains(node)) return;
    // Takes over the node without calling ShowSelection, since the click has already moved the
    // selection in the view.
    selected_ = node;
    selectedKey_ = tree_.Key(node);
    ReportNodeSelected(node);
}

void DazavazTree::SelectAndReport(NodeId node) {
    if (node == kNone) return;
    SelectNodeByCode(node);
    ReportNodeSelected(node);
}

// Moves the selection over the nodes as they appear on screen and reports it: 0 up, 1 down, 2 to
// the parent, 3 to the first child. Where there is no target, SelectAndReport does nothing.
void DazavazTree::MoveInTree(int32_t direction) {
    const NodeId node = SelectedItem();
    if (node == kNone) return;
    NodeId target = kNone;
    switch (direction) {
        case 0: {
            const NodeId parent = tree_.Parent(node);
            const int32_t row = tree_.Row(node);
            if (row == 0) {
                target = parent;
                break;
            }
            target = tree_.Child(parent, row - 1);
            // The node shown just above is the last one in the open part of the previous sibling.
            // If that sibling is open and its last child is open too, the target is the last child
            // of that child.
            while (tree_.IsExpanded(target) && tree_.ChildCount(target) > 0)
                target = tree_.Child(target, tree_.ChildCount(target) - 1);
            break;
        }
        case 1:
            if (tree_.IsExpanded(node) && tree_.ChildCount(node) > 0) {
                target = tree_.Child(node, 0);
                break;
            }
            // A closed node or a leaf goes on to its next sibling, or else to that of the nearest
            // ancestor that has one. On the last node of the tree the loop ends with kNone.
            for (NodeId at = node; at != kNone && target == kNone; at = tree_.Parent(at))
                target = tree_.NextSibling(at);
            break;
        case 2:
            target = tree_.Parent(node);
            break;
        case 3:
            target = tree_.Child(node, 0);
            break;
        default:
            break;
    }
    SelectAndReport(target);
}

void DazavazTree::DblClick() {
    const NodeId node = SelectedItem();
    // A double click on a node with children opens or closes it in the view and must not also
    // start a command. Enter comes here too, through KeyPress.
    if (node == kNone || tree_.ChildCount(node) > 0) return;
    const int32_t type = GetNodeType(tree_.Key(node));
    if (type == 0) owner_->ProcedureDblClick(-TagNumber(tree_, node));
    if (type == 1) owner_->FileDblClick(TagNumber(tree_, node));
}

bool DazavazTree::KeyDown(int32_t keyCode, int32_t shift) {
    const bool ctrl = (shift & 2) != 0;
    const bool alt = (shift & 4) != 0;
    switch (keyCode) {
        // 8 is Backspace, 37 to 40 are left, up, right and down. Backspace and Alt with left or
        // right are consumed without effect; plain arrows are left to the tree widget.
        case 8:
            return true;
        case 37:
        case 39:
            if (alt) return true;
            if (ctrl) {
                MoveInTree(keyCode == 37 ? 2 : 3);
                // The window system's tree only scrolls on Ctrl and an arrow; the toolkit's would
                // move its current node as well.
                return true;
            }
            return false;
        case 38:
        case 40:
            if (ctrl) {
                MoveInTree(keyCode == 38 ? 0 : 1);
                return true;
            }
            return false;
        default:
            break;
    }
    if (Keyboard::IsContextMenuKey(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift)) &&
        SelectedItem() != kNone) {
        float x = 0, y = 0;
        view_->CursorPosition(x, y);
        RequestPopupMenu(x, y);
    }
    return false;
}

bool DazavazTree::KeyPress(int32_t character) {
    if (character != 13) return false;
    DblClick();
    return true;
}

void DazavazTree::RightButtonUp(float xTwips, float yTwips, NodeId at) {
    // Selects the node under the mouse first, so that the number and kind sent with the menu
    // belong to that node and not to the former selection.
    if (at != kNone && tree_.Contains(at) && at != SelectedItem()) SelectAndReport(at);
    RequestPopupMenu(xTwips, yTwips);
}

void DazavazTree::RequestPopupMenu(float x, float y) {
    const NodeId node = SelectedItem();
    // Without a selection the owner gets type 2 and index 0, the same as for a folder or the root.
    int32_t type = 2;
    int32_t index = 0;
    if (node != kNone) {
        const std::u16string& key = tree_.Key(node);
        type = GetNodeType(key);
        // Procedure and file numbers come from the members that ReportNodeSelected keeps; modules
        // have no such member, so their number is read from the key.
        if (type == 0) index = procNr_;
        if (type == 1) index = fileNr_;
        if (type == 3) index = NumberAfter(key, 6);
    }
    owner_->ShowPopupMenu(index, type, x, y);
}

void DazavazTree::SetBranchExpanded(NodeId node, bool expanded) {
    // Each node before its children; the children are taken after the node was expanded (and so
    // filled), and a node that filling removed is passed over.
    std::vector<NodeId> pending{node};
    while (!pending.empty()) {
        const NodeId at = pending.back();
        pending.pop_back();
        if (!tree_.Contains(at)) continue;
        tree_.SetExpanded(at, expanded);
        if (!tree_.Contains(at)) continue;
        // Pushed from the last row to the first, because the list is taken from its end: rows 2,
        // 1, 0 go in and row 0 comes out first.
        for (int32_t row = tree_.ChildCount(at) - 1; row >= 0; --row) pending.push_back(tree_.Child(at, row));
    }
}

void DazavazTree::ExpandAll() {
    const NodeId node = SelectedItem();
    if (node == kNone) return;
    Busy busy(*view_, true);
    view_->LockDrawing(true);
    SetBranchExpanded(node, true);
    view_->LockDrawing(false);
}

void DazavazTree::CollapseAll() {
    const NodeId node = SelectedItem();
    if (node == kNone || tree_.ChildCount(node) == 0) return;
    Busy busy(*view_, true);
    view_->LockDrawing(true);
    // Closes the nodes below as well, so that opening this one again shows a single level. Closing
    // fills nothing, so placeholders stay in place.
    SetBranchExpanded(node, false);
    view_->LockDrawing(false);
}

}  // namespace codrovan
