// libFuzzer target: arbitrary bytes as a VB 2008 source file with XML literals and axis
// properties, loaded as the readers load it. The first byte chooses the language version. The
// whole text is read as logical
// lines (a literal may span lines); every physical line is asked where its literals and axis
// properties are, at each "<", ">" and "@" and at a spread of other positions, and the embedded
// expressions of each literal found are walked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "phase1/text/VBParseShared.h"
#include "phase1/text/XMLParserVB2008.h"
#include "tables/AnalysisContext.h"
#include "tables/fuzz/FuzzTables.h"

namespace {

void AskLine(std::u16string_view line, int vbVersion) {
    using namespace codrovan;
    XMLParserVB2008 parser;
    parser.HasXML(line, vbVersion);
    XMLParserVB2008::MayOpenXML(line, vbVersion);
    VBParseShared::FindCommentStart(line, vbVersion);
    const int32_t length = static_cast<int32_t>(line.size());
    const int32_t step = length / 16 + 1;
    int32_t asked = 0;
    for (int32_t pos = 1; pos <= length + 1 && asked < 64; ++pos) {
        const char16_t c = pos <= length ? line[pos - 1] : u' ';
        if (c != u'<' && c != u'>' && c != u'@' && pos % step != 0) continue;
        ++asked;
        VBParseShared::IsInStringOrXML(line, pos, vbVersion);
        XMLParserVB2008 axis;
        if (axis.IsInXMLAxis(line, pos, vbVersion)) axis.JumpXMLAxis();
        XMLParserVB2008 literal;
        if (!literal.IsInXML(line, pos, vbVersion)) continue;
        for (int32_t i = 0; i < literal.PartCount(); ++i) literal.Part(i);
        int32_t untilX = 0;
        do {
            literal.JumpXML(untilX);
        } while (untilX != 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    fuzz::Input input(data, size);
    // Mostly versions with XML literals; VB 2005 and before have none.
    static const int versions[] = {11, 12, 13, 14, 15, 11, 15, 10};
    const int vbVersion = versions[input.Byte() % 8];
    // Each input is read in a fresh analysis context: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    const int32_t fileNr = fuzz::AddSourceFile("Source.vb", input.Rest(),
                                               fuzz::AddProject(static_cast<VBVersionCode>(vbVersion)));
    // The text is the fuzz input itself, in memory: loading it cannot fail.
    (void)FileModule::LoadFileContents(fileNr);
    const std::u16string_view text = Files()[fileNr].Contents;

    std::u16string logical;
    for (const LogicalLineMode mode : {LogicalLineMode::JoinTrimmed, LogicalLineMode::KeepRaw}) {
        int32_t pos = 1;
        while (pos != 0 && VBParseShared::ReadLogicalLine(pos, text, logical, vbVersion, mode) > 0) {
        }
    }
    int32_t pos = 1;
    while (pos != 0) AskLine(VBParseShared::ReadPhysicalLine(pos, text), vbVersion);
    return 0;
}
