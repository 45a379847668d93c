/*
 * Writes the declarations of a DLL, type library, .NET assembly or single type as linked Visual
 * Basic text into builder_. Process first indexes the modules below the requested one, then picks
 * a writer by module kind; ProcessType writes a type's records, constants, variables and members
 * and recurses into its children through that index. When line numbers are wanted, each writer
 * stores the builder's current line in the tables as it goes, so the numbers belong to this text.
 * XML descriptions return through the parser callbacks TagEx and Text, which share docPrefix_ with
 * AddDescription.
 */
#include "windows/codeview/Lib2Hypertext.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/semantics/COMSupport.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/HexLib.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// AddLink casts these numbers to LinkType without a check, so they have to agree with that enum.
constexpr int32_t kModuleLink = 5, kProcLink = 1, kConstLink = 4, kTypeLink = 7, kEnumLink = 8,
                  kFieldLink = 3, kEnumMemberLink = 9, kLocalLink = 17, kAttributeLink = 21, kTagLink = 12;
const std::u16string kUnit = u"   ";

// Each keyword carries its trailing blank, so callers can join it straight to the next word. Any
// other level gives an empty text and leaves no gap.
std::u16string ScopeKeyword(ScopeLevel scope) {
    switch (scope) {
        case ScopeLevel::Private:
            return u"Private ";
        case ScopeLevel::Protected:
            return u"Protected ";
        case ScopeLevel::Friend:
            return u"Friend ";
        case ScopeLevel::ProtectedFriend:
            return u"Protected Friend ";
        default:
            return {};
    }
}

// The keywords of modifier letters without the Public one: public members show no scope.
std::u16string ModifierKeywords(std::u16string_view letters) {
    std::u16string kept;
    for (char16_t c : letters)
        if (c != u'B') kept += c;
    return Types::GetModifierText(kept);
}

bool IsNamespaceOrAssembly(const VBModuleRecord& module) {
    return module.Kind == ModuleKind::Namespace || module.Kind == ModuleKind::NetAssembly;
}

// Adds one unit for each step up the parent chain until a namespace, an assembly or a module
// without a parent is reached. A class inside a class of a namespace gets six blanks, one unit for
// each class and none for the namespace. The chain must not form a cycle, or the walk would not
// end.
std::u16string NestingIndent(int32_t vbModuleNr) {
    std::u16string indent;
    for (int32_t m = vbModuleNr; VBModules().IsValid(m);) {
        const VBModuleRecord& module = VBModules()[m];
        if (IsNamespaceOrAssembly(module) || module.Parent == 0) break;
        indent += kUnit;
        m = module.Parent;
    }
    return indent;
}

std::u16string DecimalText(int64_t value) {
    return FromUtf8(std::to_string(value));
}

// The leading zeros are cut off; a text of zeros only becomes a single 0 rather than an empty
// text.
std::u16string PlainHex(int64_t value) {
    std::u16string text = HexLib::Hex8(value);
    const size_t first = text.find_first_not_of(u'0');
    return first == std::u16string::npos ? u"0" : text.substr(first);
}

// The hexadecimal comment of an enum value; empty for 0 to 15 and values beyond a Long.
std::u16string EnumValueComment(std::u16string_view valueText) {
    const std::u16string_view text = TextView::Trim(valueText);
    if (text.empty()) return {};
    bool negative = text.front() == u'-';
    int64_t value = 0;
    size_t at = negative ? 1 : 0;
    if (at >= text.size()) return {};
    for (; at < text.size(); ++at) {
        // Only plain decimal numbers get a comment; an expression or a value already written in
        // another form gives none.
        if (text[at] < u'0' || text[at] > u'9') return {};
        value = value * 10 + (text[at] - u'0');
        // Stopping here keeps the next multiplication by ten well inside 64 bits, however many
        // digits follow.
        if (value > 0x100000000LL) return {};
    }
    if (negative) value = -value;
    if (value >= 16 && value <= 32767) return u"' &H" + PlainHex(value);
    if (value < 0 && value >= -2147483648LL) return u"' &H" + HexLib::Hex8(value) + u"&";
    // From 32768 on the & suffix is needed, because Visual Basic reads &H8000 without it as the
    // Integer -32768. So 16 gives &H10 and 32768 gives &H8000&.
    if (value >= 32768 && value <= 2147483647LL) return u"' &H" + PlainHex(value) + u"&";
    return {};
}

// An invalid module, or one without a valid log module, counts as not .NET. The answer decides
// where descriptions go and how parameter attributes are written.
bool IsNet(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return false;
    const int32_t log = VBModules()[vbModuleNr].LogModule;
    return LogModules().IsValid(log) && LogModules()[log].IsNet;
}

}  // namespace

Lib2Hypertext::Lib2Hypertext() = default;
// Defaulted here, where Phase2.h is included, so that the destruction of resolver_ sees the whole
// Phase2 type.
Lib2Hypertext::~Lib2Hypertext() = default;

