// libFuzzer target: arbitrary bytes as a source file whose every line is also handed to the
// comment directives as a comment (a line beginning with an apostrophe counts as a comment line
// of its own), through the directive store of the program's wiring over the analysis tables.
// The first byte chooses the language version, whether the project is a VBA host, whether a
// second project holds a copy of the file and which generated regions are added. Then the
// directives are prepared ("where" texts are looked up in both files) and asked about every line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/text/CommentDirectives.h"
#include "phase1/text/VBParseShared.h"
#include "tables/AnalysisContext.h"
#include "tables/fuzz/FuzzTables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "vbruntime/Text.h"

namespace {

using namespace codrovan;

// Rules the directives can name besides the type and severity words every rule has.
constexpr struct {
    int32_t kind, type, severity;
    const char* keywords;
} kRules[] = {{1, 6, 1, "dead_proc"},    {16, 1, 0, "short_name"}, {21, 1, 1, "excess_scope,scope"},
              {56, 1, 0, "namewarden"},  {166, 1, 1, "generic"},   {220, 5, 3, ""},
              {246, 6, 1, "dead_param"}, {278, 1, 0, "magic"},     {311, 6, 1, "dead_compconst"}};

// A source file as phase 1 leaves it: loaded and parsed.
int32_t AddParsedFile(std::string_view name, std::string_view bytes, int32_t projNr) {
    const int32_t fileNr = fuzz::AddSourceFile(name, bytes, projNr);
    // The scratch file was just written; a file it cannot load stays empty, which the checks take.
    (void)FileModule::LoadFileContents(fileNr);
    FileRecord& file = Files()[fileNr];
    file.CodeParsed = true;
    file.CodeStartPos = 1;
    file.LineCount = Text::CountLines(file.Contents);
    return fileNr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    static RecordingProblemStore& problems = []() -> RecordingProblemStore& {
        static RecordingProblemStore store;
        for (const auto& rule : kRules) store.SetRule(rule.kind, rule.type, rule.severity, rule.keywords);
        AnalysisSetupOptions options;
        options.Problems = &store;
        InstallAnalysisServices(options);
        return store;
    }();
    fuzz::Input input(data, size);
    const uint8_t choice = input.Byte();

    // Each input is read in a fresh analysis context, assembled as the program assembles the
    // context of each analysis it starts: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    problems.records.clear();
    AnalysisAssembly::AssembleContext();
    CommentDirectives& directives = *CurrentCommentDirectives();
    for (int32_t n = 1; n <= ((choice & 0x04) ? 2 : 1); ++n) {
        const int32_t projNr = fuzz::AddProject((choice & 0x01) ? VBVersionCode::VB2005 : VBVersionCode::VB6);
        Projs()[projNr].Type = (choice & 0x02) ? DazavazType::VBAHost : DazavazType::WindowsExe;
    }
    const int32_t fileNr = AddParsedFile("Source.bas", input.Rest(), 1);
    const int32_t copyNr = AddParsedFile("Copy.bas", input.Rest(), Projs().Count());

    const std::u16string_view text = Files()[fileNr].Contents;
    int32_t pos = 1;
    for (int32_t lineNr = 1; pos != 0; ++lineNr) {
        const std::u16string_view line = VBParseShared::ReadPhysicalLine(pos, text);
        directives.Parse(line, fileNr, lineNr, !line.empty() && line.front() == u'\'');
    }
    const int32_t lines = Files()[fileNr].LineCount;
    if (choice & 0x08) directives.AddGeneratedRegionCommentDirective(copyNr, 0, lines, false);
    if (choice & 0x10) directives.AddGeneratedRegionCommentDirective(fileNr, lines / 3, lines / 2, true);
    directives.AddGlobalAsaxCommentDirectives();
    directives.AddVBACommentDirectives();
    directives.Prepare();
    for (int32_t nr : {fileNr, copyNr}) {
        for (int32_t lineNr = 0; lineNr <= lines + 1; ++lineNr) {
            for (int32_t kind : {0, 1, 16, 56, 220, 246, 311, kMaxProblemKind, kMaxProblemKind + 1})
                directives.IsProblemHiddenByDirective(kind, nr, lineNr);
        }
    }
    return 0;
}
