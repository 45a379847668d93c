// The link writers, the index topics, the dictionary and the References lists of a document.
#include <string>

#include "devices/formats/StdOutModule.h"
#include "phase1/input/ChooseFiles.h"
#include "phase2/resolution/HypertextFX.h"
#include "reports/documentation/Tomesmith.h"
#include "reports/references/XRefTargetIndex.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// The code view has no link type of its own for files; a file is a part of a project, so file
// links take the project colour.
constexpr int32_t kFileColor = static_cast<int32_t>(LinkType::Project);

// The decimal digits and the minus sign are ASCII, so widening char by char gives valid UTF-16:
// -12 becomes three units.
std::u16string Number(int32_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    return text;
}

}  // namespace

// Types 1, 3 and 5 test the number against their table before reading it, so a number the table
// does not hold yields an empty title instead of a bad lookup. An unknown refType ends the same
// way.
std::u16string Tomesmith::RefDescription(int32_t refType, int32_t nr) {
    switch (refType) {
        case 1:
            return Idents().IsValid(nr) ? IdentMod::GetDeclarationText(Idents()[nr], false, false) : u"";
        case 3:
            return Structs().IsValid(nr) ? StructMod::GetDeclaration(nr, true) : u"";
        case 4: {
            int32_t structNr = 0, entry = 0;
            // A member's number is global across the types; decoding splits it into the type's
            // number and the position inside that type. When decoding fails both outputs are
            // ignored and the text is empty.
            return StructMod::DecodeEntryNr(nr, structNr, entry)
                       ? StructMod::GetEntryDeclaration(structNr, entry, true)
                       : u"";
        }
        case 5:
            return Procs().IsValid(nr) ? ProcModule::GetDeclarationLine(nr) : u"";
        default:
            return {};
    }
}

void Tomesmith::LinkColor(int32_t linkType) {
    StdOutModule::Color(colors_.Color(linkType));
}
void Tomesmith::DefaultColor() {
    StdOutModule::Color();
}

// The link writers signal "no destination" with an empty topic. The text is then still printed,
// with its title, so a sentence or list entry built around a link stays complete.
void Tomesmith::Link(const std::u16string& topic, std::u16string_view text, std::u16string_view target,
                     std::u16string_view title) {
    if (topic.empty())
        StdOutModule::PrintPart(text, title);
    else
        StdOutModule::InternalLink(topic, text, target, {}, title);
}

// The colour is device state, not part of the link: it is set before the link and reset after it,
// otherwise the text that follows would keep the link colour. The other link writers follow the
// same order.
void Tomesmith::WriteProcLink(int32_t procNr, std::u16string_view target) {
    LinkColor(static_cast<int32_t>(LinkType::Procedure));
    Link(TopicName(procNr, 1), ProcModule::GetDisplayName(procNr, true, false), target,
         RefDescription(5, procNr));
    DefaultColor();
}

void Tomesmith::WriteModuleLink(int32_t vbModuleNr, std::u16string_view target) {
    // The validity test must come first, since && then skips the table lookup for a number outside
    // the table. Such a number takes the module colour.
    const bool space =
        VBModules().IsValid(vbModuleNr) && VBModules()[vbModuleNr].Kind == ModuleKind::Namespace;
    LinkColor(static_cast<int32_t>(space ? LinkType::Namespace : LinkType::Module));
    Link(TopicName(vbModuleNr, 4), modVBModule::DisplayName(vbModuleNr, 0), target,
         modVBModule::DisplayName(vbModuleNr, 3));
    DefaultColor();
}

// The file number is used as an index without a test here, so the caller must pass one that the
// file table holds.
void Tomesmith::WriteFileLink(int32_t fileNr, std::u16string_view target) {
    LinkColor(kFileColor);
    Link(TopicName(fileNr, 0), Filename::GetName(Files()[fileNr].Path), target, {});
    DefaultColor();
}

void Tomesmith::WriteIdentLink(int32_t identNr, std::u16string_view target) {
    const IdentRecord& ident = Idents()[identNr];
    LinkColor(static_cast<int32_t>(ident.IsConst ? LinkType::Constant : LinkType::Variable));
    std::u16string topic;
    // The topic stays empty for an identifier of a module that is not selected, which turns the
    // link into plain text. Otherwise the destination depends on the output: the identifier's own
    // topic with a page per item, else the anchor of its declaration line in the one document.
    if (IsModuleSelected(ident.VBModuleNr))
        topic = pagePerItem_ ? TopicName(identNr, 2) : LineAnchorName(ident.FileNr, ident.LineNr);
    Link(topic, ident.Name, target, RefDescription(1, identNr));
    DefaultColor();
}