// Can be called repeatedly: each call adds its module to the same text, set off by a ruled comment
// line when something is already there. An invalid number writes nothing, and the result is true
// in either case.
bool Lib2Hypertext::Process(int32_t vbModuleNr, bool doStoreLineNums) {
    doStoreLineNums_ = doStoreLineNums;
    if (!VBModules().IsValid(vbModuleNr)) return true;
    if (builder_.Text().Length() > 0) {
        builder_.AddNewLine();
        builder_.AddCommentLine(u"' " + std::u16string(70, u'='));
        builder_.AddNewLine();
    }
    // Has to run before the writers below: ProcessChildren, AddStructs and the constants and
    // variables of ProcessType read only what this index holds, and it is replaced with every
    // call.
    BuildIndex(vbModuleNr);
    switch (VBModules()[vbModuleNr].Kind) {
        case ModuleKind::Dll:
            ProcessDLL(vbModuleNr);
            break;
        case ModuleKind::COMTypeLibrary:
            ProcessTypeLibrary(vbModuleNr);
            break;
        case ModuleKind::NetAssembly:
            ProcessAssembly(vbModuleNr);
            break;
        default:
            ProcessType(vbModuleNr);
            break;
    }
    return true;
}

// Writes one procedure without indentation. It needs no index, so no Process call has to come
// first. An export without a known declaration still gets a line, since skipWhenNone is false
// here.
void Lib2Hypertext::ProcessProc(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return;
    if (Procs()[procNr].IsDllExport)
        AddDeclares(procNr, u"", false);
    else
        AddMemberDeclaration(procNr, u"");
}

void Lib2Hypertext::AddModuleName(int32_t vbModuleNr) {
    builder_.AddReference(VBModules()[vbModuleNr].Name, kModuleLink, LinkTarget::VBModule, vbModuleNr);
}

// Walks the whole procedure table twice, once for declarations and once for exports, so a
// procedure with a known declaration appears in both lists and one without only in the second.
void Lib2Hypertext::ProcessDLL(int32_t vbModuleNr) {
    VBModuleRecord& module = VBModules()[vbModuleNr];
    if (doStoreLineNums_) module.FirstLine = builder_.Line();
    FileModule::AddLibraryHeader(module.File, builder_);
    builder_.AddText(u"Library ");
    AddModuleName(vbModuleNr);
    builder_.AddNewLine();
    builder_.AddNewLine();
    builder_.AddCommentLine(u"' Library declaration list - known declarations for DLL");
    // Made once before the loop and shared by its AddDeclares calls, instead of calling
    // GetDeclareText without it for every procedure.
    const ProcModule::ExportDeclarers declarers;
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].VBModuleNr == vbModuleNr) AddDeclares(p, u"", true, &declarers);
    builder_.AddNewLine();
    builder_.AddCommentLine(u"' Library procedure list - procedures actually present in DLL");
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].VBModuleNr == vbModuleNr) AddExportLine(p, u"", true);
    builder_.AddNewLine();
    // Taken before the closing line is written, so LastLine is the line of End Library itself. The
    // other module writers do the same.
    if (doStoreLineNums_) VBModules()[vbModuleNr].LastLine = builder_.Line();
    builder_.AddTextLine(u"End Library");
}

void Lib2Hypertext::ProcessTypeLibrary(int32_t vbModuleNr) {
    if (doStoreLineNums_) VBModules()[vbModuleNr].FirstLine = builder_.Line();
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    FileModule::AddLibraryHeader(module.File, builder_);
    builder_.AddText(u"Library ");
    AddModuleName(vbModuleNr);
    builder_.AddNewLine();
    // Decides the form of the description: XML documentation lines for an assembly that is
    // referenced, a plain comment otherwise.
    const bool referencedByNet = Files().IsValid(module.File) && Files()[module.File].IsReferencedAssembly;
    if (!module.Description.empty()) AddDescription(module.Description, referencedByNet, u"");
    if (!module.Guid.empty()) {
        // The blanks are written first because AddCommentLine indents further lines of the text to
        // the column at which it was called.
        builder_.AddText(kUnit);
        builder_.AddCommentLine(u"' LIBID = " + module.Guid);
    }
    if (!module.LibVersion.empty()) {
        builder_.AddText(kUnit);
        builder_.AddCommentLine(u"' v" + module.LibVersion);
    }
    if (!module.LCID.empty()) {
        int32_t lcid = 0;
        // Characters other than digits are skipped. The bound is tested before the multiplication,
        // so the largest result is 999999999, which fits 32 bits. The comment below still shows
        // the text as it was stored.
        for (char16_t c : module.LCID)
            if (c >= u'0' && c <= u'9' && lcid < 100000000) lcid = lcid * 10 + (c - u'0');
        builder_.AddText(kUnit);
        builder_.AddCommentLine(u"' LCID = " + module.LCID + u" - " + COMSupport::GetLocaleName(lcid));
    }
    builder_.AddNewLine();
    AddStructs(vbModuleNr, kUnit);
    ProcessChildren(vbModuleNr);
    if (doStoreLineNums_) VBModules()[vbModuleNr].LastLine = builder_.Line();
    builder_.AddTextLine(u"End Library");
}

void Lib2Hypertext::ProcessAssembly(int32_t vbModuleNr) {
    if (doStoreLineNums_) VBModules()[vbModuleNr].FirstLine = builder_.Line();
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    FileModule::AddLibraryHeader(module.File, builder_);
    builder_.AddText(u"Assembly ");
    AddModuleName(vbModuleNr);
    builder_.AddNewLine();
    // Stands in when the file number is invalid: its empty fields make the line helper below write
    // nothing for them.
    const FileRecord empty;
    const FileRecord& file = Files().IsValid(module.File) ? Files()[module.File] : empty;
    // Writes a labelled comment only for a value that is there, so absent properties leave neither
    // a label nor a blank line.
    auto line = [&](std::u16string_view label, const std::u16string& value) {
        if (!value.empty()) builder_.AddCommentLine(std::u16string(label) + value);
    };
    line(u"' ", module.Description);
    line(u"' GUID = ", module.Guid);
    line(u"' Assembly version: ", file.AssemblyVersion);
    line(u"' Assembly culture: ", file.Culture);
    line(u"' Public key token: ", file.PublicKeyToken);
    line(u"' CLR version:      ", file.RuntimeVersion);
    builder_.AddNewLine();
    AddStructs(vbModuleNr, kUnit);
    ProcessChildren(vbModuleNr);
    if (doStoreLineNums_) VBModules()[vbModuleNr].LastLine = builder_.Line();
    builder_.AddTextLine(u"End Assembly");
}

