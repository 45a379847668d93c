#include "windows/graphs/Graphavel.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "phase1/AnalysisState.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "windows/graphs/GraphOptions.h"

namespace codrovan {

namespace {

std::u16string Decimal(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The control's counts are 16-bit, as the properties they stand for.
int16_t Count16(int64_t n) {
    return int16_t(
        std::clamp<int64_t>(n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

std::vector<LinkGraphLinkPtr> LinksOf(const LinkCollection* links) {
    return links ? links->Items() : std::vector<LinkGraphLinkPtr>{};
}

size_t CountOf(const LinkCollection* links) {
    return links ? links->Count() : 0;
}

void SortByText(std::vector<GraphRootEntry>& list) {
    std::stable_sort(list.begin(), list.end(), [](const GraphRootEntry& a, const GraphRootEntry& b) {
        return TextView::CompareNoCase(a.Text, b.Text) < 0;
    });
}

}  // namespace

Graphavel::Graphavel(LinkGraph& graph, GraphavelHost& host) : graph_(graph), host_(host) {}

int32_t Graphavel::TagOf(const LinkGraphNode& node) {
    if (const int32_t* tag = std::any_cast<int32_t>(&node.Tag())) return *tag;
    return 0;
}

// ---- Titles, levels and filters ----------------------------------------------------------------

std::u16string Graphavel::KindTitle() const {
    switch (CurrentKind) {
        case GraphKind::Files:
            return u"File dependency tree";
        case GraphKind::Procedures:
            return u"Procedure call tree";
        case GraphKind::InheritsImplements:
            return u"Inherits and Implements tree";
        case GraphKind::Dazavazs:
            return u"Project dependencies";
        case GraphKind::ControlFlow:
            return u"Control flow tree";
        case GraphKind::DataFlow:
            return u"Data flow tree";
        case GraphKind::Instantiate:
            return u"Instantiation tree";
        case GraphKind::DataDeclarations:
            return u"Data declaration tree";
        case GraphKind::FormShow:
            return u"Form show tree";
    }
    return {};
}

std::u16string Graphavel::GraphTitle(std::u16string_view separator) const {
    std::u16string name;
    switch (CurrentKind) {
        case GraphKind::Files:
            if (Files().IsValid(CurrentFile)) name = FileModule::GetDisplayName(CurrentFile);
            break;
        case GraphKind::Procedures:
            if (Procs().IsValid(CurrentProc)) name = ProcModule::GetDisplayName(CurrentProc, false, true);
            break;
        case GraphKind::Dazavazs:
            break;
        default:
            if (LogModules().IsValid(CurrentLogModule))
                name = modVBModule::LogModuleKindName(CurrentLogModule) + u" " +
                       modVBModule::LogModuleQualifiedName(CurrentLogModule);
            break;
    }
    std::u16string title = KindTitle();
    if (!name.empty()) title += std::u16string(separator) + name;
    return title;
}

uint8_t Graphavel::ForwardLevels() const {
    const uint8_t d = GraphOptions::Current().LinkDirection;
    return d == 1 || d == 2 ? LevelCount : 0;
}

uint8_t Graphavel::BackwardLevels() const {
    const uint8_t d = GraphOptions::Current().LinkDirection;
    return d == 0 || d == 1 ? LevelCount : 0;
}

bool Graphavel::IsFileShown(int32_t fileNr) const {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (file.IsTypeLibrary || file.IsAssembly || file.Kind == FileKind::LibraryDeclared)
        return !GraphOptions::Current().HideBinaries;
    return file.CodeParsed && !file.IsBinary;
}

bool Graphavel::IsProcShown(int32_t procNr) const {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    const GraphOptions& options = GraphOptions::Current();
    if (options.HideBinaries && Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) return false;
    if (options.HidePrivateProcs && int32_t(proc.Scope) <= int32_t(ScopeLevel::Private)) return false;
    if (options.HidePropertyProcs && proc.PropertyKind != PropertyKind::None) return false;
    if (proc.IsDllExport && proc.IsUndeclaredExport) return false;
    return true;
}

bool Graphavel::IsLogModuleShown(int32_t logModuleNr) const {
    if (!LogModules().IsValid(logModuleNr)) return false;
    const LogModuleRecord& module = LogModules()[logModuleNr];
    switch (module.Kind) {
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::NetAssembly:
        case ModuleKind::Namespace:
            return false;
        default:
            break;
    }
    if (module.SourceState == 0 && GraphOptions::Current().HideBinaries) return false;
    if ((CurrentKind == GraphKind::Instantiate || CurrentKind == GraphKind::DataDeclarations) &&
        (module.Kind == ModuleKind::Dll || module.Kind == ModuleKind::Interface))
        return false;
    if (CurrentKind == GraphKind::FormShow) return modLogModule::IsForm(logModuleNr);
    return true;
}

// ---- Root lists --------------------------------------------------------------------------------

std::vector<GraphRootEntry> Graphavel::FileList() const {
    std::vector<GraphRootEntry> list;
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (IsFileShown(f)) list.push_back({FileModule::GetDisplayName(f), f});
    SortByText(list);
    return list;
}

std::vector<GraphRootEntry> Graphavel::ProcList() const {
    std::vector<GraphRootEntry> list;
    if (Files().IsValid(CurrentFile)) {
        const bool several = FileModule::HasSeveralModules(CurrentFile);
        for (int32_t p : Procs().ProcsOfFile(CurrentFile)) {
            if (Procs()[p].IsDeclarations || !IsProcShown(p)) continue;
            std::u16string text = ProcModule::GetDisplayName(p, false, false);
            if (several)
                text += u" {" + InfoSupport::NewPhysModInfo(Procs()[p].VBModuleNr).DisplayName(0) + u"}";
            list.push_back({std::move(text), p});
        }
    }
    SortByText(list);
    if (list.empty()) list.push_back({u"No procedures in call tree", 0});
    return list;
}

std::vector<GraphRootEntry> Graphavel::LogModuleList() const {
    std::vector<GraphRootEntry> list;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        if (!IsLogModuleShown(m)) continue;
        std::u16string text = InfoSupport::NewLogModInfo(m).DisplayName(1);
        if (CurrentKind == GraphKind::InheritsImplements) {
            const LogModuleRecord& module = LogModules()[m];
            if (module.Kind == ModuleKind::Module || module.Kind == ModuleKind::Namespace) continue;
            const bool ancestor = !module.ImplementsNames.empty() || !module.InheritsText.empty() ||
                                  module.BaseModule != 0 || !module.InheritedInterfaces.empty();
            const bool descendant = modLogModule::HasChildren(m) || modLogModule::IsInterfaceImplemented(m);
            if (!ancestor && !descendant) continue;
            if (!ancestor) text += u" (root)";
            if (!descendant) text += u" (leaf)";
        }
        list.push_back({std::move(text), m});
    }
    SortByText(list);
    if (list.empty())
        list.push_back({CurrentKind == GraphKind::InheritsImplements ? u"No Inherits or Implements detected"
                        : CurrentKind == GraphKind::FormShow         ? u"No forms"
                                                                     : u"No modules",
                        0});
    return list;
}

// ---- Rebuild -----------------------------------------------------------------------------------

void Graphavel::Rebuild() {
    truncated_ = false;
    host_.SetTruncatedVisible(false);
    graph_.DisablePaint();
    RootNode.reset();
    switch (CurrentKind) {
        case GraphKind::Files:
            BuildFileGraph(CurrentFile);
            MergeRepeatedNodes();
            DrawLegend();
            break;
        case GraphKind::Procedures:
            BuildProcedureGraph(CurrentProc);
            MergeRepeatedNodes();
            DrawLegend();
            break;
        case GraphKind::InheritsImplements:
            // Its legend is drawn when the kind is chosen.
            BuildInheritanceGraph(CurrentLogModule);
            break;
        case GraphKind::Dazavazs:
            BuildDazavazDependencies();
            DrawLegend();
            break;
        default:
            BuildModuleLinkGraph();
            MergeRepeatedNodes();
            graph_.ForceXCheck();
            DrawLegend();
            break;
    }
    graph_.SetSelectedNode(RootNode);
    graph_.EnablePaint();
}

// ---- Node makers -------------------------------------------------------------------------------

bool Graphavel::NodeLimitReached() {
    if (graph_.Nodes().Count() <= kNodeLimit) return false;
    truncated_ = true;
    host_.SetTruncatedVisible(true);
    host_.Beep();
    return true;
}

LinkGraphNodePtr Graphavel::AddFileNode(int32_t fileNr) {
    if (NodeLimitReached()) return nullptr;
    LinkGraphNodePtr node = graph_.AddNode(FileModule::GetDisplayName(fileNr));
    node->SetTag(int32_t(fileNr));
    return node;
}

LinkGraphNodePtr Graphavel::AddProcNode(int32_t procNr) {
    if (NodeLimitReached()) return nullptr;
    std::u16string text = ProcModule::GetDisplayName(procNr, false, false);
    if (!Compressed) text += u"\r\n(" + modVBModule::VBModuleQualifiedName(Procs()[procNr].VBModuleNr) + u")";
    LinkGraphNodePtr node = graph_.AddNode(std::move(text));
    node->SetTag(int32_t(procNr));
    return node;
}

LinkGraphNodePtr Graphavel::AddLogModuleNode(int32_t logModuleNr) {
    if (NodeLimitReached()) return nullptr;
    LinkGraphNodePtr node =
        graph_.AddNode(InfoSupport::NewLogModInfo(logModuleNr).DisplayName(Compressed ? 0 : 1));
    node->SetTag(int32_t(logModuleNr));
    return node;
}

LinkGraphNodePtr Graphavel::AddDazavazNode(int32_t projNr) {
    if (NodeLimitReached()) return nullptr;
    const ProjRecord& proj = Projs()[projNr];
    std::u16string text = proj.Name;
    if (!Compressed) text += u"\r\n" + Filename::GetName(proj.ProjFilename);
    LinkGraphNodePtr node = graph_.AddNode(std::move(text), u"Proj" + Decimal(projNr));
    node->SetTag(int32_t(projNr));
    return node;
}

LinkGraphNodePtr Graphavel::AddNamedNode(std::u16string_view text) {
    if (NodeLimitReached()) return nullptr;
    if (Compressed) {
        const size_t dot = text.rfind(u'.');
        if (dot != std::u16string_view::npos) text = text.substr(dot + 1);
    }
    return graph_.AddNode(std::u16string(text));
}

// ---- File graph --------------------------------------------------------------------------------

void Graphavel::BuildFileGraph(int32_t fileNr) {
    ResetIndexes();
    graph_.Clear();
    if (fileNr < 1 || !Files().IsValid(fileNr)) return;
    RootNode = AddFileNode(fileNr);
    if (!RootNode) return;
    AddFileDependencies(fileNr, RootNode, ForwardLevels(), 0);
    AddFileDependents(fileNr, RootNode, BackwardLevels(), 0);
}

int32_t Graphavel::CountShownDependencies(int32_t fileNr) const {
    int32_t n = 0;
    for (int32_t f : Files()[fileNr].Requires) n += IsFileShown(f);
    return n;
}

int32_t Graphavel::CountShownDependents(int32_t fileNr) const {
    int32_t n = 0;
    for (int32_t f : Files()[fileNr].RequiredBy) n += IsFileShown(f);
    return n;
}

bool Graphavel::AddFileDependencies(int32_t fileNr, const LinkGraphNodePtr& node, int levels,
                                    int32_t excluded) {
    if (levels <= 0) {
        node->SetSuppressedLinks(Count16(CountShownDependencies(fileNr)));
        return true;
    }
    const std::vector<int32_t> dependencies = Files()[fileNr].Requires;
    for (int32_t f : dependencies) {
        if (f == excluded || !IsFileShown(f)) continue;
        LinkGraphNodePtr child = AddFileNode(f);
        if (!child) return false;
        LinkGraphLinkPtr link = node->AddLink(child);
        const bool mutual = FileModule::DependsOn(f, fileNr);
        if (mutual) {
            link->SetDirection(2);
            link->SetForeColor(kRed);
        }
        if (MarkCircularForward(child, true)) continue;
        if (levels < 2)
            child->SetSuppressedLinks(Count16(CountShownDependencies(f) - (mutual ? 1 : 0)));
        else if (!AddFileDependencies(f, child, levels - 1, mutual ? fileNr : 0))
            return false;
    }
    return true;
}

bool Graphavel::AddFileDependents(int32_t fileNr, const LinkGraphNodePtr& node, int levels,
                                  int32_t excluded) {
    if (levels <= 0) {
        node->SetSuppressedComingLinks(Count16(CountShownDependents(fileNr)));
        return true;
    }
    const std::vector<int32_t> dependents = Files()[fileNr].RequiredBy;
    for (int32_t f : dependents) {
        if (f == excluded || !IsFileShown(f)) continue;
        LinkGraphNodePtr child = AddFileNode(f);
        // Only this node's loop ends: the callers go on, and each further node is refused again.
        if (!child) return true;
        LinkGraphLinkPtr link = child->AddLink(node);
        const bool mutual = FileModule::DependsOn(fileNr, f);
        if (mutual) {
            link->SetDirection(2);
            link->SetForeColor(kRed);
        }
        if (MarkCircularBackward(child, true)) continue;
        if (levels < 2)
            child->SetSuppressedComingLinks(Count16(CountShownDependents(f) - (mutual ? 1 : 0)));
        else if (!AddFileDependents(f, child, levels - 1, mutual ? fileNr : 0))
            return false;
    }
    return true;
}

// ---- Procedure graph ---------------------------------------------------------------------------

void Graphavel::BuildProcedureGraph(int32_t procNr) {
    ResetIndexes();
    graph_.Clear();
    if (procNr < 1 || !Procs().IsValid(procNr)) return;
    RootNode = AddProcNode(procNr);
    if (!RootNode) return;
    ExpandCallees(procNr, RootNode, ForwardLevels());
    ExpandCallers(procNr, RootNode, BackwardLevels());
}

bool Graphavel::Visit(int32_t procNr) {
    if (visited_.size() <= size_t(procNr))
        visited_.resize(std::max(size_t(Procs().Count()), size_t(procNr)) + 1, 0);
    if (visited_[size_t(procNr)]) return false;
    visited_[size_t(procNr)] = 1;
    visitedSet_.push_back(procNr);
    return true;
}

void Graphavel::ClearVisited() {
    // Only the flags this walk set: clearing the whole table per node would be quadratic.
    for (int32_t p : visitedSet_) visited_[size_t(p)] = 0;
    visitedSet_.clear();
}

bool Graphavel::ExpandCallees(int32_t procNr, const LinkGraphNodePtr& node, int levels) {
    if (TagOnPathFromRoot(node, procNr, true)) {
        MarkCircular(node);
        return true;
    }
    ClearVisited();
    const bool ok = AddCallees(procNr, node, levels <= 0, false);
    ClearVisited();
    if (!ok) return false;
    if (levels <= 0) return true;
    for (const LinkGraphLinkPtr& link : LinksOf(node->GetLinks())) {
        if (link->Direction() == 2 || !link->ToNode()) continue;
        const LinkGraphNodePtr child = link->ToNode();
        if (!ExpandCallees(TagOf(*child), child, levels - 1)) return false;
    }
    return true;
}

bool Graphavel::ExpandCallers(int32_t procNr, const LinkGraphNodePtr& node, int levels) {
    if (TagOnPathToRoot(node, procNr, true)) {
        MarkCircular(node);
        return true;
    }
    ClearVisited();
    const bool ok = AddCallers(procNr, node, levels <= 0, false);
    ClearVisited();
    if (!ok) return false;
    if (levels <= 0) return true;
    for (const LinkGraphLinkPtr& link : LinksOf(node->GetComingLinks())) {
        if (link->Direction() == 2 || !link->FromNode()) continue;
        const LinkGraphNodePtr child = link->FromNode();
        if (!ExpandCallers(TagOf(*child), child, levels - 1)) return false;
    }
    return true;
}

bool Graphavel::AddCallees(int32_t procNr, const LinkGraphNodePtr& node, bool countOnly, bool viaHidden) {
    const std::vector<int32_t> callees = Procs()[procNr].Callees;
    const int32_t nodeProc = TagOf(*node);
    for (int32_t c : callees) {
        if (!Procs().IsValid(c) || !Visit(c)) continue;
        if (IsProcShown(c)) {
            const bool twoWay = ProcModule::Calls(c, nodeProc);
            if (countOnly) {
                if (!twoWay) node->SetSuppressedLinks(Count16(node->SuppressedLinks() + 1));
                continue;
            }
            LinkGraphNodePtr child = AddProcNode(c);
            if (!child) return false;
            LinkGraphLinkPtr link = node->AddLink(child);
            if (twoWay) link->SetDirection(2);
            if (viaHidden)
                link->SetForeColor(kLightGrey);
            else if (twoWay)
                link->SetForeColor(kRed);
        } else if (!AddCallees(c, node, countOnly, true)) {
            return false;
        }
    }
    return true;
}

bool Graphavel::AddCallers(int32_t procNr, const LinkGraphNodePtr& node, bool countOnly, bool viaHidden) {
    std::vector<int32_t> callers;
    ProcModule::GetCallers(procNr, callers);
    const int32_t nodeProc = TagOf(*node);
    for (int32_t c : callers) {
        if (!Procs().IsValid(c) || !Visit(c)) continue;
        if (IsProcShown(c)) {
            const bool twoWay = ProcModule::Calls(nodeProc, c);
            if (countOnly) {
                if (!twoWay) node->SetSuppressedComingLinks(Count16(node->SuppressedComingLinks() + 1));
                continue;
            }
            LinkGraphNodePtr child = AddProcNode(c);
            if (!child) return false;
            LinkGraphLinkPtr link = child->AddLink(node);
            if (twoWay) link->SetDirection(2);
            if (viaHidden)
                link->SetForeColor(kLightGrey);
            else if (twoWay)
                link->SetForeColor(kRed);
        } else if (!AddCallers(c, node, countOnly, true)) {
            return false;
        }
    }
    return true;
}

// ---- Inheritance graph -------------------------------------------------------------------------

void Graphavel::BuildInheritanceGraph(int32_t logModuleNr) {
    ResetIndexes();
    graph_.Clear();
    if (logModuleNr < 1 || logModuleNr > LogModules().Count()) return;
    RootNode = AddLogModuleNode(logModuleNr);
    if (!RootNode) return;
    AddAncestors(logModuleNr, RootNode, BackwardLevels());
    AddDescendants(logModuleNr, RootNode, ForwardLevels());
}

void Graphavel::AddAncestors(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels) {
    const LogModuleRecord module = LogModules()[logModuleNr];
    const bool countOnly = levels < 1;
    auto count = [&] { node->SetSuppressedComingLinks(Count16(node->SuppressedComingLinks() + 1)); };
    auto addBase = [&](int32_t b) {
        if (countOnly) return count();
        LinkGraphNodePtr child = AddLogModuleNode(b);
        if (!child) return;
        child->AddLink(node)->SetForeColor(kBlue);
        AddAncestors(b, child, levels - 1);
    };
    if (module.BaseModule != 0) {
        if (IsLogModuleShown(module.BaseModule)) addBase(module.BaseModule);
    } else if (!module.InheritedInterfaces.empty()) {
        for (int32_t b : module.InheritedInterfaces)
            if (IsLogModuleShown(b)) addBase(b);
    } else if (!module.InheritsText.empty() && !GraphOptions::Current().HideBinaries) {
        if (countOnly) {
            count();
        } else if (LinkGraphNodePtr child = AddNamedNode(module.InheritsText)) {
            child->SetBackColor(kGrey);
            child->AddLink(node)->SetForeColor(kBlue);
        }
    }
    for (size_t k = 0; k < module.ImplementsNames.size(); ++k) {
        const int32_t nr = k < module.ImplementsModules.size() ? module.ImplementsModules[k] : 0;
        if (nr != 0 && !IsLogModuleShown(nr)) continue;
        if (countOnly) {
            count();
            continue;
        }
        LinkGraphNodePtr child;
        if (nr == 0) {
            child = AddNamedNode(module.ImplementsNames[k]);
            if (child) child->SetBackColor(kGrey);
        } else {
            child = AddLogModuleNode(nr);
            if (child) AddAncestors(nr, child, levels - 1);
        }
        if (child) child->AddLink(node)->SetForeColor(kRed);
    }
}

void Graphavel::AddDescendants(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels) {
    for (int32_t i = 1; i <= LogModules().Count(); ++i) {
        if (!IsLogModuleShown(i)) continue;
        auto add = [&](int32_t color) {
            if (levels < 1) {
                node->SetSuppressedLinks(Count16(node->SuppressedLinks() + 1));
                return;
            }
            LinkGraphNodePtr child = AddLogModuleNode(i);
            if (!child) return;
            node->AddLink(child)->SetForeColor(color);
            AddDescendants(i, child, levels - 1);
        };
        if (modLogModule::InheritsDirectly(i, logModuleNr)) add(kBlue);
        if (modLogModule::ImplementsModule(i, logModuleNr)) add(kRed);
    }
}

// ---- Projects ----------------------------------------------------------------------------------

void Graphavel::BuildDazavazDependencies() {
    ResetIndexes();
    graph_.Clear();
    const int32_t count = Projs().Count();
    if (count < 1) return;
    const int32_t startUp = AnalysisState().StartupDazavazNr;
    if (startUp >= 1 && startUp <= count) RootNode = AddDazavazNode(startUp);
    for (int32_t p = 1; p <= count; ++p)
        if (p != startUp) AddDazavazNode(p);
    for (int32_t p = 1; p <= count; ++p) {
        LinkGraphNodePtr from = graph_.Node(u"Proj" + Decimal(p));
        if (!from) continue;
        for (int32_t r : Projs()[p].ReferencedProjNrs)
            if (LinkGraphNodePtr to = graph_.Node(u"Proj" + Decimal(r)); to && to != from) from->AddLink(to);
    }
}

// ---- Module-link graphs ------------------------------------------------------------------------

int Graphavel::CounterIndex() const {
    switch (CurrentKind) {
        case GraphKind::ControlFlow:
            return 0;
        case GraphKind::DataFlow:
            return 1;
        case GraphKind::FormShow:
            return 4;
        case GraphKind::Instantiate:
            return 5;
        case GraphKind::DataDeclarations:
            return 6;
        default:
            return -1;
    }
}

void Graphavel::ResetIndexes() {
    linksInto_.clear();
    linksIntoBuilt_ = false;
}

const std::vector<std::pair<int32_t, size_t>>& Graphavel::LinksInto(int32_t logModuleNr) {
    if (!linksIntoBuilt_) {
        // The reverse of every module's link list, once per rebuild, in module order: the
        // incoming side would otherwise scan every module for every node.
        const int32_t n = LogModules().Count();
        linksInto_.assign(size_t(n) + 1, {});
        for (int32_t i = 1; i <= n; ++i) {
            const auto& links = LogModules()[i].Links;
            for (size_t j = 0; j < links.size(); ++j) {
                const int32_t o = links[j].Other;
                if (o < 1 || o > n) continue;
                auto& into = linksInto_[size_t(o)];
                if (into.empty() || into.back().first != i) into.emplace_back(i, j);
            }
        }
        linksIntoBuilt_ = true;
    }
    static const std::vector<std::pair<int32_t, size_t>> none;
    if (logModuleNr < 1 || size_t(logModuleNr) >= linksInto_.size()) return none;
    return linksInto_[size_t(logModuleNr)];
}

void Graphavel::BuildModuleLinkGraph() {
    ResetIndexes();
    graph_.Clear();
    if (CurrentLogModule < 1 || !LogModules().IsValid(CurrentLogModule)) return;
    RootNode = AddLogModuleNode(CurrentLogModule);
    if (!RootNode) return;
    ExpandModuleLinksOut(CurrentLogModule, RootNode, ForwardLevels(), 0);
    ExpandModuleLinksIn(CurrentLogModule, RootNode, BackwardLevels(), 0);
}

int32_t Graphavel::CountModuleLinksOut(int32_t logModuleNr) const {
    const int index = CounterIndex();
    if (index < 0) return 0;
    int32_t n = 0;
    for (ModuleLinkRecord link : LogModules()[logModuleNr].Links)
        n += IsLogModuleShown(link.Other) && link.Counter(index) != 0;
    return n;
}

int32_t Graphavel::CountModuleLinksIn(int32_t logModuleNr) {
    const int index = CounterIndex();
    if (index < 0) return 0;
    int32_t n = 0;
    for (const auto& [i, j] : LinksInto(logModuleNr)) {
        ModuleLinkRecord link = LogModules()[i].Links[j];
        n += IsLogModuleShown(i) && link.Counter(index) != 0;
    }
    return n;
}

LinkGraphNodePtr Graphavel::AddModuleLink(const LinkGraphNodePtr& node, int32_t owner, int32_t other,
                                          int32_t target, size_t index, bool forward) {
    const int counter = CounterIndex();
    if (counter < 0) return nullptr;
    ModuleLinkRecord entry = LogModules()[owner].Links[index];
    if (entry.Counter(counter) <= 0) return nullptr;
    LinkGraphNodePtr t = AddLogModuleNode(target);
    if (!t) return nullptr;
    LinkGraphLinkPtr link = forward ? node->AddLink(t) : t->AddLink(node);
    int32_t color = kBlack;
    if (CurrentKind == GraphKind::DataDeclarations && entry.Instantiations != 0) color = kBlue;
    ModuleLinkRecord back;
    if (modLogModule::GetModuleLink(other, owner, back) && back.Counter(counter) > 0) {
        link->SetDirection(2);
        color = CurrentKind == GraphKind::ControlFlow ? kBlue
                : CurrentKind == GraphKind::DataFlow  ? kGreen
                                                      : kRed;
    }
    link->SetForeColor(color);
    return t;
}

bool Graphavel::ExpandModuleLinksOut(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels,
                                     int32_t excluded) {
    if (levels <= 0) {
        node->SetSuppressedLinks(Count16(CountModuleLinksOut(logModuleNr)));
        return true;
    }
    const std::vector<ModuleLinkRecord> links = LogModules()[logModuleNr].Links;
    for (size_t i = 0; i < links.size(); ++i) {
        const int32_t o = links[i].Other;
        if (o == excluded || !IsLogModuleShown(o)) continue;
        LinkGraphNodePtr child = AddModuleLink(node, logModuleNr, o, o, i, true);
        if (!child) continue;
        const bool twoWay = child->GetComingLinks()->First()->Direction() == 2;
        if (MarkCircularForward(child, false)) continue;
        if (levels < 2)
            child->SetSuppressedLinks(Count16(CountModuleLinksOut(o) - (twoWay ? 1 : 0)));
        else if (!ExpandModuleLinksOut(o, child, levels - 1, twoWay ? logModuleNr : 0))
            return false;
    }
    return true;
}

bool Graphavel::ExpandModuleLinksIn(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels,
                                    int32_t excluded) {
    if (levels <= 0) {
        node->SetSuppressedComingLinks(Count16(CountModuleLinksIn(logModuleNr)));
        return true;
    }
    const std::vector<std::pair<int32_t, size_t>> into = LinksInto(logModuleNr);
    for (const auto& [i, j] : into) {
        if (i == excluded || !IsLogModuleShown(i)) continue;
        LinkGraphNodePtr child = AddModuleLink(node, i, logModuleNr, i, j, false);
        if (!child) continue;
        const bool twoWay = child->GetLinks()->First()->Direction() == 2;
        if (MarkCircularBackward(child, false)) continue;
        // Not reduced for a two-way link, unlike the outgoing side.
        if (levels < 2)
            child->SetSuppressedComingLinks(Count16(CountModuleLinksIn(i)));
        else if (!ExpandModuleLinksIn(i, child, levels - 1, twoWay ? logModuleNr : 0))
            return false;
    }
    return true;
}

int32_t Graphavel::FindTopFormShowModule() const {
    int32_t best = 0;
    int64_t bestSum = 0;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        int64_t sum = 0;
        for (const ModuleLinkRecord& link : LogModules()[m].Links) sum += link.FormShow;
        if (sum > bestSum) {
            bestSum = sum;
            best = m;
        }
    }
    return best;
}

// ---- Circular paths ----------------------------------------------------------------------------

namespace {

// The search towards the root along one side. A node searched without a find answers the same
// every time, so it is searched once: after merging or hiding a node can be reached by several
// paths, which would otherwise be walked again and again.
template <bool Backward>
bool TagOnPath(const LinkGraphNodePtr& node, const LinkGraphNodePtr& root, int32_t tag, bool mark,
               std::unordered_set<const LinkGraphNode*>& searched) {
    if (!node || node == root || !searched.insert(node.get()).second) return false;
    for (const LinkGraphLinkPtr& link : LinksOf(Backward ? node->GetLinks() : node->GetComingLinks())) {
        const LinkGraphNodePtr next = Backward ? link->ToNode() : link->FromNode();
        if (!next) continue;
        if (Graphavel::TagOf(*next) == tag || TagOnPath<Backward>(next, root, tag, mark, searched)) {
            if (mark && link->Direction() != 2) link->SetForeColor(Graphavel::kPurple);
            return true;
        }
    }
    return false;
}

}  // namespace

bool Graphavel::TagOnPathFromRoot(const LinkGraphNodePtr& node, int32_t tag, bool mark) {
    std::unordered_set<const LinkGraphNode*> searched;
    return TagOnPath<false>(node, RootNode, tag, mark, searched);
}

bool Graphavel::TagOnPathToRoot(const LinkGraphNodePtr& node, int32_t tag, bool mark) {
    std::unordered_set<const LinkGraphNode*> searched;
    return TagOnPath<true>(node, RootNode, tag, mark, searched);
}

bool Graphavel::MarkCircularForward(const LinkGraphNodePtr& node, bool mark) {
    if (!TagOnPathFromRoot(node, TagOf(*node), mark)) return false;
    MarkCircular(node);
    return true;
}

bool Graphavel::MarkCircularBackward(const LinkGraphNodePtr& node, bool mark) {
    if (!TagOnPathToRoot(node, TagOf(*node), mark)) return false;
    MarkCircular(node);
    return true;
}

void Graphavel::MarkCircular(const LinkGraphNodePtr& node) {
    node->SetText(node->Text() + (Compressed ? u" <circ>" : u" <circular>"));
}

// ---- Repeated nodes ----------------------------------------------------------------------------

void Graphavel::MergeRepeatedNodes() {
    if (!RootNode) return;
    graph_.ForceXCheck();
    const int32_t a = RootNode->x();
    const std::vector<LinkGraphNodePtr> snapshot = graph_.Nodes().Items();
    auto held = [this](const LinkGraphNodePtr& n) { return graph_.Nodes().Find(n->StoreKey()) == n; };
    // A moved link keeps what it showed (two-way, red, purple): a link made anew would be plain.
    auto move = [](const LinkGraphNodePtr& from, const LinkGraphNodePtr& to, const LinkGraphLinkPtr& old) {
        const bool existed = from->FindLink(to) != nullptr;
        LinkGraphLinkPtr link = from->AddLink(to);
        if (!existed && link) {
            link->SetForeColor(old->ForeColor());
            link->SetDirection(old->Direction());
        }
    };
    for (const LinkGraphNodePtr& n : snapshot) {
        if (!held(n) || n == RootNode) continue;
        const int32_t x = n->x(), tag = TagOf(*n);
        if (x < a && (CountOf(n->GetComingLinks()) > 0 || n->SuppressedComingLinks() > 0)) {
            LinkGraphNodePtr m;
            for (const auto& entry : graph_.Nodes()) {
                const LinkGraphNodePtr& c = entry.item;
                if (c != n && c->x() >= x && c->x() <= a - 1 && TagOf(*c) == tag &&
                    CountOf(c->GetComingLinks()) > 0) {
                    m = c;
                    break;
                }
            }
            if (!m) continue;
            if (m->x() > x) {
                graph_.DeleteBranch(n, -1, false);
                n->SetText(n->Text() + u" *See>");
                n->SetSuppressedComingLinks(0);
                m->SetBackColor(kGrey);
            } else {
                for (const LinkGraphLinkPtr& link : LinksOf(n->GetLinks())) {
                    const LinkGraphNodePtr to = link->ToNode();
                    if (to && to != m) move(m, to, link);
                    n->DeleteLink(to);
                }
                graph_.DeleteBranch(n, -1, true);
            }
        } else if (x > a && (CountOf(n->GetLinks()) > 0 || n->SuppressedLinks() > 0)) {
            LinkGraphNodePtr m;
            for (const auto& entry : graph_.Nodes()) {
                const LinkGraphNodePtr& c = entry.item;
                if (c != n && c->x() >= a + 1 && c->x() <= x && TagOf(*c) == tag &&
                    CountOf(c->GetLinks()) > 0) {
                    m = c;
                    break;
                }
            }
            if (!m) continue;
            if (m->x() < x) {
                graph_.DeleteBranch(n, 1, false);
                n->SetText(n->Text() + u" <See*");
                n->SetSuppressedLinks(0);
                m->SetBackColor(kGrey);
            } else {
                for (const LinkGraphLinkPtr& link : LinksOf(n->GetComingLinks())) {
                    const LinkGraphNodePtr from = link->FromNode();
                    if (!from) continue;
                    if (from != m) move(from, m, link);
                    from->DeleteLink(n);
                }
                graph_.DeleteBranch(n, 1, true);
            }
        }
    }
}

}  // namespace codrovan
