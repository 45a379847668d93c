#include "phase1/ANALYSIS2.h"

#include <string>

#include "phase1/AnalysisObjects.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/HardCodedPath.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CaseFold.h"
#include "platform/InternalFault.h"
#include "tables/FileModule.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProjModule.h"
#include "tables/Types.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::ANALYSIS2 {
namespace {

// Analysed texts hold no tabs: they were expanded when the file was loaded.
using TextView::LTrim;
using TextView::Trim;

bool IsFormLike(FileKind kind) {
    return kind >= FileKind::Form && kind <= FileKind::PropertyPage;
}

bool HasFolderPart(std::u16string_view path) {
    return path.find_first_of(u"\\/:") != std::u16string_view::npos;
}

// The file whose name with extension equals the text, letter case ignored; 0 when none.
// The VB.NET part of a header after its parameter list: the return type (one type name with its
// "(Of ...)" arguments and its array parentheses) and a Handles or Implements clause.
void ReadNetHeaderRest(ProcRecord& proc, std::u16string_view text, int vbVersion) {
    if (TextView::StartsWithNoCase(text, u"as ")) {
        text = LTrim(text.substr(3));
        VBParseShared::PopAttributes(text);
        text = LTrim(text);
        // A qualified type is one name: the words stop at each dot. Every function header of a
        // library's members comes here: the words are appended as views (a word put together
        // apart from its dot is appended before the next is taken) and the type moves into place.
        int32_t start = 0;
        std::u16string joined;
        std::u16string returnType(
            VBParse::GetNextWord(text, vbVersion, VBParse::kNoSeparators, start, false, joined));
        while (text.size() > 1 && text.front() == u'.' && text[1] != u' ')
            returnType += VBParse::GetNextWord(text, vbVersion, VBParse::kNoSeparators, start, false, joined);
        if (!text.empty() && text.front() == u'(' && (vbVersion < 10 || VBParseShared::OpensTypeList(text)))
            returnType += VBParseShared::PopParenthesized(text);
        // An array return type (As Integer(), As List(Of Byte)()) keeps its parentheses: they are
        // part of the type, which a call's result passes on to the overload it chooses.
        text = LTrim(text);
        while (text.starts_with(u'(')) {
            // An opening parenthesis without its closing one is left as it stands.
            const size_t before = text.size();
            const std::u16string_view part = VBParseShared::PopParenthesized(text);
            if (text.size() == before) break;
            returnType += part;
        }
        proc.ReturnType = std::move(returnType);
    }
    text = LTrim(text);
    if (TextView::StartsWithNoCase(text, u"handles ")) {
        proc.IsEventHandler = true;
        proc.HandlerKind = 2;
        proc.HandlesCount = 1 + VBParse::CountOutsideStrings(text, u",", 0, vbVersion);
    } else if (TextView::StartsWithNoCase(text, u"implements ")) {
        proc.IsImplementation = true;
        proc.SetImplementsList(std::u16string(Trim(text.substr(11))));
    }
}

}  // namespace

int32_t AddProc() {
    return Procs().Append();
}