void Tomesmith::WriteStructLink(int32_t structNr, std::u16string_view target) {
    const StructRecord& type = Structs()[structNr];
    LinkColor(static_cast<int32_t>(type.Kind == StructKind::Enum ? LinkType::Enum : LinkType::Type));
    std::u16string topic;
    // In a comment manual the topic stays empty whatever the output, so type names appear there as
    // text.
    if (!IsCommentManual())
        topic = pagePerItem_ ? TopicName(structNr, 3) : LineAnchorName(type.FileNr, type.DeclarationLine);
    Link(topic, type.Name, target, RefDescription(3, structNr));
    DefaultColor();
}

void Tomesmith::WriteStructEntryLink(int32_t structNr, int32_t entryIndex, std::u16string_view target) {
    const StructRecord& type = Structs()[structNr];
    // entryIndex counts from 1 while the vector counts from 0, so entry 1 reads Entries[0]. An
    // index of 0 would wrap to a huge size_t; the caller must stay within 1 to Entries.size().
    const StructEntry& entry = type.Entries[static_cast<size_t>(entryIndex - 1)];
    LinkColor(
        static_cast<int32_t>(type.Kind == StructKind::Enum ? LinkType::EnumMember : LinkType::Variable));
    // Members have no topic of their own. With a page per item the link leads to the topic of the
    // whole type; in a single document it leads to the line of the member itself.
    const std::u16string topic =
        pagePerItem_ ? TopicName(structNr, 3) : LineAnchorName(type.FileNr, entry.LineNr);
    Link(topic, entry.Name, target, RefDescription(4, StructMod::GetEntryNr(structNr, entryIndex)));
    DefaultColor();
}

// A single document with links always gets a file index. A site or archive gets one as soon as one
// file has a .NET version, and the scan covers the whole file table, not just the selected files.
bool Tomesmith::WantsFileIndex() const {
    if (!StdOutModule::SupportsLinks()) return false;
    if (SingleFile()) return true;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (IsNetVersion(Files()[nr].VBVersion)) return true;
    return false;
}

// Entries are only collected here. They may arrive in any order, because WriteDictionary sorts
// them before writing, but they must arrive before it runs.
void Tomesmith::AddDictionaryEntry(std::u16string name, int32_t kind, int32_t number) {
    dictionary_.Add(std::move(name), DictionaryData{kind, number});
}

// text serves as the sort key and is not printed: WriteModuleIndexEntries takes the visible name
// from WriteModuleLink. Prefix and suffix are printed around that link, with the separating blanks
// added there.
void Tomesmith::AddModuleIndexEntry(std::u16string prefix, std::u16string text, std::u16string suffix,
                                    int32_t vbModuleNr) {
    moduleIndex_.Add(std::move(text), ModuleIndexData{std::move(prefix), std::move(suffix), vbModuleNr});
}

void Tomesmith::WriteModuleIndexEntries() {
    moduleIndex_.Sort(1);
    for (int32_t i = 1; i <= moduleIndex_.Count(); ++i) {
        const ModuleIndexData& entry = moduleIndex_.Data(i);
        if (!entry.Prefix.empty()) StdOutModule::PrintPart(entry.Prefix + u" ");
        WriteModuleLink(entry.VBModuleNr);
        if (!entry.Suffix.empty()) StdOutModule::PrintPart(u" " + entry.Suffix);
        StdOutModule::PrintPart();
    }
}