// The modules and records below a module, found in one walk per Process call: the child modules
// follow their parent in the table, and the walk ends at the first module of another file that
// belongs to none of the modules found so far. Visiting each module's children then costs nothing
// more, so a library of many types is written in one pass.
void Lib2Hypertext::BuildIndex(int32_t vbModuleNr) {
    // moduleScans_ counts the index walks and moduleSteps_ the table rows they visit, which shows
    // what building the index costs.
    ++moduleScans_;
    children_.clear();
    structsOf_.clear();
    identsOf_.clear();
    std::unordered_set<int32_t> subtree{vbModuleNr};
    std::unordered_set<int32_t> files{VBModules()[vbModuleNr].File};
    const int32_t file = VBModules()[vbModuleNr].File;
    for (int32_t m = vbModuleNr + 1; m <= VBModules().Count(); ++m) {
        ++moduleSteps_;
        const VBModuleRecord& module = VBModules()[m];
        // The set grows during the walk, so a grandchild is recognised because its parent was
        // added before it. With root 10, module 11 under 10 and module 12 under 11 both join; a
        // module 13 of the root's file with no parent in the set is stepped over, and a module 14
        // under 10 is still found.
        if (subtree.contains(module.Parent)) {
            children_[module.Parent].push_back(m);
            subtree.insert(m);
            files.insert(module.File);
        } else if (module.File != file) {
            break;
        }
    }
    // A child can come from a file other than the root's, so the records of each file met in the
    // walk are searched. A set holds each file once, which keeps its records from being listed
    // twice.
    for (const int32_t f : files) {
        if (!Files().IsValid(f)) continue;
        const FileRecord& record = Files()[f];
        // The range includes its last number, and a first number of 0 means that there are no
        // records.
        for (int32_t s = record.FirstStructNr; s > 0 && s <= record.LastStructNr && Structs().IsValid(s);
             ++s) {
            ++moduleSteps_;
            if (subtree.contains(Structs()[s].VBModuleNr)) structsOf_[Structs()[s].VBModuleNr].push_back(s);
        }
        // The module-level constants and variables of the file, in table order.
        const int64_t lastIdent = static_cast<int64_t>(record.FirstIdentNr) + record.IdentCount - 1;
        // The end is worked out in 64 bits so that the sum cannot overflow. First number 5 with a
        // count of 3 runs from 5 to 7; a count of 0 ends at 4 and gives no round.
        for (int64_t i = record.FirstIdentNr;
             i > 0 && i <= lastIdent && Idents().IsValid(static_cast<int32_t>(i)); ++i) {
            ++moduleSteps_;
            const int32_t nr = static_cast<int32_t>(i);
            if (subtree.contains(Idents()[nr].VBModuleNr)) identsOf_[Idents()[nr].VBModuleNr].push_back(nr);
        }
    }
}

void Lib2Hypertext::ProcessChildren(int32_t vbModuleNr) {
    const auto found = children_.find(vbModuleNr);
    if (found == children_.end()) return;
    // Runs over a copy of the list, so the recursion through ProcessType does not depend on
    // children_ staying unchanged.
    for (const int32_t child : std::vector<int32_t>(found->second)) ProcessType(child);
}

