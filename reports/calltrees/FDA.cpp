#include "reports/calltrees/FDA.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

constexpr int32_t kGreen = 0x8000;

std::u16string Number(int64_t n) {
    return U16(std::to_string(n));
}

bool IsSource(int32_t fileNr) {
    const FileRecord& f = Files()[fileNr];
    return f.CodeParsed && !f.IsBinary;
}

std::u16string Key(int32_t fileNr) {
    return Number(fileNr);
}

// Text order, as a sorted string list compares.
void SortNames(std::vector<std::u16string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return CaseFold::CompareNoCase(a, b) < 0;
    });
}

std::unordered_set<const clsDepGraphNode*> Members(const NodeRef& group) {
    std::unordered_set<const clsDepGraphNode*> members;
    if (!group) return members;
    for (int32_t i = 1; i <= group->ContainedNodes.Count(); ++i)
        members.insert(group->ContainedNodes.Item(i).get());
    return members;
}

}  // namespace

bool FDA::AcceptFile(int32_t fileNr) const {
    const FileRecord& f = Files()[fileNr];
    if (f.IsTypeLibrary) return (acceptFiles_ & kTypeLibraries) != 0;
    if (f.IsDeclaredLibrary) return (acceptFiles_ & kDeclaredLibraries) != 0;
    return f.CodeParsed && !f.IsBinary && (acceptFiles_ & kSourceFiles) != 0;
}

float FDA::Analyze(bool doReport, int32_t acceptFiles) {
    acceptFiles_ = acceptFiles;
    fileGraph_ = clsDepGraph();
    sourceFiles_ = groups_ = filesInGroups_ = 0;
    std::vector<bool> accepted(static_cast<size_t>(Files().Count()) + 1, false);
    for (int32_t nr : FileModule::GetSortedFileNrs(false)) {
        if (!AcceptFile(nr)) continue;
        accepted[static_cast<size_t>(nr)] = true;
        NodeRef node = fileGraph_.AddNode(Key(nr));
        node->Name = FileModule::GetDisplayName(nr);
        if (IsSource(nr)) ++sourceFiles_;
    }
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        if (!accepted[static_cast<size_t>(nr)]) continue;
        for (int32_t dep : Files()[nr].Requires)
            if (dep >= 1 && dep <= Files().Count() && accepted[static_cast<size_t>(dep)])
                fileGraph_.AddEdgeKey(Key(nr), Key(dep));
    }
    groupGraph_ = fileGraph_.StronglyConnected(false);
    float cdi = 0;
    if (sourceFiles_ >= 2) {
        for (int32_t i = 1; i <= groupGraph_.Nodes.Count(); ++i) {
            const int32_t files = groupGraph_.Nodes.Item(i)->ContainedNodes.Count();
            if (files > 1) {
                ++groups_;
                filesInGroups_ += files;
            }
        }
        cdi = static_cast<float>(static_cast<double>(filesInGroups_ - groups_) / (sourceFiles_ - 1));
    }
    if (doReport) {
        NameGroups();
        WriteAnalysisReport(cdi);
    }
    return cdi;
}

void FDA::NameGroups() {
    for (int32_t i = 1; i <= groupGraph_.Nodes.Count(); ++i) {
        const NodeRef& group = groupGraph_.Nodes.Item(i);
        const NodeList& files = group->ContainedNodes;
        if (files.Count() <= 1) {
            const std::u16string name = files.Count() == 1 ? files.Item(1)->Name : std::u16string();
            group->Caption = name;
            group->Name = name;
            continue;
        }
        std::vector<NodeRef> ranked;
        for (int32_t k = 1; k <= files.Count(); ++k) ranked.push_back(files.Item(k));
        // The most connected files name the group; ties keep the group's own order.
        std::stable_sort(ranked.begin(), ranked.end(), [](const NodeRef& a, const NodeRef& b) {
            return a->InDegree() + a->OutDegree() > b->InDegree() + b->OutDegree();
        });
        std::u16string caption;
        for (size_t k = 0; k < ranked.size() && k < 3; ++k)
            caption += (k == 0 ? u"" : u" ") + ranked[k]->Name;
        if (ranked.size() > 3) caption += u" ...";
        group->Caption = caption;
        group->Name = u"Group {" + caption + u"}";
    }
}

