#pragma once
// A recording owner of LibInfo events for the tests: every event as one line of text.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/LibInfo.h"

namespace codrovan::testing {

inline std::string FixturePath(const std::string& name) {
    return std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/typelib/" + name;
}
inline std::u16string Fixture(const std::string& name) {
    return FromUtf8(FixturePath(name));
}
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
// A registry export file that registers the widget library 1.2 (locale `lcid`, hexadecimal) as
// the file `path`.
inline std::u16string WidgetRegistration(const std::u16string& path, const std::u16string& lcid) {
    std::u16string escaped;
    for (char16_t c : path) escaped += c == u'\\' ? std::u16string(u"\\\\") : std::u16string(1, c);
    return u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\TypeLib\\{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}\\1.2]\r\n"
           u"@=\"Widget Controls 1.2\"\r\n\r\n"
           u"[HKEY_CLASSES_ROOT\\TypeLib\\{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}\\1.2\\" +
           lcid +
           u"\\win32]\r\n"
           u"@=\"" +
           escaped + u"\"\r\n";
}

class RecordingOwner : public LibInfoEvents {
  public:
    std::vector<std::string> lines;
    // Set to make the owner stop the walk at the OnProcedure of that member.
    std::u16string stopAt;
    LibInfo* info = nullptr;
    // Set to make OnProcedure of that member, or OnModule and OnEnum of that type, throw.
    std::u16string throwAt;

    static std::string B(bool value) { return value ? "True" : "False"; }
    static std::string S(const std::u16string& text) { return ToUtf8(text); }

    void OnProcedure(const std::u16string& Typename, const std::u16string& Name,
                     const std::u16string& ReturnType, int32_t ProcType, int16_t RequiredParams,
                     int16_t OptionalParams, bool HasParamArray, uint8_t DataOut,
                     const std::u16string& ParamDeclaration, const std::u16string& Description,
                     int32_t MemberID) override {
        if (!throwAt.empty() && Name == throwAt) throw VBError(5, "Owner.OnProcedure", "owner failed");
        lines.push_back("OnProcedure " + S(Typename) + "." + S(Name) + " ret=" + S(ReturnType) +
                        " type=" + std::to_string(ProcType) + " req=" + std::to_string(RequiredParams) +
                        " opt=" + std::to_string(OptionalParams) + " pa=" + B(HasParamArray) +
                        " out=" + std::to_string(DataOut) + " decl=" + S(ParamDeclaration) +
                        " desc=" + S(Description) + " id=" + std::to_string(MemberID));
        if (info && !stopAt.empty() && Name == stopAt) info->StopProcessLib = true;
    }
    void OnProcedurePro(const std::u16string& Name, const std::u16string& ReturnType, int32_t ProcType,
                        const std::u16string& ParamDeclaration, const std::u16string& Description,
                        int32_t MemberID, const std::u16string& Flags) override {
        lines.push_back("OnProcedurePro " + S(Name) + " ret=" + S(ReturnType) + " type=" +
                        std::to_string(ProcType) + " decl=" + S(ParamDeclaration) + " flags=" + S(Flags));
    }
    void OnConstant(const std::u16string& Typename, const std::u16string& Name,
                    const std::u16string& Datatype, const std::u16string& Value) override {
        lines.push_back("OnConstant " + S(Typename) + "." + S(Name) + " As " + S(Datatype) + " = " +
                        S(Value));
    }
    void OnEnumConstant(const std::u16string& Typename, const std::u16string& Name,
                        const std::u16string& Value) override {
        lines.push_back("OnEnumConstant " + S(Typename) + "." + S(Name) + " = " + S(Value));
    }
    void OnModule(const std::u16string& Name, int32_t ModuleType, bool IsAlias, bool IsAppObject,
                  const std::u16string& Guid, const std::u16string& Description,
                  const std::u16string& InterfaceList) override {
        if (!throwAt.empty() && Name == throwAt) throw VBError(5, "Owner.OnModule", "owner failed");
        lines.push_back("OnModule " + S(Name) + " type=" + std::to_string(ModuleType) +
                        " alias=" + B(IsAlias) + " app=" + B(IsAppObject) + " guid=" + S(Guid) +
                        " desc=" + S(Description) + " interfaces=" + S(InterfaceList));
    }
    void AfterModule(int32_t ModuleType) override {
        lines.push_back("AfterModule " + std::to_string(ModuleType));
    }
    void OnEnum(const std::u16string& Name, const std::u16string& Guid) override {
        if (!throwAt.empty() && Name == throwAt) throw VBError(5, "Owner.OnEnum", "owner failed");
        lines.push_back("OnEnum " + S(Name) + " guid=" + S(Guid));
    }
    void AfterEnum() override { lines.push_back("AfterEnum"); }
    void OnVariable(const std::u16string& Typename, const std::u16string& Name,
                    const std::u16string& Datatype, bool IsArray,
                    const std::u16string& ArrayBounds) override {
        lines.push_back("OnVariable " + S(Typename) + "." + S(Name) + " As " + S(Datatype) +
                        " array=" + B(IsArray) + " bounds=" + S(ArrayBounds));
    }
    void OnAlias(const std::u16string& Aliasname, const std::u16string& Datatype,
                 const std::u16string& Guid) override {
        lines.push_back("OnAlias " + S(Aliasname) + " As " + S(Datatype) + " guid=" + S(Guid));
    }

    // The lines that begin with a prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }
};

}  // namespace codrovan::testing
