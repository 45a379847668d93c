#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "libraries/Asmory.h"
#include "libraries/AssemblyStore.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

const std::string kFixtures = std::string(CODROVAN_FIXTURES) + "/assemblies";

std::string Dump(const AsmoryType& type, int indent);

std::string Dump(const AsmoryEnum& e, int indent) {
    std::string out = std::string(indent, ' ') + "enum " + ToUtf8(e.FullName) + " As " + ToUtf8(e.UnderlyingType) +
                      " scope " + std::to_string(static_cast<int>(e.Scope)) + " " + ToUtf8(e.GUID) + "\n";
    for (const auto& m : e.GetMembers()) out += std::string(indent + 2, ' ') + ToUtf8(m.Name) + " = " + ToUtf8(m.Value) + "\n";
    return out;
}

std::string Dump(const AsmoryType& type, int indent) {
    std::string out = std::string(indent, ' ') + "type " + ToUtf8(type.FullName) + " kind " +
                      std::to_string(static_cast<int>(type.Kind)) + " scope " +
                      std::to_string(static_cast<int>(type.Scope)) + " (Of " + ToUtf8(type.GenericParameters) +
                      ") inherits [" + ToUtf8(type.BaseType) + "] implements [" + ToUtf8(type.Implements) + "] " +
                      ToUtf8(type.GUID) + "\n";
    for (const auto& f : type.GetFields())
        out += std::string(indent + 2, ' ') + "field " + ToUtf8(f.Name) + " As " + ToUtf8(f.TypeName) + " attr " +
               std::to_string(f.Attributes) + (f.IsConstant ? " const = " + ToUtf8(f.Value) : "") + " scope " +
               std::to_string(static_cast<int>(f.Scope)) + "\n";
    for (const auto& m : type.GetMembers())
        out += std::string(indent + 2, ' ') + "member " + std::to_string(static_cast<int>(m.Kind)) + " " +
               ToUtf8(m.Name) + "(Of " + ToUtf8(m.GenericParameters) + ")(" + ToUtf8(m.Parameters) + ") As " +
               ToUtf8(m.ReturnType) + " flags " + std::to_string(m.Flags) + " scope " +
               std::to_string(static_cast<int>(m.Scope)) + " implements [" + ToUtf8(m.Implements) + "]\n";
    for (const auto& e : type.GetEnums()) out += Dump(e, indent + 2);
    for (const auto& t : type.GetNestedTypes()) out += Dump(t, indent + 2);
    return out;
}

std::string Dump(AsmoryAssembly& assembly) {
    std::string out = ToUtf8(assembly.Name()) + " " + ToUtf8(assembly.Version()) + " " + ToUtf8(assembly.Culture()) +
                      " " + ToUtf8(assembly.PublicKeyToken()) + " " + ToUtf8(assembly.RuntimeVersion()) + "\n";
    if (!assembly.Open(0, 0)) return out + "(cannot open)\n";
    for (const auto& t : assembly.GetTypes()) out += Dump(t, 0);
    for (const auto& e : assembly.GetEnums()) out += Dump(e, 0);
    return out;
}

// Prints what the reader sees in the assembly named by DUMP_ASSEMBLY (a tool for looking).
TEST(AsmoryDump, Dump) {
    const char* file = std::getenv("DUMP_ASSEMBLY");
    if (!file) GTEST_SKIP();
    AsmoryReader reader;
    auto assembly = reader.LoadFromFile(FromUtf8(file));
    ASSERT_TRUE(assembly);
    std::fputs(Dump(*assembly).c_str(), stdout);
}

}  // namespace
}  // namespace codrovan