// Writes one type or namespace as a block, in a fixed order: header, Inherits and Implements
// lines, records, constants and variables, members, and then the nested types by recursion.
void Lib2Hypertext::ProcessType(int32_t vbModuleNr) {
    VBModuleRecord* module = &VBModules()[vbModuleNr];
    // Several namespace records can form one dotted name. An earlier record of such a chain hands
    // over to the last one, which writes a single block for all of them. For a chain of 20, 21 and
    // 22, a call for 20 writes the block of 22.
    if (module->Kind == ModuleKind::Namespace && module->NameChainLast > 0 &&
        module->NameChainLast != vbModuleNr && VBModules().IsValid(module->NameChainLast)) {
        const int32_t last = module->NameChainLast;
        ProcessType(last);
        if (doStoreLineNums_)
            for (int32_t m = module->NameChainFirst; m > 0 && m < last && VBModules().IsValid(m); ++m)
                if (VBModules()[m].NameChainLast == last) {
                    // The earlier records take over the lines of the shared block, so a jump to
                    // any of them lands on it. Records in between that belong to another chain are
                    // left alone by the test above.
                    VBModules()[m].FirstLine = VBModules()[last].FirstLine;
                    VBModules()[m].LastLine = VBModules()[last].LastLine;
                }
        return;
    }
    const std::u16string indent = NestingIndent(vbModuleNr);
    const std::u16string inner = indent + kUnit;
    const bool isNet = IsNet(vbModuleNr);
    if (doStoreLineNums_) module->FirstLine = builder_.Line();
    // .NET documentation stands above the header at the header's own indentation; other
    // descriptions follow below it, one unit deeper.
    if (!module->Description.empty() && isNet) AddDescription(module->Description, true, indent);
    const std::u16string kindName = modVBModule::VBModuleKindName(vbModuleNr);
    builder_.AddText(indent + ScopeKeyword(module->DeclaredScope) + kindName + u" ");
    if (module->Kind == ModuleKind::Namespace && module->NameChainFirst > 0 &&
        module->NameChainLast == vbModuleNr) {
        bool first = true;
        // Each part of the dotted name is a link to its own record, so the chain 20, 21, 22 gives
        // three links joined by dots. Numbers between them with another chain end are passed over.
        for (int32_t m = module->NameChainFirst; m <= vbModuleNr && VBModules().IsValid(m); ++m) {
            if (VBModules()[m].NameChainLast != vbModuleNr) continue;
            if (!first) builder_.AddText_NoWrap(u".");
            first = false;
            AddModuleName(m);
        }
    } else {
        AddModuleName(vbModuleNr);
    }
    module = &VBModules()[vbModuleNr];
    if (!module->TypeParams.empty()) builder_.AddText(module->TypeParams);
    builder_.AddNewLine();
    if (!module->Description.empty() && !isNet) AddDescription(module->Description, false, inner);
    if (!module->Guid.empty()) {
        builder_.AddText(inner);
        builder_.AddCommentLine(u"' GUID = " + module->Guid);
    }
    const int32_t logNr = module->LogModule;
    if (LogModules().IsValid(logNr)) {
        const LogModuleRecord& log = LogModules()[logNr];
        if (!log.InheritsText.empty()) {
            builder_.AddText(inner + u"Inherits ");
            // Without a known base module the name is still shown, but as plain text.
            if (log.BaseModule > 0)
                builder_.AddReference(log.InheritsText, kModuleLink, LinkTarget::LogModule, log.BaseModule);
            else
                builder_.AddText(log.InheritsText);
            builder_.AddNewLine();
            builder_.AddNewLine();
        }
        for (int32_t i = 0; i < log.ImplementsCount(); ++i) {
            builder_.AddText(inner + u"Implements ");
            // The list of modules may be shorter than the list of names; a name without an entry
            // gets 0 and is written without a link.
            const int32_t target =
                i < static_cast<int32_t>(log.ImplementsModules.size()) ? log.ImplementsModules[i] : 0;
            if (target != 0)
                builder_.AddReference(log.ImplementsNames[i], kModuleLink, LinkTarget::LogModule, target);
            else
                builder_.AddText(log.ImplementsNames[i]);
            builder_.AddNewLine();
        }
        if (log.ImplementsCount() > 0) builder_.AddNewLine();
    }
    AddStructs(vbModuleNr, inner);
    if (LogModules().IsValid(logNr)) {
        // Constants, variables and members are written only when the log module is valid; records
        // and nested types do not depend on it.
        if (const auto idents = identsOf_.find(vbModuleNr); idents != identsOf_.end())
            for (const int32_t ident : std::vector<int32_t>(idents->second)) AddModuleIdent(ident, inner);
        // The procedures are asked for by log module, so the test on VBModuleNr keeps those that
        // belong to this block.
        for (const ProcInfo& proc : LogModInfo(logNr).GetProcInfos(false, u""))
            if (Procs()[proc.Nr()].VBModuleNr == vbModuleNr) AddMemberDeclaration(proc.Nr(), inner);
    }
    ProcessChildren(vbModuleNr);
    // Taken after the children are written, so the lines of a type enclose those of its nested
    // types.
    if (doStoreLineNums_) VBModules()[vbModuleNr].LastLine = builder_.Line();
    builder_.AddTextLine(indent + u"End " + kindName);
    builder_.AddNewLine();
}

// A module without an entry in the index has no records and writes nothing, not even a blank line.
void Lib2Hypertext::AddStructs(int32_t vbModuleNr, const std::u16string& indent) {
    const auto found = structsOf_.find(vbModuleNr);
    if (found == structsOf_.end()) return;
    for (const int32_t s : std::vector<int32_t>(found->second)) AddStruct(s, indent);
}

