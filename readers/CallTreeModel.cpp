#include "readers/CallTreeModel.h"

#include <string>

#include "common/ReportSink.h"
#include "common/TextView.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "database/Tables.h"

namespace codrovan {

namespace {
using TextView::Number;
}  // namespace

bool IsExposingDazavaz(int32_t projNr) {
    return ProjModule::IsExposingDazavaz(projNr);
}

bool IsLibraryFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    FileKind kind = Files()[fileNr].Kind;
    return kind == FileKind::LibraryDeclared || kind == FileKind::LibraryControls ||
           kind == FileKind::LibraryReferenced;
}

int CallTreeModel::AddNode(std::u16string key, std::u16string text, int32_t tag, int parent, bool isFile,
                           bool hasIcon) {
    if (key.empty()) key = u"K" + Number(++counter_);
    nodes_.push_back(CallTreeNode{std::move(key), std::move(text), tag, parent, isFile, hasIcon});
    return static_cast<int>(nodes_.size()) - 1;
}

int CallTreeModel::AddDazavazNode(int32_t projNr, int parent) {
    bool icon = !(parent >= 0 && Style == CallTreeStyle::DazavazReferences);
    return AddNode({}, Projs()[projNr].Name, projNr, parent, false, icon);
}

int CallTreeModel::AddFileNode(int32_t fileNr, int parent) {
    return AddNode({}, FileModule::GetLongDisplayName(fileNr), fileNr, parent, true, true);
}

void CallTreeModel::Build() {
    nodes_.clear();
    if (Style != CallTreeStyle::DazavazReferences && Style != CallTreeStyle::DazavazReferencesAndLibraries) {
        AddNode({}, {}, 0, -1, false, false);
        enabled_ = false;
        return;
    }
    const ProjTable& projs = Projs();
    const int32_t projCount = projs.Count();
    const bool withLibraries = Style == CallTreeStyle::DazavazReferencesAndLibraries;
    for (int32_t p = 1; p <= projCount; ++p) {
        int node = AddDazavazNode(p, -1);
        bool referred = false;
        if (Direction == CallTreeDirection::Forward) {
            for (int32_t r : projs[p].ReferencedProjNrs)
                if (projs.IsValid(r)) AddDazavazNode(r, node);
            if (withLibraries)
                for (int32_t f : projs[p].FileNrs)
                    if (IsLibraryFile(f)) AddFileNode(f, node);
        } else {
            for (int32_t q = 1; q <= projCount; ++q) {
                if (!ProjModule::ReferencesDazavaz(q, p)) continue;
                AddDazavazNode(q, node);
                referred = true;
            }
            if (!referred)
                AddNode(u"Exp" + Number(p),
                        IsExposingDazavaz(p) ? u"No references" : u"Dazavaz type allows no references", 0,
                        node, false, false);
        }
    }
    if (withLibraries && Direction == CallTreeDirection::Backward) {
        const FileTable& files = Files();
        for (int32_t f = 1; f <= files.Count(); ++f) {
            if (!IsLibraryFile(f)) continue;
            int node = AddFileNode(f, -1);
            for (int32_t j = 1; j <= projCount; ++j)
                if (FileModule::IsInDazavaz(f, j)) AddDazavazNode(j, node);
        }
    }
    enabled_ = true;
}

void CallTreeModel::Report2LevelTree(ReportSink& out, std::u16string_view prefix) const {
    bool first = true;
    for (const CallTreeNode& node : nodes_) {
        if (node.Parent < 0) {
            if (!first) out.PrintLine(u"");
            first = false;
            out.PrintLine(node.Text);
        } else {
            out.PrintLine(std::u16string(prefix) + u" " + node.Text);
        }
    }
}

}  // namespace codrovan
