#include "analysis/classic/ANALYSIS2.h"

#include <string>

#include "analysis/text/VBParse.h"
#include "analysis/text/VBParseShared.h"
#include "common/Filename.h"
#include "common/Text.h"
#include "database/ANALYSIS2.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "database/Types.h"
#include "platform/CaseFold.h"
#include "problems/ProblemStore.h"

namespace codrovan::ANALYSIS2 {
namespace {

constexpr int32_t kHardCodedPathRule = 205;

std::u16string_view LTrimView(std::u16string_view text) {
    size_t b = 0;
    while (b < text.size() && (text[b] == u' ' || text[b] == u'\t')) ++b;
    return text.substr(b);
}

std::u16string_view TrimView(std::u16string_view text) {
    text = LTrimView(text);
    size_t e = text.size();
    while (e > 0 && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return text.substr(0, e);
}

bool IsFormLike(FileKind kind) {
    return kind >= FileKind::Form && kind <= FileKind::PropertyPage;
}

// The library text is a relative path with a folder part: it holds "\" but no drive part of
// the form letter, colon, backslash.
bool IsRelativeFolderPath(std::u16string_view libName) {
    if (libName.find(u'\\') == std::u16string_view::npos) return false;
    for (size_t i = 0; i + 2 < libName.size(); ++i) {
        char16_t c = libName[i];
        bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (letter && libName[i + 1] == u':' && libName[i + 2] == u'\\') return false;
    }
    return true;
}

bool HasFolderPart(std::u16string_view path) {
    return path.find_first_of(u"\\/:") != std::u16string_view::npos;
}

// The file whose name with extension equals the text, letter case ignored; 0 when none.
int32_t FindFileByName(std::u16string_view name) {
    FileTable& files = Files();
    for (int32_t nr = 1; nr <= files.Count(); ++nr) {
        if (CaseFold::CompareNoCase(Filename::GetName(files[nr].Path), name) == 0) return nr;
    }
    return 0;
}

}  // namespace

bool ParseDeclare(Phase1Services& services, std::u16string_view lineText, int32_t fileNr, int32_t vbModuleNr,
                  int32_t lineNr, int32_t pos, int32_t endPos, int32_t lastLine) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    const int version = static_cast<int>(file.VBVersion);

    std::u16string_view text = lineText;
    VBParse::StripComment(text, version);
    const std::u16string declareText(text);
    if (IsNetVersion(file.VBVersion)) VBParseShared::PopAttributes(text);

    ScopeLevel defaultScope = ScopeLevel::Public;
    if (IsFormLike(file.Kind) && file.VBVersion < VBVersionCode::VB2002) defaultScope = ScopeLevel::Private;

    std::u16string letters;
    bool declareSeen = false;
    bool isFunction = false;
    bool isPtrSafe = false;
    int32_t charSet = 0;
    for (;;) {
        std::u16string word = CaseFold::LowerText(VBParse::PopFirstWord(text));
        if (word == u"private") {
            letters += ModifierLetters::Private;
        } else if (word == u"public") {
            letters += ModifierLetters::Public;
        } else if (word == u"global") {
            if (file.VBVersion < VBVersionCode::VB6) return false;
            letters += ModifierLetters::Global;
        } else if (word == u"friend") {
            letters += ModifierLetters::Friend;
        } else if (word == u"protected") {
            letters += ModifierLetters::Protected;
        } else if (word == u"overloads") {
            letters += ModifierLetters::Overloads;
        } else if (word == u"shadows") {
            letters += ModifierLetters::Shadows;
        } else if (word == u"ansi") {
            letters += ModifierLetters::Ansi;
            charSet = 0;
        } else if (word == u"unicode") {
            letters += ModifierLetters::Unicode;
            charSet = 1;
        } else if (word == u"auto") {
            letters += ModifierLetters::Auto;
            charSet = 2;
        } else if (word == u"declare") {
            declareSeen = true;
        } else if (word == u"ptrsafe") {
            if (file.VBVersion != VBVersionCode::VBA7) return false;
            isPtrSafe = true;
        } else if (word == u"sub" || word == u"function") {
            if (!declareSeen) return false;
            isFunction = word == u"function";
            break;
        } else {
            return false;
        }
    }