// Writes a record, an enum or, for any other kind, a one-line typedef without entries, followed by
// a blank line in each case.
void Lib2Hypertext::AddStruct(int32_t structNr, const std::u16string& indent) {
    StructRecord& record = Structs()[structNr];
    if (doStoreLineNums_) record.DeclarationLine = builder_.Line();
    builder_.AddText(indent + ScopeKeyword(record.DeclaredScope));
    const int32_t entries = static_cast<int32_t>(record.Entries.size());
    switch (record.Kind) {
        case StructKind::Type:
            builder_.AddText(u"Type ");
            builder_.AddReference(record.Name, kTypeLink, LinkTarget::Struct, structNr);
            builder_.AddNewLine();
            for (int32_t e = 1; e <= entries; ++e) {
                // Entries are numbered from 1 for StructMod::GetEntryNr but stored from 0, hence
                // the subtraction.
                StructEntry& entry = record.Entries[static_cast<size_t>(e - 1)];
                if (doStoreLineNums_) entry.LineNr = builder_.Line();
                builder_.AddText(indent + kUnit);
                builder_.AddReference(entry.Name, kFieldLink, LinkTarget::StructEntry,
                                      StructMod::GetEntryNr(structNr, e));
                builder_.AddText(entry.Bounds + u" As " + ModifierKeywords(entry.ModifierLetters) +
                                 entry.Text);
                builder_.AddNewLine();
            }
            builder_.AddTextLine(indent + u"End Type");
            break;
        case StructKind::Enum:
            builder_.AddText(u"Enum ");
            builder_.AddReference(record.Name, kEnumLink, LinkTarget::Struct, structNr);
            builder_.AddNewLine();
            if (!record.Guid.empty()) {
                builder_.AddText(indent + kUnit);
                builder_.AddCommentLine(u"' GUID = " + record.Guid);
            }
            for (int32_t e = 1; e <= entries; ++e) {
                StructEntry& entry = record.Entries[static_cast<size_t>(e - 1)];
                if (doStoreLineNums_) entry.LineNr = builder_.Line();
                builder_.AddText(indent + kUnit);
                builder_.AddReference(entry.Name, kEnumMemberLink, LinkTarget::StructEntry,
                                      StructMod::GetEntryNr(structNr, e));
                builder_.AddText(u" = " + entry.Text);
                const std::u16string comment = EnumValueComment(entry.Text);
                if (comment.empty()) {
                    builder_.AddNewLine();
                } else {
                    // Lines the comments up at column 42; a longer entry moves on to 50, 58 and so
                    // on. AddCommentLine ends the line itself, so this branch adds no line end.
                    builder_.AddTab(42, 8);
                    builder_.AddCommentLine(comment);
                }
            }
            builder_.AddTextLine(indent + u"End Enum");
            break;
        default:
            builder_.AddText(u"typedef ");
            builder_.AddReference(record.Name, kTypeLink, LinkTarget::Struct, structNr);
            builder_.AddText(u" = " + record.UnderlyingType);
            builder_.AddNewLine();
            if (!record.Guid.empty()) builder_.AddCommentLine(indent + u"' GUID = " + record.Guid);
            break;
    }
    if (doStoreLineNums_) Structs()[structNr].LastLine = builder_.Line() - 1;
    builder_.AddNewLine();
}

void Lib2Hypertext::AddModuleIdent(int32_t identNr, const std::u16string& indent) {
    IdentRecord& ident = Idents()[identNr];
    if (doStoreLineNums_) ident.LineNr = builder_.Line();
    // Modifier letters take precedence; only without them does IsConst choose between Const and
    // Dim.
    const std::u16string keywords = !ident.ModifierLetters.empty() ? ModifierKeywords(ident.ModifierLetters)
                                    : ident.IsConst                ? u"Const "
                                                                   : u"Dim ";
    builder_.AddText(indent + keywords);
    builder_.AddReference(ident.Name, kConstLink, LinkTarget::GlobalIdent, identNr);
    if (!ident.TypeName.empty()) builder_.AddText(u" As " + ident.TypeName);
    // The value is shown for constants only; a variable with a value text keeps it out of the
    // declaration.
    if (ident.IsConst) builder_.AddText(u" = " + ident.ValueText);
    builder_.AddNewLine();
}

// Builds the declaration from the procedure and parameter tables, one linked name at a time. Names
// go in as links, which are not wrapped, so line breaks are offered between the parameters and
// before the Implements clause.
void Lib2Hypertext::AddMemberDeclaration(int32_t procNr, const std::u16string& indent) {
    const ProcRecord& proc = Procs()[procNr];
    const bool isNet = IsNet(proc.VBModuleNr);
    // Compared at the end to see whether more than one line was written: a plain declaration moves
    // on by 1 and gets no blank line after it, one that was broken once moves on by 2 and does.
    const int32_t startLine = builder_.Line();
    bool documented = false;
    if (!proc.Description().empty() && isNet) {
        builder_.AddNewLine();
        AddDescription(proc.Description(), true, indent);
        documented = true;
    }
    if (proc.IsExtensionMethod) {
        // Documentation has already put a blank line in front of the member, so a second one is
        // left out.
        if (!documented) builder_.AddNewLine();
        builder_.AddText(indent);
        builder_.AddReference(u"<Extension()>", kAttributeLink, 0, 0);
        // The attribute has a line of its own, and the continuation mark ties it to the
        // declaration that follows, which Visual Basic reads as one statement.
        builder_.AddTextLine(u" _");
    }
    builder_.AddText(indent);
    const bool hasReferences =
        Files().IsValid(proc.FileNr) && !Files()[proc.FileNr].LibraryReferences.empty();
    // In COM, member id 0 marks the default member. HasMemberId is tested as well, because an id
    // that was not set could also read as 0.
    if (hasReferences && proc.HasMemberId && proc.MemberId == 0) builder_.AddText(u"Default ");
    builder_.AddText(ProcModule::GetDeclarationKeywords(procNr) + u" ");
    builder_.AddReference(proc.Name, kProcLink, LinkTarget::Proc, procNr);
    // A type character can be missing, a blank or a NUL; none of these may reach the text.
    if (!proc.TypeChar().empty() && proc.TypeChar() != u" " && proc.TypeChar()[0] != u'\0')
        builder_.AddText(proc.TypeChar());
    if (!proc.TypeParams().empty()) builder_.AddText(proc.TypeParams());
    builder_.AddText(u"(");
    // The parameters are a consecutive range of local identifiers that includes its last number; a
    // first number of 0 gives an empty pair of parentheses.
    for (int32_t p = proc.FirstParamNr; p > 0 && p <= proc.LastParamNr && LocalIdents().IsValid(p); ++p) {
        const IdentRecord& param = LocalIdents()[p];
        if (p > proc.FirstParamNr) {
            builder_.AddText(u", ");
            // Offered after the comma, so a line past column 60 breaks between two parameters and
            // the next name, which as a link cannot wrap, has room.
            builder_.AddPossibleNewLine();
        }
        if (param.InOut == 1 || param.InOut == 2) {
            const bool in = param.InOut == 1;
            // .NET members show the direction as an attribute, other libraries in square brackets.
            // Any InOut value except 1 and 2 shows nothing.
            builder_.AddReference(isNet ? (in ? u"<In()>" : u"<Out()>") : (in ? u"[in]" : u"[out]"),
                                  kAttributeLink, 0, 0);
            builder_.AddText(u" ");
        }
        if (param.IsOptional) builder_.AddText(u"Optional ");
        // ParamArray comes first in the chain, so such a parameter shows neither ByRef nor ByVal.
        if (param.IsParamArray)
            builder_.AddText(u"ParamArray ");
        else if (param.Passing == PassingMode::ByRef)
            builder_.AddText(u"ByRef ");
        else if (param.Passing == PassingMode::ByVal)
            builder_.AddText(u"ByVal ");
        builder_.AddReference(param.Name, param.Direction == 0 ? kLocalLink : kFieldLink,
                              LinkTarget::LocalIdent, p);
        builder_.AddText(param.Bounds);
        if (!param.TypeName.empty()) AddAsType(param.TypeName, proc.VBModuleNr);
        if (!param.ValueText.empty()) builder_.AddText(u" = " + param.ValueText);
    }
    builder_.AddText(u")");
    if (!proc.ReturnType.empty()) AddAsType(proc.ReturnType, proc.VBModuleNr);
    if (!proc.ImplementsList().empty()) {
        builder_.AddText(u" ");
        builder_.AddPossibleNewLine();
        builder_.AddText(u"Implements " + proc.ImplementsList());
    }
    builder_.AddNewLine();
    if (!proc.Description().empty() && !isNet) AddDescription(proc.Description(), false, indent);
    // Documentation, an extension line, a wrapped declaration or a description after it: the
    // member stands apart from the next one.
    if (builder_.Line() - startLine > 1) builder_.AddNewLine();
}

