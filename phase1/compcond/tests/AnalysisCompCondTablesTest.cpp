/*
 * Checks the adapter that answers conditional compilation from the analysis tables, with the Projs
 * and Files tables in place of a fake. The fixture fills both tables, the test reads the records
 * back through the adapter, and then a CompCond writes the bitness through it and handles two
 * directives. A project must be added before its source files, because a source takes its version
 * from the project record.
 */
#include <gtest/gtest.h>

#include "phase1/compcond/AnalysisCompCondTables.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"

namespace codrovan {
namespace {

class AnalysisCompCondTablesTest : public ::testing::Test {
  protected:
    int32_t AddDazavaz(std::u16string_view path, VBVersionCode version, std::u16string name) {
        const int32_t projNr = Projs().Append();
        ProjRecord& proj = Projs()[projNr];
        proj.VBVersion = version;
        proj.Name = std::move(name);
        proj.ProjFilename = path;
        proj.ProjFileNr = FileModule::AddFile(path, FileKind::DazavazFile);
        ProjModule::AddFileToDazavaz(proj.ProjFileNr, projNr);
        return projNr;
    }
    int32_t AddSource(std::u16string_view path, int32_t projNr) {
        const int32_t fileNr = FileModule::AddFile(path, FileKind::CodeFile);
        Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        return fileNr;
    }

    AnalysisCompCondTables tables;
    RecordingProblemStore problems;
};

TEST_F(AnalysisCompCondTablesTest, ProjectsAndFilesOfTheAnalysis) {
    const int32_t classic = AddDazavaz(u"/src/Classic/Classic.vbp", VBVersionCode::VB6, u"Classic");
    const int32_t office = AddDazavaz(u"/src/Office/Book.vbp", VBVersionCode::VBA7, u"Book");
    Projs()[office].VBA.IsVBA = true;
    // The adapter gives this number back as 7.1, which is 71000 / 10000.
    Projs()[office].VBA.VBAVersion = 71000;
    const int32_t module = AddSource(u"/src/Classic/modApi.bas", classic);

    EXPECT_EQ(tables.DazavazCount(), 2);
    EXPECT_EQ(tables.FileDazavaz(module), classic);
    EXPECT_EQ(tables.FileVBVersion(module), 6);
    EXPECT_EQ(tables.DazavazVBVersion(office), 7);
    EXPECT_EQ(tables.DazavazName(office), u"Book");
    EXPECT_EQ(tables.DazavazFileNr(classic), Projs()[classic].ProjFileNr);
    EXPECT_TRUE(tables.IsVBADazavaz(office));
    EXPECT_FALSE(tables.IsVBADazavaz(classic));
    EXPECT_DOUBLE_EQ(tables.VBAVersion(office), 7.1);
    EXPECT_EQ(tables.FileDisplayName(module), FileModule::GetDisplayName(module));
    // Project 99 was never added; an unknown number is answered with 0.
    EXPECT_EQ(tables.DazavazVBVersion(99), 0);

    // The built-in constants set the bitness of the project in the table.
    CompCond compCond(tables, problems, nullptr);
    // Both calls come before the directives below, because Win32 and Vba6 would otherwise be
    // undefined names. The first condition is live since the classic project has Win32 True and
    // Vba6 False.
    compCond.AddBuiltInConstants(static_cast<int16_t>(classic));
    compCond.AddBuiltInConstants(static_cast<int16_t>(office));
    EXPECT_EQ(Projs()[classic].TargetBits, 32);
    EXPECT_EQ(tables.Bitness(office), 32);
    compCond.InitFile(module);
    EXPECT_EQ(compCond.CurrentProj(), classic);
    EXPECT_TRUE(compCond.HandleCompilerDirective(u"#If Win32 And Not Vba6 Then", 1, 1, false));
    EXPECT_FALSE(compCond.HandleCompilerDirective(u"#If Vba7 Then", 1, 2, false));
    EXPECT_EQ(problems.OfKind(310).size(), 1u);  // Vba7 is defined for the Office project only
}

}  // namespace
}  // namespace codrovan