    std::u16string name = VBParse::GetNextWord(text, version);
    text = LTrimView(text);
    if (Types::IsTypeChar(text)) {
        name += text.front();
        text.remove_prefix(1);
    }

    std::u16string next = CaseFold::LowerText(VBParse::GetNextWord(text, version));
    if (next == u"cdecl") next = CaseFold::LowerText(VBParse::GetNextWord(text, version));
    if (next != u"lib") return false;

    std::u16string_view quoted = VBParse::PopQuotedText(text);
    if (quoted.size() < 2 || quoted.front() != u'"' || quoted.back() != u'"') return false;
    const std::u16string libName = Text::Unquote(quoted);
    std::u16string alias;
    {
        std::u16string_view rest = text;
        if (CaseFold::LowerText(VBParse::GetNextWord(rest, version)) == u"alias") {
            text = rest;
            std::u16string_view aliasQuoted = VBParse::PopQuotedText(text);
            alias = Text::Unquote(aliasQuoted);
        }
    }

    const int32_t procNr = AddProcedure(TrimView(text), name, defaultScope, isFunction, vbModuleNr, letters,
                                        lineNr, false, true, false);
    const int32_t dllFileNr = AddDeclareLibrary(services, libName, FileModule::GetProjNr(fileNr), fileNr,
                                                Files()[fileNr].FirstProcNr, lineNr);
    ProcRecord& proc = Procs()[procNr];
    proc.DeclLine = lineNr;
    proc.FirstLine = lineNr;
    proc.LastLine = lastLine > 0 ? lastLine : lineNr;
    proc.DeclPos = pos;
    proc.StartPos = pos;
    proc.EndPos = endPos;
    proc.IsPtrSafe = isPtrSafe;
    proc.DeclareText = declareText;
    proc.DllFileNr = dllFileNr;
    proc.Alias = alias;
    proc.CharSet = charSet;
    return true;
}

int32_t AddDeclareLibrary(Phase1Services& services, std::u16string_view libName, int32_t projNr,
                          int32_t fileNr, int32_t procNr, int32_t lineNr) {
    if (libName.empty()) return 0;

    if (IsRelativeFolderPath(libName) && services.Problems != nullptr) {
        services.Problems->Add(kHardCodedPathRule, fileNr, procNr, lineNr, 0, ProblemRefType::None, 0,
                               libName, 0, 0);
    }

    std::u16string path;
    if (services.Libraries != nullptr) {
        std::u16string startFolder;
        std::u16string programFile;
        if (Projs().IsValid(projNr)) {
            const ProjRecord& proj = Projs()[projNr];
            if (!proj.EXEName.empty()) {
                startFolder = Filename::GetDirectory(proj.EXEName);
                programFile = Filename::GetName(proj.EXEName);
            } else {
                startFolder = Filename::GetDirectory(proj.ProjFilename);
            }
        }
        path = services.Libraries->FindDLL(libName, startFolder, programFile, false);
    }
    if (path.empty()) path = std::u16string(libName);

    int32_t libNr = FileModule::FindFile(path, true);
    if (libNr == 0 && !HasFolderPart(path)) libNr = FindFileByName(path);
    if (libNr != 0) {
        Files()[libNr].IsDeclaredLibrary = true;
    } else {
        const int32_t countBefore = Files().Count();
        libNr = FileModule::AddFile(path, FileKind::LibraryDeclared);
        FileRecord& lib = Files()[libNr];
        lib.IsDeclaredLibrary = true;
        FileModule::SetModuleName(libNr, Filename::GetBaseName(path));
        lib.Selected = services.AnalyzeDeclaredDLLs;
        if (Files().Count() > countBefore && services.OnFileAdded) services.OnFileAdded(libNr);
    }

    if (Files().IsValid(fileNr)) {
        const std::vector<int32_t> projNrs = Files()[fileNr].ProjNrs;
        for (int32_t p : projNrs) ProjModule::AddFileToDazavaz(libNr, p);
    }
    FileModule::AddDependency(fileNr, libNr);
    return libNr;
}

}  // namespace codrovan::ANALYSIS2
