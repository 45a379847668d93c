#include "mainwindow/DazavazTreeFill.h"

#include <map>

#include "common/Filename.h"
#include "database/FileModule.h"
#include "database/PhysModInfo.h"
#include "database/ProcInfo.h"
#include "database/Tables.h"
#include "platform/Utf.h"
#include "windows/Images.h"

namespace codrovan::DazavazTreeFill {

namespace {

KeyedTree::Tag TagFor(NodeType type, int32_t nr) {
    return (int64_t(static_cast<int32_t>(type)) << 32) | uint32_t(nr);
}

std::u16string Number(int32_t nr) {
    return FromUtf8(std::to_string(nr));
}

std::u16string KeyFor(NodeType type, int32_t nr) {
    static constexpr char16_t kLetters[] = u"?FMRPDT";
    return std::u16string(1, kLetters[static_cast<int32_t>(type)]) + Number(nr);
}

// The tree is built before phase 1 reads the code: every file with code, and every library, may
// hold modules and procedures by the time it is expanded.
bool MayHoldModules(int32_t fileNr) {
    const FileRecord& file = Files()[fileNr];
    return file.HasCode || file.IsBinary || VBModules().ModulesOfFile.count(fileNr) != 0 ||
           !Procs().ProcsOfFile(fileNr).empty();
}

// The file's modules and procedures come on expand; a stand-in child shows the expander.
void AddFile(KeyedTree& tree, KeyedTree::NodeId parent, int32_t fileNr) {
    const KeyedTree::NodeId node =
        tree.Add(parent, KeyFor(NodeType::File, fileNr), FileModule::GetShortName(fileNr),
                 Images::GetFileImage(fileNr), TagFor(NodeType::File, fileNr));
    if (node == KeyedTree::kNoNode) return;
    if (MayHoldModules(fileNr))
        tree.Add(node, u"~" + KeyFor(NodeType::File, fileNr), u"", 0, TagFor(NodeType::Placeholder, 0));
}

bool IsUnfilled(const KeyedTree& tree, KeyedTree::NodeId node) {
    return tree.ChildCount(node) == 1 && ItemOf(tree, tree.Child(node, 0)).Type == NodeType::Placeholder;
}

std::u16string ProcText(int32_t procNr) {
    if (Procs()[procNr].IsDeclarations) return u"(Declarations)";
    return ProcInfo(procNr).DisplayName(false);
}

int32_t FillFile(KeyedTree& tree, KeyedTree::NodeId node, int32_t fileNr) {
    int32_t added = 0;
    const auto& byFile = VBModules().ModulesOfFile;
    const auto modules = byFile.find(fileNr);
    // Procedures outside every module of the file (classic files) sit under the file itself.
    for (const int32_t procNr : Procs().ProcsOfFile(fileNr)) {
        const int32_t moduleNr = Procs()[procNr].VBModuleNr;
        if (moduleNr != 0 && modules != byFile.end()) continue;
        added +=
            tree.Add(node, KeyFor(NodeType::Procedure, procNr), ProcText(procNr),
                     Images::GetProcImage(procNr), TagFor(NodeType::Procedure, procNr)) != KeyedTree::kNoNode;
    }
    if (modules == byFile.end()) return added;
    for (const int32_t moduleNr : modules->second) {
        const KeyedTree::NodeId child =
            tree.Add(node, KeyFor(NodeType::Module, moduleNr), PhysModInfo(moduleNr).DisplayName(0),
                     Images::GetModuleImage(moduleNr), TagFor(NodeType::Module, moduleNr));
        if (child == KeyedTree::kNoNode) continue;
        ++added;
        tree.Add(child, u"~" + KeyFor(NodeType::Module, moduleNr), u"", 0, TagFor(NodeType::Placeholder, 0));
    }
    return added;
}

int32_t FillModule(KeyedTree& tree, KeyedTree::NodeId node, int32_t moduleNr) {
    int32_t added = 0;
    for (const int32_t procNr : Procs().ProcsOfFile(VBModules()[moduleNr].File)) {
        if (Procs()[procNr].VBModuleNr != moduleNr) continue;
        added +=
            tree.Add(node, KeyFor(NodeType::Procedure, procNr), ProcText(procNr),
                     Images::GetProcImage(procNr), TagFor(NodeType::Procedure, procNr)) != KeyedTree::kNoNode;
    }
    return added;
}

}  // namespace

NodeItem ItemOf(const KeyedTree& tree, KeyedTree::NodeId node) {
    if (!tree.Contains(node) || !tree.TagOf(node)) return {};
    const int64_t tag = *tree.TagOf(node);
    return {static_cast<NodeType>(int32_t(tag >> 32)), int32_t(uint32_t(tag & 0xFFFFFFFF))};
}

KeyedTree::NodeId FindItem(const KeyedTree& tree, int32_t value, int32_t viewType) {
    switch (viewType) {
        case 1:
            return tree.Find(KeyFor(NodeType::File, value));
        case 2:
            return tree.Find(KeyFor(NodeType::Module, value));
        case 3:
            return tree.Find(KeyFor(NodeType::Procedure, value));
        default:
            return KeyedTree::kNoNode;
    }
}

void Build(KeyedTree& tree, int32_t style, const std::u16string& rootText) {
    tree.Clear();
    const KeyedTree::NodeId root = tree.Add(KeyedTree::kNoNode, u"Root", rootText,
                                            Images::GetDazavazImage(1, false), TagFor(NodeType::Root, 0));
    const std::vector<int32_t> files = FileModule::GetSortedFileNrs(style == 2);
    if (style == 1) {
        // Each file under its owning project, projects in their table order.
        std::vector<KeyedTree::NodeId> projects(size_t(Projs().Count()) + 1, KeyedTree::kNoNode);
        for (int32_t p = 1; p <= Projs().Count(); ++p)
            projects[size_t(p)] = tree.Add(root, KeyFor(NodeType::Project, p), Projs()[p].Name,
                                           Images::GetDazavazImage(p, false), TagFor(NodeType::Project, p));
        for (const int32_t f : files) {
            const int32_t p = Files()[f].ProjNr;
            const bool owned = p >= 1 && p <= Projs().Count() && projects[size_t(p)] != KeyedTree::kNoNode;
            AddFile(tree, owned ? projects[size_t(p)] : root, f);
        }
    } else if (style == 2) {
        // Each folder once, in path order, holding its files.
        std::map<std::u16string, KeyedTree::NodeId> folders;
        int32_t folderCount = 0;
        for (const int32_t f : files) {
            const std::u16string folder = Filename::GetDirectory(Files()[f].Path);
            auto [it, fresh] = folders.try_emplace(folder, KeyedTree::kNoNode);
            if (fresh) {
                ++folderCount;
                it->second = tree.Add(root, KeyFor(NodeType::Folder, folderCount), folder, 0,
                                      TagFor(NodeType::Folder, folderCount));
            }
            AddFile(tree, it->second == KeyedTree::kNoNode ? root : it->second, f);
        }
    } else {
        for (const int32_t f : files) AddFile(tree, root, f);
    }
    tree.SetExpanded(root, true);
    if (style != 0)
        for (int32_t row = 0; row < tree.ChildCount(root); ++row)
            tree.SetExpanded(tree.Child(root, row), true);
}

int32_t FillOnExpand(KeyedTree& tree, KeyedTree::NodeId node) {
    if (!tree.Contains(node) || !IsUnfilled(tree, node)) return 0;
    const NodeItem item = ItemOf(tree, node);
    tree.RemoveChildren(node);
    if (item.Type == NodeType::File) return FillFile(tree, node, item.Nr);
    if (item.Type == NodeType::Module) return FillModule(tree, node, item.Nr);
    return 0;
}

void UpdatePhase2(KeyedTree& tree, int32_t style) {
    const KeyedTree::NodeId root = tree.Find(u"Root");
    if (root == KeyedTree::kNoNode) return;
    for (const int32_t f : FileModule::GetSortedFileNrs(style == 2)) {
        if (tree.Find(KeyFor(NodeType::File, f)) != KeyedTree::kNoNode) continue;
        KeyedTree::NodeId parent =
            style == 1 ? tree.Find(KeyFor(NodeType::Project, Files()[f].ProjNr)) : root;
        AddFile(tree, parent == KeyedTree::kNoNode ? root : parent, f);
    }
    std::vector<KeyedTree::NodeId> pending;
    for (int32_t row = 0; row < tree.ChildCount(KeyedTree::kNoNode); ++row)
        pending.push_back(tree.Child(KeyedTree::kNoNode, row));
    while (!pending.empty()) {
        const KeyedTree::NodeId node = pending.back();
        pending.pop_back();
        const NodeItem item = ItemOf(tree, node);
        if (item.Type == NodeType::File) {
            tree.SetIcon(node, Images::GetFileImage(item.Nr));
            // Expanded while the analysis had not read it yet: it fills again on the next expand.
            if (tree.ChildCount(node) == 0 && MayHoldModules(item.Nr)) {
                tree.SetExpanded(node, false);
                tree.Add(node, u"~" + KeyFor(NodeType::File, item.Nr), u"", 0,
                         TagFor(NodeType::Placeholder, 0));
            }
        }
        if (item.Type == NodeType::Module) tree.SetIcon(node, Images::GetModuleImage(item.Nr));
        if (item.Type == NodeType::Procedure) tree.SetIcon(node, Images::GetProcImage(item.Nr));
        for (int32_t row = 0; row < tree.ChildCount(node); ++row) pending.push_back(tree.Child(node, row));
    }
}

}  // namespace codrovan::DazavazTreeFill
