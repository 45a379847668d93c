#pragma once
// A library module of the analysis (a DLL, a COM type library, a .NET assembly or one of their
// types) written as Visual Basic pseudo-code with links into the tables, so that a binary can be
// browsed like source. With line storing on, the lines at which modules, records, enums, their
// entries and module-level identifiers stand are written back to the tables, so that navigation
// elsewhere lands on the right line of this view.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/ProcModule.h"
#include "vbruntime/XMLParser.h"
#include "windows/codeview/HyperTextBuilder.h"

namespace codrovan {

class Phase2;

class Lib2Hypertext final : private XMLParserEvents {
  public:
    Lib2Hypertext();
    ~Lib2Hypertext() override;
    Lib2Hypertext(const Lib2Hypertext&) = delete;
    Lib2Hypertext& operator=(const Lib2Hypertext&) = delete;

    // Appends the pseudo-code of one library module; a second module follows a separator line.
    bool Process(int32_t vbModuleNr, bool doStoreLineNums);
    // The declaration of one procedure of a library: a DLL export's Declare statements (or its
    // export line), else the member declaration.
    void ProcessProc(int32_t procNr);

    const CString& Text() const { return builder_.Text(); }
    // Gives back the room beyond the text and links made (a finished text that is kept).
    void ShrinkToFit() { builder_.ShrinkToFit(); }
    const ::codrovan::HypertextFX& HypertextFX() const { return builder_.HypertextFX(); }
    // How many walks over the module table were made (one per Process call, bounded by the file),
    // and how many modules and records they visited.
    int64_t ModuleScans() const { return moduleScans_; }
    int64_t ModuleSteps() const { return moduleSteps_; }

  private:
    void ProcessDLL(int32_t vbModuleNr);
    void ProcessTypeLibrary(int32_t vbModuleNr);
    void ProcessAssembly(int32_t vbModuleNr);
    void ProcessType(int32_t vbModuleNr);
    void BuildIndex(int32_t vbModuleNr);
    void ProcessChildren(int32_t vbModuleNr);
    void AddStructs(int32_t vbModuleNr, const std::u16string& indent);
    void AddStruct(int32_t structNr, const std::u16string& indent);
    void AddModuleIdent(int32_t identNr, const std::u16string& indent);
    void AddMemberDeclaration(int32_t procNr, const std::u16string& indent);
    // declarers, when given, holds the Declare statements of every export (a whole library's
    // listing); else they are found for this one procedure.
    void AddDeclares(int32_t procNr, std::u16string_view prefix, bool skipWhenNone,
                     const ProcModule::ExportDeclarers* declarers = nullptr);
    void AddDeclareLine(std::u16string_view text, int32_t procNr);
    std::u16string_view AddDeclareParameters(std::u16string_view text, std::u16string& rest);
    void AddExportLine(int32_t procNr, std::u16string_view prefix, bool listForm);
    void AddAsType(std::u16string_view typeName, int32_t vbModuleNr);
    void AddDescription(std::u16string_view description, bool asXML, const std::u16string& indent);
    void AddModuleName(int32_t vbModuleNr);

    // Events of the XML documentation parser.
    void TagEx(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
               std::int32_t tagStartPos, std::int32_t tagEndPos, std::int32_t lineNr,
               const XMLTagAttributes& attributes) override;
    void Text(std::u16string_view text, std::int32_t codePos, std::int32_t lineNr) override;

    HyperTextBuilder builder_;
    bool doStoreLineNums_ = false;
    std::u16string docPrefix_;
    std::unique_ptr<Phase2> resolver_;
    int64_t moduleScans_ = 0, moduleSteps_ = 0;
    // The child modules and the records of each module below the one Process writes.
    std::unordered_map<int32_t, std::vector<int32_t>> children_, structsOf_, identsOf_;
};

// Installs the analysis hook that gives each library module its pseudo-code view at the end of
// phase 1 (and each DLL after its exports are read), stored in the module with line numbers
// written back. The program and the probe call it after InstallAnalysisServices.
void InstallLibraryHypertext();

}  // namespace codrovan
