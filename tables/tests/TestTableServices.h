#pragma once
// The services of the tables for a test of a stage below the analysis assembly, wired into the
// current context for the lifetime of the object: no namespace table (a namespace module gets no
// entry), no member of a base found, no built-in API declaration, nothing read from a binary
// file. A test that needs one of them real or scripted wires its own over it with TestHost::Use.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Services.h"
#include "tables/ViewServices.h"
#include "testsupport/TestHost.h"

namespace codrovan::testing {

class TestTableServices final : INamespaceRegistry, IMemberFind, IAPIDeclarations, IBinaryFileReader {
  public:
    TestTableServices() = default;
    TestTableServices(const TestTableServices&) = delete;
    TestTableServices& operator=(const TestTableServices&) = delete;

  private:
    int32_t RegisterNamespaceModule(int32_t) override { return 0; }
    int32_t FindAccessibleMember(int32_t, std::u16string_view, int32_t&, int32_t, bool) override { return 0; }
    std::u16string GetDeclaration(int32_t) override { return {}; }
    void ReadBinaryInfo(FileRecord&) override {}

    TestHost::Use<INamespaceRegistry> namespaces_{DatabaseServices::Wiring().NamespaceRegistry, *this};
    TestHost::Use<IMemberFind> memberFind_{DatabaseServices::Wiring().MemberFind, *this};
    TestHost::Use<IAPIDeclarations> declarations_{DatabaseServices::Wiring().APIDeclarations, *this};
    TestHost::Use<IBinaryFileReader> binaryFiles_{DatabaseServices::Wiring().BinaryFileReader, *this};
};

// The views' services as the interface answers them (nothing exposed by its scope, nothing dead,
// no library class), wired into the current context for the lifetime of the object, for a test of
// the views that asks nothing more of the stages above them.
class PlainViewServices final : public IViewServices {
  public:
    PlainViewServices() : previous_(ViewServices::Wired()) { ViewServices::Set(this); }
    ~PlainViewServices() override { ViewServices::Set(previous_); }
    PlainViewServices(const PlainViewServices&) = delete;
    PlainViewServices& operator=(const PlainViewServices&) = delete;

  private:
    IViewServices* previous_;
};

}  // namespace codrovan::testing
