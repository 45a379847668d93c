// libFuzzer target: arbitrary bytes as the analysis input (the first byte picks a project, .vbproj
// of either kind, group or solution) opened with the program's readers, so that every line becomes
// rows of the project and file tables: files, references, memberships, settings. Beside the input
// lie what its lines may name: modules, a form with its .frx, a second project in a subfolder, a
// VB.NET project, a group and the input itself. Phase 1 is left out (AnalysisFuzz reads code).
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/fuzz/FuzzOpenInput.h"
#include "tables/AnalysisContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        fuzz::InstallInputServices(true);
        fuzz::WriteScratch("Module1.bas", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
        fuzz::WriteScratch("Class1.cls",
                           "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                           "Attribute VB_Name = \"Class1\"\r\n");
        fuzz::WriteScratch("Form1.frm",
                           "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Icon = \"Form1.frx\":0000\r\n"
                           "End\r\nAttribute VB_Name = \"Form1\"\r\n");
        fuzz::WriteScratch("Form1.frx", std::string("\x08\x00\x00\x00\x6c\x74\x00\x00\x01\x02\x03\x04", 12));
        fuzz::WriteScratch("Module1.vb", "Module Module1\r\nEnd Module\r\n");
        fuzz::WriteScratch("Two/Two.vbp", "Type=OleDll\r\nClass=Class2; Class2.cls\r\nName=\"Two\"\r\n");
        fuzz::WriteScratch("Two/Class2.cls", "Attribute VB_Name = \"Class2\"\r\n");
        fuzz::WriteScratch(
            "Net/Net.vbproj",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project ToolsVersion=\"4.0\" "
            "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <PropertyGroup>\r\n"
            "    <OutputType>Library</OutputType>\r\n    <RootNamespace>Net</RootNamespace>\r\n"
            "    <ProjectGuid>{11111111-2222-3333-4444-555555555555}</ProjectGuid>\r\n"
            "  </PropertyGroup>\r\n  <ItemGroup>\r\n    <Compile Include=\"..\\Module1.vb\" />\r\n"
            "  </ItemGroup>\r\n</Project>\r\n");
        fuzz::WriteScratch("Both.vbg", "VBGROUP 5.0\r\nStartupProject=Input.vbp\r\nProject=Two\\Two.vbp\r\n");
        return true;
    }();
    (void)installed;
    static const char* const kInputs[] = {"Input.vbp", "Input.vbproj", "Input.vbg", "Input.sln", "Input.mak"};
    fuzz::Input input(data, size);
    const char* name = kInputs[input.Byte() % 5];
    const std::u16string path = fuzz::WriteScratch(name, input.Rest());
    // Each input is read in a fresh analysis context, assembled as the program assembles the
    // context of each analysis it starts: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    AnalysisAssembly::AssembleContext();
    ProjFile::OpenInput(path, true);
    std::u16string title, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(title, titleUsed, version);
    return 0;
}