// Writes each known declaration of a procedure on its own line and a blank line after the group.
// With none, skipWhenNone leaves it out, as the DLL's declaration list wants, or else the export
// line takes its place.
void Lib2Hypertext::AddDeclares(int32_t procNr, std::u16string_view prefix, bool skipWhenNone,
                                const ProcModule::ExportDeclarers* declarers) {
    const std::u16string texts =
        declarers ? ProcModule::GetDeclareText(procNr, *declarers) : ProcModule::GetDeclareText(procNr);
    if (!texts.empty()) {
        for (std::u16string_view rest = texts; !rest.empty();) {
            const size_t end = rest.find(u"\r\n");
            const std::u16string_view line = rest.substr(0, end);
            // Empty lines in the text are dropped, so they cause neither a prefix nor a line of
            // their own.
            if (!line.empty()) {
                if (!prefix.empty()) builder_.AddText(prefix);
                AddDeclareLine(line, procNr);
            }
            if (end == std::u16string_view::npos) break;
            rest.remove_prefix(end + 2);
        }
        builder_.AddNewLine();
    } else if (!skipWhenNone) {
        AddExportLine(procNr, u"", false);
    }
}

// Takes a finished declaration text apart and writes it again piece by piece, turning the
// procedure name, the library name and the parameter names into links. A text with neither Sub nor
// Function goes out unchanged.
void Lib2Hypertext::AddDeclareLine(std::u16string_view text, int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    int version = Files().IsValid(proc.FileNr) ? static_cast<int>(Files()[proc.FileNr].VBVersion) : 0;
    if (version == 0) version = static_cast<int>(VBVersionCode::VB6);  // a DLL has no language
    // Keywords are looked up in lower case; the text keeps its length.
    const std::u16string lower = CaseFold::LowerText(text);
    const int32_t sub = VBParseShared::FindKeyword(1, lower, u"sub", version);
    const int32_t function = VBParseShared::FindKeyword(1, lower, u"function", version);
    // FindKeyword counts from 1 and 0 means not found. The earlier of the two words wins, so a
    // later one, such as part of the parameters, does not count.
    const int32_t keyword = sub > 0 && (function == 0 || sub < function) ? sub : function;
    if (keyword <= 0) {
        builder_.AddTextLine(text);
        return;
    }
    const size_t keywordLength = keyword == sub ? 3 : 8;
    // Includes the keyword and the blank behind it: in "Declare Sub Foo" the keyword is at 9, so
    // the head is 8 + 3 + 1 = 12 characters. The minimum covers a text that ends with the keyword.
    const size_t head = std::min(text.size(), static_cast<size_t>(keyword - 1) + keywordLength + 1);
    builder_.AddText(text.substr(0, head));
    std::u16string_view rest = text.substr(head);
    const std::u16string_view before = rest;
    // Moves rest past the word. The blanks in front are found from the lengths before and after,
    // which holds as long as the name is the last thing taken.
    const std::u16string name = VBParse::GetNextWord(rest, version);
    // The name as written, blanks before it kept.
    const size_t nameStart = before.size() - rest.size() - name.size();
    builder_.AddText(before.substr(0, nameStart));
    builder_.AddReference(name, kProcLink, LinkTarget::Proc, procNr);
    // Searched behind the name only, so the procedure name itself cannot be mistaken for the
    // keyword.
    const int32_t lib = VBParseShared::FindKeyword(1, CaseFold::LowerText(rest), u"lib", version);
    if (lib > 0) {
        // Covers Lib and the blank after it: with " Lib " the keyword is at 2, and 1 + 4 = 5
        // characters are written.
        const size_t upTo = std::min(rest.size(), static_cast<size_t>(lib - 1) + 4);
        builder_.AddText(rest.substr(0, upTo));
        rest.remove_prefix(upTo);
        // The literal is read from a copy; rest moves on only when a complete quoted text stands
        // right at its front. Otherwise the text is written as it is further down.
        std::u16string_view probe = rest;
        const std::u16string_view literal = VBParse::PopStringLiteral(probe);
        if (!literal.empty() && literal.size() >= 2 && literal.front() == u'"' && literal.back() == u'"' &&
            rest.substr(0, literal.size()) == literal) {
            // The quotes stay outside the link, and all three pieces go in unwrapped, because a
            // continuation mark inside a string literal would become part of the string.
            builder_.AddText_NoWrap(u"\"");
            builder_.AddReference(literal.substr(1, literal.size() - 2), kModuleLink, LinkTarget::VBModule,
                                  proc.VBModuleNr);
            builder_.AddText_NoWrap(u"\"");
            rest.remove_prefix(literal.size());
        }
    }
    const int32_t open = VBParseShared::InStrCode(1, rest, u"(", version);
    if (open > 0) {
        builder_.AddText(rest.substr(0, static_cast<size_t>(open - 1)));
        // The opening parenthesis stays in rest, since AddDeclareParameters expects its text to
        // begin with the group.
        rest.remove_prefix(static_cast<size_t>(open - 1));
        std::u16string remaining;
        AddDeclareParameters(rest, remaining);
        builder_.AddText(remaining);
        builder_.AddNewLine();
        return;
    }
    builder_.AddText(rest);
    builder_.AddNewLine();
}

