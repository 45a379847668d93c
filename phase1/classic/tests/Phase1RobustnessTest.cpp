// Random source files made of the pieces the classic reader reacts to (headers, Begin and End,
// attributes, continuations, quotes, comments, directives, procedure headers and ends, binary
// heads): the reader must finish every file without reading outside its text, and the blocks it
// records must lie inside the file. (A description that runs to the end of the text leaves the
// file unread, as a file without code.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "phase1/classic/Phase1Original.h"
#include "phase1/classic/tests/Phase1TestSupport.h"
#include "tables/tests/CaseContext.h"

namespace codrovan::testing {
namespace {

std::string RandomSource(std::mt19937& rng) {
    static const char* const kPieces[] = {
        "VERSION 5.00",
        "VERSION 2.00",
        "VERSION 1.0 CLASS",
        "Begin VB.Form F ",
        "Begin ",
        "BeginProperty Font ",
        "EndProperty",
        "End",
        "BEGIN",
        "END",
        "Attribute VB_Name = \"M\"",
        "Attribute VB_Exposed = True",
        "Attribute ",
        "' comment",
        "Rem x",
        " _",
        "_",
        "\"",
        "\"C:\\x",
        "#If A Then",
        "#Else",
        "#End If",
        "#",
        "Sub S(",
        "Private Sub P()",
        "End Sub",
        "Function F() As Long",
        "End Function",
        "Property Get G()",
        "End Property",
        "Public Event E(",
        "Declare Function D Lib \"k\" ()",
        "Private Declare Sub X Lib ",
        "10 ",
        "L1:",
        ":",
        "  ",
        "\t",
        "x = 1",
        "\xFF\xCC",
        "\xFC\x05\x02",
        "\r\n",
        "\r\n",
        "\n",
        "\r",
    };
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
    std::uniform_int_distribution<int> count(0, 60);
    std::string text;
    for (int i = count(rng); i > 0; --i) text += kPieces[piece(rng)];
    return text;
}

TEST_F(Phase1Test, RandomSourcesAreReadSafely) {
    codrovan::testing::CaseContext caseContext;
    std::mt19937 rng(20261217);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "codrovan-phase1-random";
    std::filesystem::create_directories(folder);
    static const char* const kExtensions[] = {".bas", ".cls", ".frm", ".ctl", ".dsr"};
    StartupState::Current().IgnoreAnalysisErrors = true;
    for (int round = 0; round < 300; ++round) {
        caseContext.Next();
        int32_t proj = AddProject(round % 3 == 0 ? VBVersionCode::VB3 : VBVersionCode::VB6,
                                  round % 4 == 0 ? DazavazType::Folder : DazavazType::WindowsExe);
        const std::filesystem::path path = folder / ("f" + std::to_string(round) + kExtensions[round % 5]);
        const std::string text = RandomSource(rng);
        std::ofstream(path, std::ios::binary) << text;
        int32_t file = FileModule::AddFile(
            FromUtf8(path.string()),
            FileModule::GetFileKindByExtension(FromUtf8(path.string()), VBVersionCode::VB6));
        ProjModule::AddFileToDazavaz(file, proj);
        Analyze(file);

        SCOPED_TRACE(text);
        const FileRecord& f = Files()[file];
        const int32_t end = static_cast<int32_t>(f.Contents.size()) + 1;
        for (const ProcRecord& proc : Procs()) {
            EXPECT_GE(proc.FirstLine, 1);
            EXPECT_LE(proc.LastLine, f.LineCount);
            EXPECT_LE(proc.StartPos, end);
            EXPECT_LE(proc.EndPos, end);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan::testing
