#pragma once
// Phase 1 of a COM library: every type library that a file references (a .tlb file, or a DLL,
// OCX or EXE holding one) is walked with the library reader, and its classes, modules,
// interfaces, records, enums, aliases, constants, variables and members enter the analysis tables
// as library content, so that names of analysed code resolve to them like to source modules.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phase1/Phase1.h"
#include "readers/binaries/LibInfo.h"
#include "readers/binaries/LibraryPhase1Services.h"
#include "tables/LocalIdentMod.h"

namespace codrovan {

struct LibraryReference;

class Phase1COM : public Phase1, private LibInfoEvents {
  public:
    // Throws an InternalFault when the stop flag or the yield is not given.
    explicit Phase1COM(LibraryPhase1Services services);

    // Reads every library reference of file fileNr into the tables; a library that cannot be
    // opened is skipped without a message.
    void Analyze(int32_t fileNr) override;

    // The liveness states of library content.
    static constexpr int32_t kLibraryState = 10;
    static constexpr int32_t kLibraryEventState = 20;

    // The reader's events; public so that tests can play a library's walk.
    void OnModule(const std::u16string& Name, int32_t ModuleType, bool IsAlias, bool IsAppObject,
                  const std::u16string& Guid, const std::u16string& Description,
                  const std::u16string& InterfaceList) override;
    void OnAlias(const std::u16string& Aliasname, const std::u16string& Datatype,
                 const std::u16string& Guid) override;
    void OnEnum(const std::u16string& Name, const std::u16string& Guid) override;
    void OnEnumConstant(const std::u16string& Typename, const std::u16string& Name,
                        const std::u16string& Value) override;
    void OnConstant(const std::u16string& Typename, const std::u16string& Name,
                    const std::u16string& Datatype, const std::u16string& Value) override;
    void OnVariable(const std::u16string& Typename, const std::u16string& Name,
                    const std::u16string& Datatype, bool IsArray, const std::u16string& ArrayBounds) override;
    void OnProcedure(const std::u16string& Typename, const std::u16string& Name,
                     const std::u16string& ReturnType, int32_t ProcType, int16_t RequiredParams,
                     int16_t OptionalParams, bool HasParamArray, uint8_t DataOut,
                     const std::u16string& ParamDeclaration, const std::u16string& Description,
                     int32_t MemberID) override;

    // Starts a library of file fileNr whose module is libModuleNr (what reading a reference does
    // before its walk), and gives the application-object classes reported since their modules'
    // global flags (what it does after a complete walk).
    void BeginLibrary(int32_t fileNr, int32_t libModuleNr);
    void MarkAppObjectModules();

  private:
    // The library module made for the reference, 0 when none.
    int32_t ReadReference(const LibraryReference& reference);
    void Yield();
    // The enum or record whose members were being read is complete.
    void EndStruct();

    LibraryPhase1Services services_;
    LibInfo* info_ = nullptr;
    int32_t fileNr_ = 0;
    int32_t libModuleNr_ = 0;
    int32_t currentModuleNr_ = 0;
    int32_t currentEnumNr_ = 0;
    int32_t currentRecordNr_ = 0;
    std::vector<std::u16string> appObjectNames_;
    // The parameters of each parameter list read, with the version they were read for: the
    // members of a library write a few lists many times over. Kept for the references of one file.
    LocalIdentMod::ParameterLists parameterLists_;
    // The declaration keywords of each kind of member, asked once; the room a member's header and
    // declaration are written in, reused member after member.
    std::map<int32_t, std::u16string> keywordsOfKind_;
    std::u16string header_, declaration_;
};

}  // namespace codrovan