int32_t AddProcedure(std::u16string_view declText, std::u16string_view name, ScopeLevel defaultScope,
                     bool isFunction, int32_t vbModuleNr, std::u16string_view modifiers, int32_t lineNr,
                     bool isEvent, bool isDeclare, bool isDllImport) {
    const int32_t nr = AddProc();
    const int32_t fileNr = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
    const VBVersionCode version = FileModule::GetVBVersion(fileNr);
    const bool net = IsNetVersion(version);
    {
        ProcRecord& rec = Procs()[nr];
        std::u16string trimmed(Trim(name));
        if (net && trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']')
            trimmed = trimmed.substr(1, trimmed.size() - 2);
        if (trimmed.size() > 1 &&
            Types::IsTypeChar(std::u16string_view(trimmed).substr(trimmed.size() - 1))) {
            rec.SetTypeChar(trimmed.substr(trimmed.size() - 1));
            trimmed.pop_back();
        }
        rec.Name = std::move(trimmed);
        rec.Scope = Types::GetScope(modifiers, defaultScope);
        rec.IsEvent = isEvent;
        rec.IsFunction = isFunction;
        rec.IsDeclare = isDeclare;
        rec.IsDllImport = isDllImport;
        rec.VBModuleNr = vbModuleNr;
        rec.FileNr = fileNr;
        rec.Modifiers.assign(modifiers);
    }
    if (VBModules().IsValid(vbModuleNr)) {
        VBModuleRecord& module = VBModules()[vbModuleNr];
        ++module.ProcEntryCount;
        // A .NET assembly's member marked Default (its file has no VB version) is its type's
        // default member as a VB.NET declaration's is: List(Of T)'s Item, which l(0) calls.
        const bool assembly =
            Files().IsValid(fileNr) && Files()[fileNr].IsAssembly && !Files()[fileNr].IsTypeLibrary;
        if ((net || assembly) && modifiers.find(ModifierLetters::Default) != std::u16string_view::npos) {
            module.DefaultMemberName = Procs()[nr].Name;
            module.DefaultMemberProc = nr;
            module.DefaultMemberIdent = 0;
        }
    }

    std::u16string_view text = LTrim(declText);
    const int vbVersion = static_cast<int>(version);
    if (net && vbVersion >= 10 && VBParseShared::OpensTypeList(text)) {
        Procs()[nr].SetTypeParams(std::u16string(VBParseShared::PopParenthesized(text)));
        text = LTrim(text);
    }
    // Only a list right after the name holds parameters: "As String()" or "As List(Of T)" does not.
    if (!text.empty() && text.front() == u'(') {
        LocalIdentMod::ParseParameterList(text, nr, lineNr, false);
        text = LTrim(VBParseShared::SkipLeadingParentheses(text));
    }
    if (net) {
        ReadNetHeaderRest(Procs()[nr], text, vbVersion);
    } else if (TextView::StartsWithNoCase(text, u"as ")) {
        Procs()[nr].ReturnType = LTrim(text.substr(3));
    }
    return nr;
}

std::u16string_view SplitProcedureName(std::u16string_view header, int vbVersion, bool stopAtEquals,
                                       std::u16string_view& rest) {
    header = LTrim(header);
    // Every procedure header is lowered to find its As: the room is kept from one to the next.
    thread_local std::u16string lower;
    TextView::LowerInto(header, lower);
    const size_t paren = header.find(u'(');
    const int32_t openPos = paren == std::u16string_view::npos ? 0 : static_cast<int32_t>(paren) + 1;
    // The name ends at the first of the list, the As and the "=": an As after the list's "(" ends
    // nothing, so it is sought no further (and the comment start is not sought for it).
    const int32_t asPos = VBParseShared::FindKeyword(1, lower, u"as", vbVersion, openPos);
    const int32_t equals = stopAtEquals ? VBParseShared::InStrCode(1, header, u"=", vbVersion) : 0;
    const int32_t end = VBParse::FirstNonZero3(openPos, asPos, equals);
    if (end > 0) {
        rest = header.substr(static_cast<size_t>(end - 1));
        return Trim(header.substr(0, static_cast<size_t>(end - 1)));
    }
    // Without a list or a type the name is the first word ("Sub Form_Load Handles MyBase.Load").
    rest = header;
    return VBParse::PopFirstWord(rest);
}

void AddFeatureProblem(Phase1Services& services, int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr,
                       std::u16string_view feature) {
    // Never index -1: a name the table does not know is kept as text.
    const int32_t reference = services.GetProblemRefTextNum(feature);
    if (reference >= 0)
        services.Problems().Add(kind, fileNr, procNr, lineNr, reference, ProblemRefType::LanguageFeature, 0,
                                u"", 0, 0);
    else
        services.Problems().Add(kind, fileNr, procNr, lineNr, 0, ProblemRefType::None, 0, feature, 0, 0);
}