// Writes the opening parenthesis and the parameters, but leaves the closing one and all behind it
// in rest for the caller to write. The returned view points into rest, so it lasts only while that
// string is unchanged.
std::u16string_view Lib2Hypertext::AddDeclareParameters(std::u16string_view text, std::u16string& rest) {
    std::u16string_view remaining = text;
    const std::u16string_view group = VBParseShared::PopParenthesized(remaining);
    std::u16string_view inside = group;
    if (!inside.empty() && inside.front() == u'(') inside.remove_prefix(1);
    if (!inside.empty() && inside.back() == u')') inside.remove_suffix(1);
    builder_.AddText(u"(");
    rest = u")" + std::u16string(remaining);
    bool first = true;
    // An empty list makes one round that writes nothing. The blank after a comma stays at the
    // front of the next piece, so the spacing comes out as it was.
    for (std::u16string_view pieces = inside;;) {
        const size_t comma = pieces.find(u',');
        std::u16string_view piece = pieces.substr(0, comma);
        if (!first) builder_.AddText(u",");
        first = false;
        // The position found in the lower-case copy is used on the original, which relies on both
        // having the same length. What stands before it holds the modifiers and the name, the rest
        // is plain text.
        const size_t as = CaseFold::LowerText(piece).find(u" as ");
        std::u16string words(piece.substr(0, as));
        while (!words.empty()) {
            const std::u16string word = Text::PopWord(words);
            const std::u16string lower = CaseFold::LowerText(TextView::Trim(word));
            // In "ByVal hWnd As Long" the word ByVal is written plainly, hWnd becomes the link,
            // and " As Long" follows after the loop. A word of blanks only is plain text too.
            if (lower.empty() || lower == u"byval" || lower == u"byref" || lower == u"paramarray" ||
                lower == u"optional") {
                builder_.AddText(word);
            } else {
                // The word without the blank it ends at is the link.
                const std::u16string_view trimmed = TextView::RTrim(word);
                const size_t lead = word.size() - TextView::LTrim(word).size();
                builder_.AddText(word.substr(0, lead));
                builder_.AddReference(trimmed.substr(lead), kFieldLink, 0, 0);
                builder_.AddText(std::u16string_view(word).substr(trimmed.size()));
            }
        }
        if (as != std::u16string_view::npos) builder_.AddText(piece.substr(as));
        if (comma == std::u16string_view::npos) break;
        pieces.remove_prefix(comma + 1);
    }
    return rest;
}

// The list form is a complete line; the other form leaves its line open after the file name, so
// what comes next must end it.
void Lib2Hypertext::AddExportLine(int32_t procNr, std::u16string_view prefix, bool listForm) {
    const ProcRecord& proc = Procs()[procNr];
    if (!prefix.empty()) builder_.AddText(prefix);
    const std::u16string name = ProcModule::GetDisplayName(procNr, true, false);
    if (listForm) {
        builder_.AddText(u"#" + DecimalText(proc.Ordinal()) + u": ");
        // Names line up at column 10: "#12: " ends before column 6 and is padded. An ordinal of
        // six digits already reaches column 10, so its name moves to 14.
        builder_.AddTab(10, 4);
        builder_.AddReference(name, kProcLink, LinkTarget::Proc, procNr);
        builder_.AddNewLine();
        return;
    }
    builder_.AddText(u"Procedure ");
    builder_.AddReference(name, kProcLink, LinkTarget::Proc, procNr);
    builder_.AddText(u"() ");
    builder_.AddComment(u"' #" + DecimalText(proc.Ordinal()) + u" in ");
    const std::u16string fileName =
        Files().IsValid(proc.FileNr) ? Filename::GetName(Files()[proc.FileNr].Path) : u"";
    builder_.AddLink(fileName, kModuleLink, LinkTarget::VBModule, proc.VBModuleNr, LinkTarget::VBModule,
                     proc.VBModuleNr, false);
}