// The order matters: the module and procedure loops below also feed the dictionary, so
// WriteDictionary has to come last. Without links the return skips the dictionary too.
void Tomesmith::WriteIndexes() {
    if (!options_.TakesLinks) return;
    if (WantsFileIndex()) {
        StringList<int32_t> files;
        for (int32_t nr = 1; nr <= Files().Count(); ++nr)
            if (IsFileSelected(nr)) files.Add(FileModule::GetShortName(nr), nr);
        // Sorting separates the position from the file number, so the number travels as the
        // entry's data and is read back with Data(i).
        files.Sort(1);
        StdOutModule::NewPage();
        StdOutModule::TopicStart(FileIndexAnchor, u"File index", u"File index;Index", 0);
        StdOutModule::MainHeading(u"File index");
        for (int32_t i = 1; i <= files.Count(); ++i) {
            const int32_t nr = files.Data(i);
            LinkColor(kFileColor);
            StdOutModule::InternalLink(TopicName(nr, 0), files.Item(i));
            const std::u16string& module = Files()[nr].ModuleName;
            if (!module.empty()) StdOutModule::PrintPart(u" (" + module + u")");
            DefaultColor();
            StdOutModule::PrintPart();
        }
        StdOutModule::EndTopic();
    }

    // The list is a member that AddModuleIndexEntry fills from outside as well. It is emptied
    // before use so that earlier entries do not show up in this index, and again afterwards so
    // that these do not leak into a later list.
    moduleIndex_ = {};
    StdOutModule::NewPage();
    StdOutModule::TopicStart(ModuleIndexAnchor, u"Module index", u"Module index;Index", 0);
    StdOutModule::MainHeading(u"Module index");
    for (int32_t nr = 1; nr <= VBModules().Count(); ++nr) {
        // Namespaces get neither an index line nor a dictionary entry from this loop.
        if (VBModules()[nr].Kind == ModuleKind::Namespace || !IsModuleSelected(nr)) continue;
        const std::u16string name = modVBModule::DisplayName(nr, 0);
        AddModuleIndexEntry({}, name,
                            u"- " + modVBModule::VBModuleKindName(nr) + u" in " +
                                Filename::GetName(Files()[VBModules()[nr].File].Path),
                            nr);
        // Dictionary kinds are numbered differently from TopicName's: a module is 11 here but 4
        // there, and 4 in the dictionary means a member of a type.
        AddDictionaryEntry(name, 11, nr);
    }
    WriteModuleIndexEntries();
    moduleIndex_ = {};
    StdOutModule::EndTopic();

    // Candidates are gathered by file, scope and the declarations flag, then sorted.
    // IsProcSelected has the last word in the writing loop, so this list can hold more procedures
    // than the index prints.
    StringList<int32_t> procs;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (IsFileSelected(proc.FileNr) && !proc.IsDeclarations && ScopeSelected(proc.Scope))
            procs.Add(ProcModule::GetDisplayName(nr, true, false), nr);
    }
    procs.Sort(1);
    StdOutModule::NewPage();
    StdOutModule::TopicStart(ProcedureIndexAnchor, u"Procedure index", u"Procedure index;Index", 0);
    StdOutModule::MainHeading(u"Procedure index");
    for (int32_t i = 1; i <= procs.Count(); ++i) {
        const int32_t nr = procs.Data(i);
        if (!IsProcSelected(nr)) continue;
        WriteProcLink(nr);
        StdOutModule::PrintPart(u" - " +
                                modVBModule::ModuleDisplayName(Procs()[nr].FileNr, Procs()[nr].VBModuleNr));
        StdOutModule::PrintPart();
        // Added after the selection test, so a procedure missing from the index is not put into
        // the dictionary here either.
        AddDictionaryEntry(procs.Item(i), 5, nr);
    }
    StdOutModule::EndTopic();
    WriteDictionary();
}

void Tomesmith::WriteDictionary() {
    if (!hasDictionary_) return;
    // With a page per item the words of the declarations have already arrived from their topics,
    // and adding them here would list them twice. A single document has no such topics, so the
    // tables are walked now.
    if (!pagePerItem_) {
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr) {
            const IdentRecord& ident = Idents()[nr];
            if (ScopeSelected(ident.Scope) && IsModuleSelected(ident.VBModuleNr))
                AddDictionaryEntry(ident.Name, 1, nr);
        }
        for (int32_t nr = 1; nr <= Structs().Count(); ++nr) {
            const StructRecord& type = Structs()[nr];
            if (!ScopeSelected(type.Scope) || !IsFileSelected(type.FileNr)) continue;
            AddDictionaryEntry(type.Name, 3, nr);
            // Enum members get entries of their own; the members of other types are left out. The
            // global entry number packs type and position into the one number a dictionary entry
            // can hold.
            if (type.Kind != StructKind::Enum) continue;
            for (int32_t i = 1; i <= static_cast<int32_t>(type.Entries.size()); ++i)
                AddDictionaryEntry(type.Entries[static_cast<size_t>(i - 1)].Name, 4,
                                   StructMod::GetEntryNr(nr, i));
        }
    }
    StdOutModule::NewPage();
    StdOutModule::TopicStart(DictionaryAnchor, u"Dictionary", u"Dictionary;Index", 0);
    StdOutModule::MainHeading(u"Dictionary");
    // Sorting waits until the modules, procedures and declarations are all in, so the kinds are
    // mixed in one sequence. The switch below then picks the link writer by the stored kind.
    dictionary_.Sort(1);
    for (int32_t i = 1; i <= dictionary_.Count(); ++i) {
        const auto [kind, nr] = dictionary_.Data(i);
        int32_t file = 0, module = 0;
        switch (kind) {
            case 1:
                WriteIdentLink(nr);
                file = Idents()[nr].FileNr, module = Idents()[nr].VBModuleNr;
                break;
            case 3:
                WriteStructLink(nr);
                file = Structs()[nr].FileNr, module = Structs()[nr].VBModuleNr;
                break;
            // The braces are required: the later case labels would otherwise jump past the
            // initialisation of these two variables, which C++ rejects.
            case 4: {
                int32_t structNr = 0, entry = 0;
                if (!StructMod::DecodeEntryNr(nr, structNr, entry)) break;
                WriteStructEntryLink(structNr, entry);
                file = Structs()[structNr].FileNr, module = Structs()[structNr].VBModuleNr;
                break;
            }
            case 5:
                WriteProcLink(nr);
                file = Procs()[nr].FileNr, module = Procs()[nr].VBModuleNr;
                break;
            // The link itself names the module, so just the file is filled in and module stays 0.
            case 11:
                WriteModuleLink(nr);
                file = VBModules()[nr].File;
                break;
            default:
                break;
        }
        StdOutModule::PrintPart(u" - " + modVBModule::ModuleDisplayName(file, module));
        StdOutModule::PrintPart();
    }
    StdOutModule::EndTopic();
}

