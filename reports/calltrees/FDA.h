#pragma once
// The file dependency analysis: the groups of files that need each other directly or indirectly
// (the strongly connected components of the file graph), the circular dependency index CDI and
// the "File dependency analysis" report with the groups, the individual files, the dependencies
// into and out of each, the roots and leafs and a glossary.
#include <cstdint>
#include <string>

#include "tables/depgraph/clsDepGraph.h"

namespace codrovan {

class FDA {
  public:
    // Bits of AcceptFiles.
    static constexpr int32_t kTypeLibraries = 1;
    static constexpr int32_t kDeclaredLibraries = 2;
    static constexpr int32_t kSourceFiles = 4;

    // Builds the graph of the accepted files, finds the groups, writes the report when asked and
    // returns the CDI.
    float Analyze(bool doReport, int32_t acceptFiles);

    int32_t SourceFiles() const { return sourceFiles_; }
    int32_t Groups() const { return groups_; }
    int32_t FilesInGroups() const { return filesInGroups_; }
    const clsDepGraph& FileGraph() const { return fileGraph_; }
    const clsDepGraph& GroupGraph() const { return groupGraph_; }

  private:
    bool AcceptFile(int32_t fileNr) const;
    void NameGroups();
    void PrintDependencies(const NodeRef& node, int32_t& roots, int32_t& leafs, const NodeRef& group,
                           bool inside);
    void WriteAnalysisReport(float cdi);

    int32_t acceptFiles_ = 0;
    int32_t sourceFiles_ = 0, groups_ = 0, filesInGroups_ = 0;
    clsDepGraph fileGraph_;
    clsDepGraph groupGraph_;
};

}  // namespace codrovan