namespace {

// Loose VBA 7 code (modules exported from a workbook, read as a folder) takes the VBA 7 branch of
// an #If VBA7, so its PtrSafe Declares are the ones its calls reach.
bool CompilesAsVBA7(int32_t fileNr) {
    const CompCond* compCond = CurrentCompCond();
    if (compCond == nullptr)
        throw InternalFault("ANALYSIS2.ParseDeclare", "no conditional compilation is installed");
    return compCond->CompilesAsVBA7(static_cast<int16_t>(FileModule::GetProjNr(fileNr)));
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
        // The modifiers are compared where they stand: every Declare line passes here.
        const std::u16string_view word = VBParse::PopFirstWord(text);
        auto is = [&](std::u16string_view lower) { return CaseFold::EqualsNoCase(word, lower); };
        if (is(u"private")) {
            letters += ModifierLetters::Private;
        } else if (is(u"public")) {
            letters += ModifierLetters::Public;
        } else if (is(u"global")) {
            if (file.VBVersion < VBVersionCode::VB6) return false;
            letters += ModifierLetters::Global;
        } else if (is(u"friend")) {
            letters += ModifierLetters::Friend;
        } else if (is(u"protected")) {
            letters += ModifierLetters::Protected;
        } else if (is(u"overloads")) {
            letters += ModifierLetters::Overloads;
        } else if (is(u"shadows")) {
            letters += ModifierLetters::Shadows;
        } else if (is(u"ansi")) {
            letters += ModifierLetters::Ansi;
            charSet = 0;
        } else if (is(u"unicode")) {
            letters += ModifierLetters::Unicode;
            charSet = 1;
        } else if (is(u"auto")) {
            letters += ModifierLetters::Auto;
            charSet = 2;
        } else if (is(u"declare")) {
            declareSeen = true;
        } else if (is(u"ptrsafe")) {
            if (file.VBVersion != VBVersionCode::VBA7 && !CompilesAsVBA7(fileNr)) return false;
            isPtrSafe = true;
        } else if (is(u"sub") || is(u"function")) {
            if (!declareSeen) return false;
            isFunction = is(u"function");
            break;
        } else {
            return false;
        }
    }

    std::u16string name = VBParse::GetNextWord(text, version);
    text = LTrim(text);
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

    const int32_t procNr = AddProcedure(Trim(text), name, defaultScope, isFunction, vbModuleNr, letters,
                                        lineNr, false, true, false);
    // A VB.NET file has no declarations section: its problems go to the Declare itself.
    const int32_t problemProc = Files()[fileNr].FirstProcNr != 0 ? Files()[fileNr].FirstProcNr : procNr;
    const int32_t dllFileNr =
        AddDeclareLibrary(services, libName, FileModule::GetProjNr(fileNr), fileNr, problemProc, lineNr);
    ProcRecord& proc = Procs()[procNr];
    if (proc.FileNr == 0) proc.FileNr = fileNr;
    proc.DeclLine = lineNr;
    proc.FirstLine = lineNr;
    proc.LastLine = lastLine > 0 ? lastLine : lineNr;
    proc.DeclPos = pos;
    proc.StartPos = pos;
    proc.EndPos = endPos;
    proc.IsPtrSafe = isPtrSafe;
    proc.SetDeclareText(declareText);
    proc.SetDllFileNr(dllFileNr);
    proc.SetAlias(alias);
    proc.SetCharSet(charSet);
    return true;
}

int32_t AddDeclareLibrary(Phase1Services& services, std::u16string_view libName, int32_t projNr,
                          int32_t fileNr, int32_t procNr, int32_t lineNr) {
    if (libName.empty()) return 0;

    HardCodedPath::Check(services.Problems(), HardCodedPath::Site::DeclareLibrary, libName, fileNr, procNr,
                         lineNr);

    std::u16string startFolder;
    if (Projs().IsValid(projNr)) {
        const ProjRecord& proj = Projs()[projNr];
        startFolder = Filename::GetDirectory(proj.EXEName.empty() ? proj.ProjFilename : proj.EXEName);
    }
    std::u16string path = services.FindDLL(libName, startFolder);
    if (path.empty()) path = std::u16string(libName);

    int32_t libNr = FileModule::FindFile(path, true);
    if (libNr == 0 && !HasFolderPart(path)) libNr = FileModule::FindFileByName(path);
    if (libNr != 0) {
        Files()[libNr].IsDeclaredLibrary = true;
    } else {
        libNr = FileModule::AddFile(path, FileKind::LibraryDeclared);
        FileRecord& lib = Files()[libNr];
        lib.IsDeclaredLibrary = true;
        FileModule::SetModuleName(libNr, Filename::GetBaseName(path));
        lib.Selected = services.AnalyzeDeclaredDLLs();
    }

    if (Files().IsValid(fileNr)) {
        const std::vector<int32_t> projNrs = Files()[fileNr].ProjNrs;
        for (int32_t p : projNrs) ProjModule::AddFileToDazavaz(libNr, p);
    }
    FileModule::AddDependency(fileNr, libNr);
    return libNr;
}

}  // namespace codrovan::ANALYSIS2
