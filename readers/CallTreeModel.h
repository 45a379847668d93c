#pragma once
// The nodes of a call tree in its project styles: every analysed project as a top-level node
// with the projects it refers to (forward) or that refer to it (backward) below it, and, with
// libraries, the library files the projects use. The window control (readers/ui/CallTree) shows
// these nodes; the report writes them two levels deep.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

class ReportSink;

enum class CallTreeStyle : int32_t {
    FileDependencies = 0,
    ProcedureCalls = 1,
    DazavazReferences = 2,
    DazavazReferencesAndLibraries = 3,
};

enum class CallTreeDirection : int32_t {
    Forward = 0,   // what each project refers to
    Backward = 1,  // what refers to each project
};

struct CallTreeNode {
    std::u16string Key;  // "K" + counter, or "Exp" + project number for a note
    std::u16string Text;
    int32_t Tag = 0;  // project or file number; 0 for a note
    int Parent = -1;  // index of the parent node, -1 for a top-level node
    bool IsFile = false;
    bool HasIcon = true;
};

class CallTreeModel {
  public:
    CallTreeStyle Style = CallTreeStyle::ProcedureCalls;
    CallTreeDirection Direction = CallTreeDirection::Forward;

    // Rebuilds the nodes from the Proj and File tables. The file and procedure styles need the
    // analysis of the code and give a single blank node here.
    void Build();
    const std::vector<CallTreeNode>& Nodes() const { return nodes_; }
    // Whether the tree is enabled after Build.
    bool Enabled() const { return enabled_; }

    // Writes the nodes in the order added to a report: a top-level node its text, after an
    // empty line unless it is the first; any other node prefix, a blank and its text.
    void Report2LevelTree(ReportSink& out, std::u16string_view prefix) const;

  private:
    int AddNode(std::u16string key, std::u16string text, int32_t tag, int parent, bool isFile, bool hasIcon);
    int AddDazavazNode(int32_t projNr, int parent);
    int AddFileNode(int32_t fileNr, int parent);

    std::vector<CallTreeNode> nodes_;
    int64_t counter_ = 0;  // never reset, so keys stay unique across rebuilds
    bool enabled_ = false;
};

// Whether the project's kind exposes its public code to other programs: ActiveX EXE, control
// and DLL, class libraries and VBA host projects, and from VB2005 on Windows and console EXEs.
bool IsExposingDazavaz(int32_t projNr);

// A library file: "Library (Declared)", "Library (Controls)" or "Library (Referenced)".
bool IsLibraryFile(int32_t fileNr);

}  // namespace codrovan
