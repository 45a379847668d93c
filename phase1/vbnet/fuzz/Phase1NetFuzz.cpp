// libFuzzer target: arbitrary bytes as a VB.NET source file through the VB.NET phase-1 reader.
// The first byte chooses the language version; "#If" lines whose condition is False switch the
// lines after them off until the next "#" line, so both live and dead code are read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "phase1/fuzz/FuzzServices.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/fuzz/FuzzTables.h"

namespace {

// "#If" lines whose condition holds "False" switch the following lines off.
class Services final : public codrovan::fuzz::FuzzServices {
  public:
    bool HandleCompilerDirective(std::u16string_view code, int32_t, int32_t, bool) override {
        return codrovan::CaseFold::LowerText(code).find(u"false") == std::u16string::npos;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const VBVersionCode versions[] = {
        VBVersionCode::VB2002, VBVersionCode::VB2003,       VBVersionCode::VB2005, VBVersionCode::VB2008,
        VBVersionCode::VB2010, VBVersionCode::VB2010_12_13, VBVersionCode::VB2012, VBVersionCode::VB2013};
    fuzz::Input input(data, size);
    const VBVersionCode version = versions[input.Byte() % 8];
    // Each input is read in a fresh analysis context: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    const int32_t fileNr = fuzz::AddSourceFile("Source.vb", input.Rest(), fuzz::AddProject(version));

    Services services;
    Phase1Net reader(services);
    reader.Analyze(fileNr);
    return 0;
}