// The names come from the wizard's chooser when there is one, otherwise from the file table. The
// chosen name is also the sort key.
void Tomesmith::WriteFileList() {
    StringList<int32_t> files;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (IsFileSelected(nr)) files.Add(files_ ? files_->Filename(nr) : FileModule::GetDisplayName(nr), nr);
    files.Sort(2);
    for (int32_t i = 1; i <= files.Count(); ++i) {
        const int32_t nr = files.Data(i);
        // Written only where links are not taken, so the link is its text.
        if (StdOutModule::SupportsLinks())
            StdOutModule::InternalLink(TopicName(nr, 0), files.Item(i), u"main");
        else
            StdOutModule::PrintPart(files.Item(i));
        const std::u16string& module = Files()[nr].ModuleName;
        // The module name is added in brackets when it differs from the bare file name, so that a
        // line does not say the same thing twice.
        if (!module.empty() && StringListCompare(module, Filename::GetName(Files()[nr].Path), 1) != 0)
            StdOutModule::PrintPart(u" (" + module + u")");
        StdOutModule::PrintPart();
    }
}

// targetKind must be 1 or 3, the two kinds the shared index is built for. The index is created on
// the first call and kept for the rest of the run.
void Tomesmith::WriteReferences(int32_t targetNr, int32_t targetKind) {
    StdOutModule::PrintLine();
    StdOutModule::SubHeading(u"References");
    // One index of the whole table serves every topic of the document, instead of a scan per topic.
    if (!references_) references_ = std::make_unique<XRefTargetIndex>(std::initializer_list<int32_t>{1, 3});
    // Line numbers become links in HTML output other than an MHT archive; elsewhere they are
    // printed as text.
    const bool lineLinks = StdOutModule::IsHTMLOutput() && !StdOutModule::IsMHT();
    const auto entries = references_->EntriesTo(targetKind, targetNr);
    for (int32_t xrefNr : entries) {
        const XRefRecord& ref = XRefs()[xrefNr];
        StdOutModule::PrintPart(XRefModule::XRefKindName(xrefNr) + u": ");
        if (ref.ProcNr > 0) WriteProcLink(ref.ProcNr);
        const int32_t line = options_.ShowLineNumbers ? ref.LineNr : XRefModule::XRefRelativeLine(xrefNr);
        if (lineLinks) {
            StdOutModule::PrintPart(u", line ");
            // A reference outside a procedure has no procedure page, so the page name stays empty
            // and the link carries the line anchor alone.
            const std::u16string page = ref.ProcNr > 0 ? TopicName(ref.ProcNr, 1) : std::u16string();
            StdOutModule::InternalLink(page, Number(line), {}, LineAnchorName(ref.FileNr, ref.LineNr));
        } else {
            StdOutModule::PrintPart(u", line " + Number(line));
        }
        StdOutModule::PrintPart(u", " + modVBModule::VBModuleKindName(ref.VBModuleNr) + u" ");
        WriteModuleLink(ref.VBModuleNr);
        StdOutModule::PrintPart();
    }
    if (entries.empty()) StdOutModule::PrintLine(u"None");
}

}  // namespace codrovan