void FDA::PrintDependencies(const NodeRef& node, int32_t& roots, int32_t& leafs, const NodeRef& group,
                            bool inside) {
    const std::unordered_set<const clsDepGraphNode*> members = Members(group);
    auto qualifies = [&](const NodeRef& other) {
        return !group || (members.count(other.get()) > 0) == inside;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const NodeList& list = pass == 0 ? node->EdgeFrom : node->EdgeTo;
        const std::u16string marker = pass == 0 ? std::u16string(u"< ") : Report::ListMarker();
        bool any = false;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            const NodeRef& other = list.Item(i);
            if (!qualifies(other)) continue;
            StdOutModule::PrintPart((any ? u", " : marker) + other->Name);
            any = true;
        }
        if (any) {
            StdOutModule::PrintPart();
        } else if (group) {
            StdOutModule::PrintLine(marker + u"None");
        } else if (pass == 0) {
            StdOutModule::PrintLine(marker + u"ROOT: Not required by others");
            ++roots;
        } else {
            StdOutModule::PrintLine(marker + u"LEAF: Does not require others");
            ++leafs;
        }
    }
}

void FDA::WriteAnalysisReport(float cdi) {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"File dependency analysis");
    for (const char16_t* line :
         {u"This analysis finds circular file dependencies.",
          u"A circular dependency means that a group of files depend on each other so that",
          u"all the files are necessary for the other files to compile or run.",
          u"Circular dependencies are usual but they have a negative effect on reusability.", u"",
          u"If any circular groups are found, consider restructuring the code to remove any",
          u"unnecessary dependencies or to split the group into smaller groups", u"of interdependent files.",
          u""})
        StdOutModule::PrintLine(line);

    std::vector<NodeRef> groups, individuals;
    for (int32_t i = 1; i <= groupGraph_.Nodes.Count(); ++i) {
        const NodeRef& node = groupGraph_.Nodes.Item(i);
        (node->ContainedNodes.Count() > 1 ? groups : individuals).push_back(node);
    }
    auto sortedNames = [](const NodeRef& group) {
        std::vector<std::u16string> names;
        for (int32_t k = 1; k <= group->ContainedNodes.Count(); ++k)
            names.push_back(group->ContainedNodes.Item(k)->Name);
        SortNames(names);
        return names;
    };

    StdOutModule::TableStart({40, 6});
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TablePrint(true, {u"File", u"Group"});
    for (size_t g = 0; g < groups.size(); ++g) {
        StdOutModule::TablePrint(true, {u"Group " + Number(static_cast<int64_t>(g) + 1)});
        for (const std::u16string& name : sortedNames(groups[g]))
            StdOutModule::TablePrint(false, {name, Number(static_cast<int64_t>(g) + 1)});
    }
    StdOutModule::TablePrint(true, {u"Individual files"});
    std::vector<std::u16string> individualNames;
    for (const NodeRef& node : individuals) individualNames.push_back(node->Name);
    SortNames(individualNames);
    for (const std::u16string& name : individualNames) StdOutModule::TablePrint(false, {name, u"-"});
    StdOutModule::TableEnd();

    int32_t roots = 0, leafs = 0, unused = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const NodeRef& group = groups[g];
        if (g == 0) {
            StdOutModule::Ruler();
            StdOutModule::MainHeading(u"Circular file groups");
            StdOutModule::PrintLine(u"In a circular group, the files are mutually dependent on each other.");
            StdOutModule::PrintLine();
        }
        StdOutModule::SubHeading(group->Name);
        const std::unordered_set<const clsDepGraphNode*> members = Members(group);
        struct FileRow {
            std::u16string name;
            int32_t reqBy = 0, depOn = 0;
        };
        std::vector<FileRow> rows;
        for (int32_t k = 1; k <= group->ContainedNodes.Count(); ++k) {
            const NodeRef& file = group->ContainedNodes.Item(k);
            FileRow row{file->Name};
            for (int32_t i = 1; i <= file->EdgeFrom.Count(); ++i)
                row.reqBy += members.count(file->EdgeFrom.Item(i).get()) > 0;
            for (int32_t i = 1; i <= file->EdgeTo.Count(); ++i)
                row.depOn += members.count(file->EdgeTo.Item(i).get()) > 0;
            rows.push_back(row);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const FileRow& a, const FileRow& b) {
            return CaseFold::CompareNoCase(a.name, b.name) < 0;
        });
        StdOutModule::TableStart({40, 5, 5, 7});
        StdOutModule::SetColumnAlignment({0, 1, 1, 1});
        StdOutModule::TablePrint(true, {u"Files in group", u"ReqBy", u"DepOn", u"Req+Dep"});
        for (const FileRow& row : rows)
            StdOutModule::TablePrint(
                false, {row.name, Number(row.reqBy), Number(row.depOn), Number(row.reqBy + row.depOn)});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine();
        StdOutModule::Heading(4, u"Dependencies into/out of group");
        PrintDependencies(group, roots, leafs, nullptr, false);
        StdOutModule::PrintLine();
        for (int32_t k = 1; k <= group->ContainedNodes.Count(); ++k) {
            const NodeRef& file = group->ContainedNodes.Item(k);
            StdOutModule::Heading(4, u"File-level dependencies " + file->Name);
            StdOutModule::Italics(true);
            StdOutModule::PrintLine(u"inside group contributing to circularity");
            StdOutModule::Italics(false);
            PrintDependencies(file, unused, unused, group, true);
            StdOutModule::Italics(true);
            StdOutModule::PrintLine(u"outside of group");
            StdOutModule::Italics(false);
            PrintDependencies(file, unused, unused, group, false);
            StdOutModule::PrintLine();
        }
    }
    for (size_t i = 0; i < individuals.size(); ++i) {
        if (i == 0) {
            StdOutModule::Ruler();
            StdOutModule::MainHeading(u"Individual files");
            StdOutModule::PrintLine(u"An individual file doesn't belong to any circular group.");
            StdOutModule::PrintLine();
        }
        StdOutModule::SubHeading(individuals[i]->Name);
        PrintDependencies(individuals[i], roots, leafs, nullptr, false);
        StdOutModule::PrintLine();
    }
    if (sourceFiles_ > 0) {
        StdOutModule::Ruler();
        StdOutModule::MainHeading(u"Circular dependency index");
        StdOutModule::TableStart({29, 5});
        StdOutModule::SetColumnAlignment({0, 0});
        StdOutModule::TablePrint(false, {u"Circular groups", Number(groups_)});
        StdOutModule::TablePrint(false, {u"Files in circular groups", Number(filesInGroups_)});
        StdOutModule::TablePrint(false, {u"Total source files", Number(sourceFiles_)});
        StdOutModule::TablePrint(false,
                                 {u"Circular dependency index CDI",
                                  FormatNum::FormatThousands(static_cast<double>(cdi) * 100, u"0") + u"%"});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"CDI = (Files in circular groups - Groups) / (Files - 1)");
        if (filesInGroups_ == 0) {
            StdOutModule::Color(kGreen);
            StdOutModule::PrintLine(u"Congratulations! This project has no circular file dependencies.");
            StdOutModule::Color();
        }
        StdOutModule::PrintLine();
        StdOutModule::MainHeading(u"Dependency tree");
        StdOutModule::TableStart({5, 5, 20});
        StdOutModule::SetColumnAlignment({0, 1, 0});
        StdOutModule::TablePrint(false, {u"Roots", Number(roots)});
        StdOutModule::TablePrint(false, {u"Leafs", Number(leafs)});
        StdOutModule::TablePrint(false,
                                 {u"Total", Number(groupGraph_.Nodes.Count()), u"files or file groups"});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine();
        StdOutModule::MainHeading(u"Glossary");
        StdOutModule::PrintLine(u"< Required by");
        StdOutModule::PrintLine(Report::ListMarker() + u"Depends on");
        StdOutModule::PrintLine(u"ROOT is not required by any other files");
        StdOutModule::PrintLine(u"LEAF does not depend on other files");
        StdOutModule::PrintLine();
        StdOutModule::SubHeading(u"Files in groups");
        for (const char16_t* line :
             {u"ReqBy is the number of files inside the group that require this file (<-).",
              u"DepOn is the number of files inside the group that this file depends on (->).",
              u"A file with a high ReqBy or DepOn is a central file in the system.",
              u"A low DepOn, possibly with a high ReqBy, indicates is potential location",
              u"for redesign to break a dependency circle.", u""})
            StdOutModule::PrintLine(line);
        StdOutModule::SubHeading(u"Tip");
        StdOutModule::PrintLine(
            u"View File dependencies with Enterprise Diagrams to get a better understanding");
        StdOutModule::PrintLine(u"of the dependency structure.");
    }
    StdOutModule::EndReport(false);
}

}  // namespace codrovan