// Writes the As clause, with the type name as a link when it resolves to a module or a record and
// as plain text otherwise.
void Lib2Hypertext::AddAsType(std::u16string_view typeName, int32_t vbModuleNr) {
    if (AnalysisState().AnalysisPhase > 0) {
        // Created at the first name that needs it, and only once an analysis phase is under way,
        // then kept for later names.
        if (!resolver_) resolver_ = std::make_unique<Phase2>(CurrentPhase2Services());
        const std::u16string lower = CaseFold::LowerText(typeName);
        int32_t kind = 0;
        const int32_t nr = resolver_->ResolveTypename(lower, 2, vbModuleNr, kind, true);
        if (nr > 0) {
            builder_.AddText(u" As ");
            // ResolveTypename sets kind beside the number: 1 is taken as a log module and 2 as a
            // record. Lookup uses the lower-case name, while the text shows it as it was given.
            if (kind == 1) {
                builder_.AddReference(typeName, kModuleLink, LinkTarget::LogModule, nr);
            } else if (kind == 2 && Structs().IsValid(nr)) {
                builder_.AddReference(typeName,
                                      Structs()[nr].Kind == StructKind::Enum ? kEnumLink : kTypeLink,
                                      LinkTarget::Struct, nr);
            } else {
                builder_.AddText(typeName);
            }
            return;
        }
    }
    builder_.AddText(u" As ");
    // The name goes in unwrapped, so a long one runs past the width instead of being cut; a break
    // can only fall before it.
    builder_.AddText_NoWrap(typeName);
}

// Writes a description as a plain comment or, for XML, through the parser, which calls back into
// TagEx and Text on this object.
void Lib2Hypertext::AddDescription(std::u16string_view description, bool asXML,
                                   const std::u16string& indent) {
    if (!asXML) {
        builder_.AddText(indent);
        builder_.AddCommentLine(u"' " + std::u16string(description));
        return;
    }
    // Has to be set before parsing, since the callbacks start their lines with it.
    docPrefix_ = indent + u"''' ";
    {
        XMLParser parser(*this);
        parser.Parse(description, XMLParser::XML);
    }
    // The parse may end in the middle of a line, for instance after an empty element or with only
    // a wrapped prefix; the declaration must begin on a new one.
    if (builder_.GetX() > 1) builder_.AddNewLine();
}

// Lays out one tag of a description. The named tags are tested first, so the general branches for
// closing and opening tags do not see them. Closing tags end their line, which puts an element's
// text between its tags.
void Lib2Hypertext::TagEx(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
                          std::int32_t, std::int32_t, std::int32_t, const XMLTagAttributes& attributes) {
    const bool opening = tagType == XMLTagType::StartTag || tagType == XMLTagType::EmptyElementTag;
    auto startLine = [&] {
        // A line is ended only when something stands on it, so consecutive tags leave no blank
        // lines.
        if (builder_.GetX() > 1) builder_.AddNewLine();
    };
    if (tagName == u"param") {
        if (opening) {
            builder_.AddComment(docPrefix_);
            builder_.AddReference(tagContents, kTagLink, 0, 0);
        } else {
            builder_.AddReference(tagContents, kTagLink, 0, 0);
            builder_.AddNewLine();
        }
    } else if (tagName == u"para" || tagName == u"typeparam") {
        // Both the opening and the closing tag come here; each begins a new documentation line,
        // and the tag itself is not shown.
        builder_.AddNewLine();
        builder_.AddComment(docPrefix_);
    } else if (tagName == u"see") {
        // Only the target of the reference is shown, as a link within the running sentence. The
        // closing tag and a tag without cref write nothing.
        if (const std::u16string* cref = attributes.Value(u"cref"); opening && cref)
            builder_.AddReference(*cref, kModuleLink, 0, 0);
    } else if (tagName == u"paramref" || tagName == u"typeparamref") {
        if (const std::u16string* name = attributes.Value(u"name"); opening && name)
            builder_.AddReference(*name, kModuleLink, 0, 0);
    } else if (tagType == XMLTagType::EndTag) {
        builder_.AddReference(tagContents, kTagLink, 0, 0);
        builder_.AddNewLine();
    } else {
        startLine();
        builder_.AddComment(docPrefix_);
        builder_.AddReference(tagContents, kTagLink, 0, 0);
    }
}

// Continues at the current column, so the text before and after an inline reference stays one
// sentence; only wrapped lines begin with the prefix again.
void Lib2Hypertext::Text(std::u16string_view text, std::int32_t, std::int32_t) {
    builder_.AddCommentWrapped2(docPrefix_, text);
}

// Registers the function that makes the text of a library on request. An invalid module number is
// ignored.
void InstallLibraryHypertext() {
    SetLibraryHypertextBuilder([](int32_t vbModuleNr) {
        if (!VBModules().IsValid(vbModuleNr)) return;
        auto generator = std::make_shared<Lib2Hypertext>();
        // The module shares ownership of the generator, so the text and its links outlive this
        // call.
        VBModules()[vbModuleNr].LibHypertext = generator;
        // Line numbers are stored because this is the text that is kept; a later Process call that
        // stores them for the same module from another generator would overwrite them.
        generator->Process(vbModuleNr, true);
        // The library's text is kept for the analysis: the room its growth left over goes.
        generator->ShrinkToFit();
    });
}

}  // namespace codrovan
