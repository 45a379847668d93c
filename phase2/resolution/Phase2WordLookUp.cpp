// The word lookup of phase 2: what a word denotes at the current place of the code. The scopes
// open at that place are searched from the innermost outward; each scope asks the sorted name
// lookup table about the word made current once per word, so no table is ever scanned. Locals and
// parameters are compared in the procedure's own range of the LocalIdent table.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/Overloads.h"
#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::EqualsNoCase;
using TextView::LTrim;

namespace {

// Result types of the lookup table.
constexpr int32_t kProcedure = 1, kLogModule = 2, kIdent = 4, kStruct = 16, kStructEntry = 32, kControl = 64,
                  kImportsAlias = 128, kKeyword = 256, kDazavaz = 512, kEvent = 1024, kNamespace = 2048;
// Lookup scopes of the table.
constexpr int32_t kVisibleFromOutside = 3, kDazavazOwn = 4, kFileImports = 5, kModuleMember = 6,
                  kControlMember = 7, kNamespaceMember = 8, kStructMember = 9;
// Access kinds of a word (GetAccessKind).
constexpr int32_t kRead = 2, kWriteRead = 4, kReadWrite = 5, kClear = 9;
// Keywords the lookup tells apart.
constexpr int32_t kMe = 51, kMyClass = 52, kMyBase = 53, kActiveForm = 54, kForms = 55, kCType = 56,
                  kDirectCast = 57, kTryCast = 58, kControls = 60, kActiveControl = 61, kParent = 70,
                  kUserControl = 71;

bool IsFormLike(int32_t logModuleNr) {
    const int32_t main = LogModules()[logModuleNr].MainVBModule;
    if (!VBModules().IsValid(main) || !Files().IsValid(VBModules()[main].File)) return false;
    const FileKind kind = Files()[VBModules()[main].File].Kind;
    return kind == FileKind::Form || kind == FileKind::UserControl || kind == FileKind::PropertyPage;
}

// A dotted word is a member of a With object or of a member chain; any other word is searched
// everywhere but in With scopes. A scope skipped answers as LookUpInScope does: not found, with
// no answer type.
bool Searches(const ScopeEntry& entry, bool dotted) {
    return dotted ? entry.IsWith || entry.IsParseContext : !entry.IsWith;
}

bool StartsWith(std::u16string_view text, char16_t c) {
    return !text.empty() && text[0] == c;
}

// The part of the lookup table that a scope of each type alone reads, by scope type; -1: the
// scope reads more (locals, parameters, the statement) or answers without the table.
constexpr int8_t kTableScopeOf[] = {
    kVisibleFromOutside,  // 0: what other projects expose to the project
    kDazavazOwn,          // 1: the project's own names
    -1,                   // 2: none
    -1,                   // 3: the locals and parameters of a procedure
    -1,                   // 4: named arguments
    -1,                   // 5: none
    kStructMember,        // 6: the members of a record or enum
    -1,                   // 7: an unknown member
    -1,                   // 8: the member of a With block without an object
    kModuleMember,        // 9: the events of a module
    kControlMember,       // 10: the members of a control
    kNamespaceMember,     // 11: a namespace
    -1,                   // 12: the controls of a form by "!"
    kModuleMember,        // 13: the keywords of a module
    -1,                   // 14: the parameters of a lambda
    -1,                   // 15: the parameters of a multi-line lambda
    kFileImports,         // 16: Imports aliases
    kModuleMember,        // 17: a logical module
};

// Most scopes answer from the lookup table alone, and most words have entries in few of its
// scopes: such a scope is passed over without being asked when the name made current (looked at
// again for each scope, as an answer may locate other names) has no entry where it would look.
// A scope passed over answers as LookUpInScope does: not found, with no answer type.
[[gnu::always_inline]] inline bool MayAnswer(const NameLookUp& names, std::u16string_view word,
                                             const ScopeEntry& entry) {
    const int32_t type = entry.ScopeType;
    if (type < 0 || type >= static_cast<int32_t>(std::size(kTableScopeOf)) || kTableScopeOf[type] < 0)
        return true;
    // The scopes of the projects read their table at other locations than the scope's number.
    const int32_t scope = kTableScopeOf[type];
    if (type <= 1 ? names.HasEntries(scope) : names.MayHaveEntriesAt(scope, entry.Number)) return true;
    // A bang member ("!Name") of a module is looked for without the table.
    return type == 17 && !word.empty() && word[0] == u'!';
}

// A name of up to twelve ASCII letters as one number: its letters lowered, five bits each, and its
// length; 0 for any other name.
constexpr uint64_t LetterKey(std::u16string_view name) {
    if (name.empty() || name.size() > 12) return 0;
    uint64_t key = 0;
    for (const char16_t c : name) {
        if (!TextView::IsAsciiLetter(c)) return 0;
        key = key << 5 | static_cast<uint64_t>((c | 0x20) - u'a' + 1);
    }
    return key << 4 | name.size();
}

// The keys of the names of the reserved keywords, sorted.
struct ReservedKeys {
    std::array<uint64_t, 96> keys{};
    size_t count = 0;
};
constexpr ReservedKeys kReservedKeys = [] {
    ReservedKeys reserved;
    auto add = [&reserved](int32_t number, std::initializer_list<std::u16string_view> names) {
        if (!Keyword::IsReservedInClassicCode(number)) return;
        for (const std::u16string_view name : names) reserved.keys[reserved.count++] = LetterKey(name);
    };
#define PHASE2_KEYWORD(name, number, ...) add(number, {__VA_ARGS__});
#define PHASE2_STATEMENT(name, number)
#include "phase2/resolution/Phase2Keywords.def"
    std::sort(reserved.keys.begin(), reserved.keys.begin() + static_cast<std::ptrdiff_t>(reserved.count));
    return reserved;
}();

// For each length of a name, a bit for each first letter (lowered) of a reserved name so long.
constexpr std::array<uint32_t, 13> kReservedInitials = [] {
    std::array<uint32_t, 13> initials{};
    for (size_t i = 0; i < kReservedKeys.count; ++i) {
        const uint64_t key = kReservedKeys.keys[i];
        const size_t length = key & 15u;
        initials[length] |= 1u << ((key >> (4 + 5 * (length - 1))) - 1);
    }
    return initials;
}();

// The name (of any letter case) is the name of a keyword classic code reserves. Asked of every
// parameter and local: most have a length and first letter no reserved name has.
bool IsReservedName(std::u16string_view name) {
    if (name.empty() || name.size() >= kReservedInitials.size() || !TextView::IsAsciiLetter(name[0]) ||
        (kReservedInitials[name.size()] >> ((name[0] | 0x20) - u'a') & 1u) == 0)
        return false;
    const uint64_t key = LetterKey(name);
    return key != 0 &&
           std::binary_search(kReservedKeys.keys.begin(),
                              kReservedKeys.keys.begin() + static_cast<std::ptrdiff_t>(kReservedKeys.count),
                              key);
}

// Where the current name's entries of namespace members begin and end, read at the first
// namespace scope a search passes and again after a scope was asked, as asking may locate
// other names: the namespaces of a file's Imports lie under every word, and few words are
// members of a namespace.
class NamespaceMembersOfName {
  public:
    explicit NamespaceMembersOfName(const NameLookUp& names) : names_(names) {}
    // Whether the name has no entry of a member of namespace scope number.
    bool NoneAt(int32_t number) {
        if (!read_) {
            read_ = true;
            if (!names_.EntryLocations(kNamespaceMember, first_, last_)) first_ = 1, last_ = 0;
        }
        return number < first_ || number > last_;
    }
    void Forget() { read_ = false; }

  private:
    const NameLookUp& names_;
    bool read_ = false;
    int32_t first_ = 1, last_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// LookUpWord

// "Integer.TryParse(text, n)" and "Date.Now": a type keyword before a member names the framework's
// type, Int32 or DateTime, whatever the file imports. No scope answers the keyword itself, so its
// members were unknown and what TryParse writes was read only. Without the framework's assemblies
// no namespace System holds the type, and its members stay unknown, their arguments read: taken
// as possible writes, String.Format's arguments hid every "ReadOnly variable expected" of the
// fields it formats.
bool Phase2::LookUpTypeKeyword(std::u16string_view word, NameLookUp& names) {
    const std::u16string_view type = FrameworkTypeOfKeyword(word);
    if (type.empty()) return false;
    const int32_t system = NamespaceModule::FindNamespace(u"system");
    if (system <= 0) return false;
    names.Locate(type);
    ScopeEntry entry;
    entry.ScopeType = 11;
    entry.Number = system;
    return LookUpInModuleScope(type, entry, true, false);
}

// "row("Name").ToString" with the row's item an Object: VB binds a member that Object declares
// early, under Option Strict On as well. Taken as late-bound, each such call was a call of every
// ToString the framework's classes and the project's declare (two hundred and more).
bool Phase2::LookUpObjectMember(std::u16string_view word, const ScopeEntry& context, bool dotted,
                                bool followedByMember, NameLookUp& names) {
    if (!dotted || VBVersion <= 7 || context.ScopeType != ScopeEntry::kGenericObject) return false;
    // Kept once found: a walk made before the namespaces were built asks again.
    if (objectModule_ <= 0) {
        const int32_t system = NamespaceModule::FindNamespace(u"system");
        int32_t ref = 0, type = 0;
        if (system > 0 && names.Locate(u"object") &&
            names.LookUp(kNamespaceMember, system, ref, type, kLogModule) && LogModules().IsValid(ref))
            objectModule_ = ref;
        names.Locate(word);
        if (objectModule_ <= 0) return false;
    }
    const ScopeEntry entry{objectModule_, 17, true};
    return LookUpInModuleScope(word, entry, followedByMember, true);
}

bool Phase2::ProjectLacksLibrary() {
    if (lacksLibraryProj_ == ProjNr && ProjNr != 0) return lacksLibrary_;
    lacksLibraryProj_ = ProjNr;
    lacksLibrary_ = false;
    for (const FileRecord& file : Files()) {
        if (!file.Missing ||
            (file.Kind != FileKind::LibraryReferenced && file.Kind != FileKind::LibraryControls))
            continue;
        if (file.ProjNr == ProjNr ||
            std::find(file.ProjNrs.begin(), file.ProjNrs.end(), ProjNr) != file.ProjNrs.end()) {
            lacksLibrary_ = true;
            break;
        }
    }
    return lacksLibrary_;
}

bool Phase2::LookUpWord(std::u16string_view word) {
    awsType = WordMeaning::kNone;
    if (word.empty()) return false;
    const bool dotted = word[0] == u'.' || word[0] == u'!';
    const bool followed = LineTextIsPostDotted();
    NameLookUp& names = Names();
    if (!locatedWord_.empty() && word.data() == locatedWord_.data() && word.size() == locatedWord_.size())
        names.MakeCurrent(locatedName_);
    else
        names.Locate(word);
    locatedWord_ = {};
    const ScopeEntry top = InnermostContext();
    int32_t generic = 0;
    bool found = SearchScopes(word, followed, dotted, generic, names);
    if (!found && followed && !dotted && VBVersion > 7) found = LookUpTypeKeyword(word, names);
    if (!found && generic > 0) found = LookUpObjectMember(word, top, dotted, followed, names);
    // A member of a generic context that no scope answers may be any member of that name.
    const bool lateBound = !found && generic > 0 && LookUpLateBoundMembers(word, top, dotted, followed, true);
    if (!followed) ParseContextCount = 0;
    // A member of an object declared As Object, As Variant or As Control that no class of the
    // project declares is bound at run time to a member nothing says more of: it may write the
    // variables it is given, and what it returns may be any object.
    const bool runTimeMember = !found && !lateBound && generic > 0;
    if (found)
        RecordWordReferences(followed);
    else if (followed && runTimeMember)
        PushParseTypeContext(0, ScopeEntry::kGenericObject);
    else if (followed && (!lateBound || ParseContextCount == 0))
        AddScope(0, 7, true);
    else if (runTimeMember)
        BeginBuiltinCall(-ArgumentState::kUnknownMemberCall, false);
    Flags.LastWordFollowedByMember = followed;
    // The last word of a With statement's object gives the block its With scopes.
    if (Flags.IsWithStatement && !followed && SavedCount == 0 &&
        TextView::Trim(VBParseShared::SkipLeadingParentheses(LTrim(LineText))).empty()) {
        Flags.IsWithStatement = false;
        OpenWithScopes();
    }
    return found || lateBound;
}

// Inlined: every word that reaches a procedure's scope asks it, and the call cost more than the
// comparisons.
[[gnu::always_inline]] inline const Phase2::LocalNameIndex& Phase2::CurrentLocalNames(const ProcRecord& proc,
                                                                                      int32_t procNr) const {
    const LocalNameIndex& current = localNames_;
    return current.Valid && current.ProcNr == procNr && current.FirstParamNr == proc.FirstParamNr &&
                   current.LastParamNr == proc.LastParamNr && current.FirstLocalNr == proc.FirstLocalNr &&
                   current.LastLocalNr == proc.LastLocalNr && current.Count == LocalIdents().Count()
               ? current
               : LocalNamesOf(proc, procNr);
}

bool Phase2::ReservedWordAnswersNothing(std::u16string_view word) {
    if (fileNames_ == nullptr || LineTextIsPostDotted()) return false;
    // Handlers of the keyword may have located other names.
    fileNames_->MakeCurrent(locatedName_);
    if (!NoScopeAnswers(word)) return false;
    // As the lookup ends when no scope answers: no member follows, no parse context is open and
    // no With statement waits for its object.
    awsType = WordMeaning::kNone;
    Flags.LastWordFollowedByMember = false;
    return true;
}

// The operator names no element: a constructor is reached after a dot (MyBase.New), and without
// brackets nothing else a program declares is called New. Every class's constructors bear the
// name, so with the framework read its lookup asked each base class of the statement's class in
// turn before it found nothing: seven scopes at every New of a form's designer code, nearly half
// of all the scopes asked in vain in a Windows Forms solution. Where the lookup could do more than
// find nothing (a member chain, a With statement's object, the member context of an object of
// unknown type) it is made as before.
bool Phase2::NewOperatorAnswersNothing() {
    if (VBVersion <= 7 || !Flags.AfterNew || NextChar() == u'(' || ParseContextCount > 0 ||
        Flags.IsWithStatement || LineTextIsPostDotted() ||
        (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType >= 20))
        return false;
    // As the lookup ends when no scope answers and no member follows.
    awsType = WordMeaning::kNone;
    Flags.LastWordFollowedByMember = false;
    return true;
}

const Phase2::ReservedWordScopes& Phase2::DrawReservedWordScopes() const {
    ReservedWordScopes& walk = reservedWordScopes_;
    Scopes.Mark(ScopeStack::kReservedWords);
    walk.Count = ScopeCount;
    walk.EndsAtAnsweringScope = false;
    walk.Checks.clear();
    for (int32_t i = ScopeCount; i >= 1; --i) {
        const ScopeEntry& at = Scopes[static_cast<size_t>(i)];
        // A word that is no member is not searched in With scopes.
        if (at.IsWith) continue;
        const int32_t type = at.ScopeType;
        switch (type) {
            case 3:
                walk.Checks.push_back(at.Number);
                break;
            case 4:  // named arguments: a word before ":="
                walk.Checks.push_back(ReservedWordScopes::kNamedArguments);
                break;
            case 8:   // a With block without an object, its members only
            case 12:  // the controls of a form by "!"
            case 18:  // extension methods, members only
                break;
            default:
                // The other scopes answer from the table alone, where the name has no entry; 7 and
                // the member contexts of 20 and above answer without it.
                if (type < 0 || type >= static_cast<int32_t>(std::size(kTableScopeOf)) ||
                    kTableScopeOf[type] < 0) {
                    walk.EndsAtAnsweringScope = true;
                    return walk;
                }
                break;
        }
    }
    return walk;
}

bool Phase2::NoScopeAnswers(std::u16string_view word) const {
    if (ParseContextCount > 0 || Flags.IsWithStatement || fileNames_ == nullptr ||
        !fileNames_->HasEntriesOnlyIn(modPhase2LookUp::kKeywordScope))
        return false;
    const ReservedWordScopes& drawn = reservedWordScopes_;
    const ReservedWordScopes& walk =
        drawn.Count == ScopeCount && Scopes.UnwrittenUpTo(ScopeStack::kReservedWords, drawn.Count)
            ? drawn
            : DrawReservedWordScopes();
    for (const int32_t check : walk.Checks) {
        if (check == ReservedWordScopes::kNamedArguments) {
            if (LTrim(LineText).starts_with(u':')) return false;
            continue;
        }
        // The word is a reserved one: a parameter or local of that name is one named like a
        // reserved word.
        const ProcTable& procs = Procs();
        if (!procs.IsValid(check)) continue;
        const ProcRecord& proc = procs[check];
        if ((proc.FirstParamNr > 0 || proc.FirstLocalNr > 0) &&
            CurrentLocalNames(proc, check).BearsReservedName)
            return false;
        if (EqualsNoCase(proc.Name, word)) return false;
    }
    return !walk.EndsAtAnsweringScope;
}

[[gnu::always_inline]] inline bool Phase2::LookUpInSearchedScope(const ScopeEntry& at,
                                                                 std::u16string_view word,
                                                                 bool followedByMember, bool dotted) {
    // The scopes of procedures and modules, nearly all of those asked, are asked without the
    // dispatch of LookUpInScope, which would only pass them on. The procedure's scope reads only
    // its number, which no answer overwrites.
    if (at.ScopeType == 3) return LookUpInProcScope(word, at.Number, followedByMember, dotted);
    const ScopeEntry entry = at;
    if (entry.ScopeType == 16 || entry.ScopeType == 17)
        return LookUpInModuleScope(word, entry, followedByMember, dotted);
    return LookUpInScope(word, entry, followedByMember, dotted);
}

// A scope that cannot answer is passed over, and answers as LookUpInScope does: not found, with no
// answer type.
template <class NamespaceMembers>
[[gnu::always_inline]] inline bool Phase2::SearchScope(const ScopeEntry& at, std::u16string_view word,
                                                       bool followedByMember, bool dotted,
                                                       const NameLookUp& names,
                                                       NamespaceMembers& namespaceMembers) {
    if (at.ScopeType == 11 && !dotted && !at.IsWith) {
        if (namespaceMembers.NoneAt(at.Number)) {
            awsType = WordMeaning::kNone;
            return false;
        }
        const ScopeEntry entry = at;
        if (LookUpInModuleScope(word, entry, followedByMember, dotted)) return true;
        namespaceMembers.Forget();
        return false;
    }
    if (!Searches(at, dotted) || !MayAnswer(names, word, at)) {
        awsType = WordMeaning::kNone;
        return false;
    }
    namespaceMembers.Forget();
    return LookUpInSearchedScope(at, word, followedByMember, dotted);
}

// The steps are drawn for the second word that meets the same scopes: a location set up for one
// resolution (a constant, an expression's type) searches its scopes once or twice. The scopes
// pushed since they were drawn (an argument list's, a With block's) are searched one by one.
[[gnu::always_inline]] inline bool Phase2::SearchStepsDrawn() {
    SearchSteps& walk = searchSteps_;
    if (walk.Count > ScopeCount || !Scopes.UnwrittenUpTo(ScopeStack::kSearch, walk.Count)) {
        Scopes.Mark(ScopeStack::kSearch);
        walk.Count = ScopeCount;
        walk.Drawn = false;
        return false;
    }
    if (!walk.Drawn) DrawSearchSteps();
    return true;
}

// The member chain's contexts are taken off the stack before they are searched: the context the
// answer pushes for the next member then replaces them instead of piling up under it. Each entry
// is searched as a copy, and a scope pushes only when it answers, so no entry that is still to be
// searched is overwritten.
bool Phase2::SearchScopes(std::u16string_view word, bool followedByMember, bool dotted, int32_t& generic,
                          const NameLookUp& names) {
    generic = 0;
    if (ParseContextCount > 0) {
        const int32_t count = ParseContextCount;
        ParseContextCount = 0;
        if (ParseContexts[static_cast<size_t>(count)].ScopeType >= 20) {
            generic = count;
            return false;
        }
        NamespaceMembersOfName namespaceMembers(names);
        for (int32_t i = count; i >= 1; --i) {
            const ScopeEntry& at = ParseContexts[static_cast<size_t>(i)];
            if (at.ScopeType == 11 && (dotted ? at.IsWith || at.IsParseContext : !at.IsWith)) {
                if (namespaceMembers.NoneAt(at.Number)) {
                    awsType = WordMeaning::kNone;
                    continue;
                }
                const ScopeEntry entry = at;
                if (LookUpInModuleScope(word, entry, followedByMember, dotted)) return true;
                namespaceMembers.Forget();
                continue;
            }
            if (!Searches(at, dotted) || !MayAnswer(names, word, at)) {
                awsType = WordMeaning::kNone;
                continue;
            }
            namespaceMembers.Forget();
            if (LookUpInSearchedScope(at, word, followedByMember, dotted)) return true;
        }
        return false;
    }
    if (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType >= 20) generic = ScopeCount;
    // A few scopes (those of classic code) are searched one by one, as no run among them would
    // save more than the steps cost; so are a dotted word's.
    if (ScopeCount >= SearchSteps::kFewestScopes && !dotted && SearchStepsDrawn())
        return SearchScopeSteps(word, followedByMember, names);
    NamespaceMembersOfName namespaceMembers(names);
    for (int32_t i = ScopeCount; i >= 1; --i)
        if (SearchScope(Scopes[static_cast<size_t>(i)], word, followedByMember, dotted, names,
                        namespaceMembers))
            return true;
    return false;
}

[[gnu::noinline]] bool Phase2::SearchScopeSteps(std::u16string_view word, bool followedByMember,
                                                const NameLookUp& names) {
    NamespaceMembersOfName namespaceMembers(names);
    const SearchSteps& walk = searchSteps_;
    for (int32_t i = ScopeCount; i > walk.Count; --i)
        if (SearchScope(Scopes[static_cast<size_t>(i)], word, followedByMember, false, names,
                        namespaceMembers))
            return true;
    for (const SearchSteps::Step& step : walk.Steps) {
        // A run passed over answers as each of its scopes would: the name made current is the
        // same for all of them, as none is asked.
        if (step.Table != SearchSteps::kAsked) {
            int32_t first = 0, last = 0;
            if (step.Table == SearchSteps::kNotSearched ||
                (step.Table <= kDazavazOwn ? !names.HasEntries(step.Table)
                                           : !names.EntryLocations(step.Table, first, last) ||
                                                 last < step.Low || first > step.High)) {
                awsType = WordMeaning::kNone;
                continue;
            }
        }
        for (int32_t i = step.From; i >= step.To; --i)
            if (SearchScope(Scopes[static_cast<size_t>(i)], word, followedByMember, false, names,
                            namespaceMembers))
                return true;
    }
    return false;
}

void Phase2::DrawSearchSteps() {
    SearchSteps& walk = searchSteps_;
    walk.Drawn = true;
    walk.Steps.clear();
    for (int32_t i = walk.Count; i >= 1; --i) {
        const ScopeEntry& at = Scopes[static_cast<size_t>(i)];
        const int32_t type = at.ScopeType;
        // The part of the table that MayAnswer reads for the scope (the namespace members for a
        // namespace, as NamespaceMembersOfName reads them).
        int8_t table = SearchSteps::kAsked;
        if (at.IsWith)
            table = SearchSteps::kNotSearched;
        else if (type >= 0 && type < static_cast<int32_t>(std::size(kTableScopeOf)))
            table = kTableScopeOf[type];
        SearchSteps::Step* run = walk.Steps.empty() ? nullptr : &walk.Steps.back();
        if (table != SearchSteps::kAsked && run != nullptr && run->Table != SearchSteps::kAsked &&
            (table == run->Table || table == SearchSteps::kNotSearched ||
             run->Table == SearchSteps::kNotSearched)) {
            run->To = i;
            if (table == SearchSteps::kNotSearched) continue;
            if (run->Table == SearchSteps::kNotSearched) {
                run->Table = table;
                run->Low = run->High = at.Number;
            } else {
                run->Low = std::min(run->Low, at.Number);
                run->High = std::max(run->High, at.Number);
            }
            continue;
        }
        walk.Steps.push_back({i, i, at.Number, at.Number, table});
    }
}

int32_t Phase2::GetRequiredResultTypes() const {
    if (Flags.InInheritsClause) return 2690;
    if (Flags.TypeNameExpected) return 2706;
    if (Flags.InEventOrHandles) return -2;
    if (Flags.InAddOrRemoveHandler) return -1;
    if (Flags.InImplementsOfProc) return 2691;
    if (Flags.InImplementsOfEvent) return 3714;
    if (Flags.InImplementsClause) return 2690;
    return -1025;
}

bool Phase2::IsNetTypeDeclarationLine() const {
    return VBVersion > 7 && IsDeclarationLine && ContextKind == 2;
}

// ---------------------------------------------------------------------------------------------
// One scope

bool Phase2::LookUpInScope(std::u16string_view word, const ScopeEntry& entry, bool followedByMember,
                           bool dotted) {
    awsType = WordMeaning::kNone;
    if (!Searches(entry, dotted)) return false;
    const bool f = followedByMember;
    // Only the scopes that read the table here ask for it: the module and project scopes, most of
    // those searched, ask for it themselves, and outside the walk of a file's lines each asking goes
    // to the services.
    int32_t ref = 0, type = 0;
    switch (entry.ScopeType) {
        case 0:
        case 1:
            return LookUpInDazavazScope(entry, f);
        case 3:
            return LookUpInProcScope(word, entry.Number, f, dotted);
        case 4: {
            if (!StartsWith(LTrim(LineText), u':') || !LTrim(LineText).starts_with(u":=")) return false;
            if (!Procs().IsValid(entry.Number)) return false;
            const int32_t param = ProcInfo(entry.Number).FindParameter(word);
            if (param <= 0) return false;
            awsType = WordMeaning::kNamedArgument;
            awsIdent = param;
            return true;
        }
        case 6: {
            if (Flags.TypeNameExpected) return false;
            if (!Names().LookUp(kStructMember, entry.Number, ref, type, kStructEntry)) return false;
            awsType = WordMeaning::kStructEntry;
            awsStruct = entry.Number;
            awsStructEntry = static_cast<int16_t>(ref);
            if (Structs().IsValid(entry.Number) && Structs()[entry.Number].Kind == StructKind::Type)
                SetWordTypeContext(f, 4, Structs()[entry.Number].EntryBase + ref, 0, entry.Number);
            return true;
        }
        case 7:
        case 8:
            if (entry.ScopeType == 8 && !dotted) return false;
            awsType = WordMeaning::kNone;
            // A member of an object whose declared type is not known is called: what it does
            // with a variable it is given is not known either. What it returns may be any object
            // of classic code, an object of the project's classes too ("col.Item(1).Active"); the
            // library types of VB.NET code say what their members return.
            if (f && entry.Number == ScopeEntry::kUndefinedType && VBVersion <= 7)
                PushParseTypeContext(0, ScopeEntry::kGenericObject);
            else if (f)
                AddScope(0, 7, true);
            else if (entry.Number == ScopeEntry::kUndefinedType)
                BeginBuiltinCall(-ArgumentState::kUnknownMemberCall, false);
            return true;
        case 9:
            if (!Names().LookUp(kModuleMember, entry.Number, ref, type, kEvent)) return false;
            awsType = WordMeaning::kNonVirtualProcedure;
            awsProc = ref;
            return true;
        case 10:
            if (!Names().LookUp(kControlMember, entry.Number, ref, type, kKeyword)) return false;
            awsType = WordMeaning::kControlKeyword;
            awsControl = entry.Number;
            awsKeyword = ref;
            if (ref == kParent) {
                const int32_t form = CtrlMod::GetLogModuleNr(entry.Number);
                SetWordTypeContext(f, 6, form);
                awsType = WordMeaning::kLogModule;
                awsLogModule = form;
                ModuleKeyword = kParent;
            }
            return true;
        case 11:
        case 16:
        case 17:
            return LookUpInModuleScope(word, entry, f, dotted);
        case 12:
            if (word.size() < 2 || word[0] != u'!' || !VBParse::IsIdentifierAfterFirst(word, VBVersion))
                return false;
            return ResolveBangMember(entry.Number, word, f);
        case 13:
            if (!Names().LookUp(kModuleMember, entry.Number, ref, type, kKeyword)) return false;
            ResolveModuleKeyword(entry, ref, f);
            return true;
        case 14:
        case 15: {
            if (dotted || Flags.TypeNameExpected) return false;
            const int32_t local = FindLambdaParameter(word, ProcNr, entry.Number);
            if (local == 0) return false;
            awsType = WordMeaning::kLocal;
            awsIdent = local;
            SetWordTypeContext(f, 2, local);
            return true;
        }
        case 18:
            return dotted && ResolveExtensionMethod(entry.Number, word, f);
        default:
            return false;
    }
}

// Inlined in LookUpInProcScope: every word of a procedure's code passes here, and the call and
// the second reading of the procedure's record cost more than most searches.
[[gnu::always_inline]] inline int32_t Phase2::FindLocalOf(std::u16string_view word, const ProcRecord& proc,
                                                          int32_t procNr) const {
    // Every word of a procedure's code passes here: while a file's lines are analysed only the
    // candidates whose names share the word's key are compared.
    if (fileNames_ != nullptr && (proc.FirstParamNr > 0 || proc.FirstLocalNr > 0)) {
        const LocalNameIndex& index = CurrentLocalNames(proc, procNr);
        // The word is nearly always the one the walk located last, whose hash the table kept.
        uint32_t hash = 0;
        if (!fileNames_->LocatedHash(word, hash)) hash = NameLookUp::HashName(word);
        if (!index.MayHold(hash)) return 0;
        const size_t key = index.Key(hash);
        for (int32_t i = index.Start[key]; i < index.Start[key + 1]; ++i) {
            const LocalNameIndex::Candidate& candidate = index.Candidates[static_cast<size_t>(i)];
            const int32_t n = candidate.Number;
            if (n > 0 ? LocalIdentMod::NamesParameter(*candidate.Record, procNr, word)
                      : LocalIdentMod::NamesVisibleLocal(*candidate.Record, procNr, word, LineNr))
                return std::abs(n);
        }
        return 0;
    }
    return LocalIdentMod::FindNamedLocal(proc, procNr, word, LineNr);
}

bool Phase2::LookUpInProcScope(std::u16string_view word, int32_t procNr, bool f, bool dotted) {
    awsType = WordMeaning::kNone;
    if (dotted || Flags.TypeNameExpected) return false;
    // The procedure's record is read once, for its locals and, for a word that is no local, for
    // its own name.
    const ProcTable& procs = Procs();
    if (!procs.IsValid(procNr)) return false;
    const ProcRecord& proc = procs[procNr];
    if (const int32_t local = FindLocalOf(word, proc, procNr); local != 0) {
        awsType = WordMeaning::kLocal;
        awsIdent = local;
        SetWordTypeContext(f, 2, local);
        return true;
    }
    if (!EqualsNoCase(proc.Name, word)) return false;
    if (IsProcDeclarationLine) {
        awsType = WordMeaning::kNonVirtualProcedure;
        awsProc = procNr;
        return true;
    }
    if (proc.PropertyKind == PropertyKind::Get && !IsInDeclarations()) {
        awsType = WordMeaning::kNonVirtualProcedure;
        awsProc = procNr;
        SetWordTypeContext(f, 5, procNr);
        return true;
    }
    return false;
}

// Classic VB binds a name followed by a member to what has members. A variable of a value type
// (Long, String...) has none, so "Npcs.Paralyze" beside a global "Npcs As Long" names the
// standard module Npcs; a class without a predeclared instance is no value, so "clsWidget.Make"
// calls the standard module's Function clsWidget, which returns the object.
bool Phase2::IsMemberlessValue(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& ident = Idents()[identNr];
    return !ident.IsArray && IdentMod::GetObjectness(ident) == Objectness::Value;
}

int32_t Phase2::StandardModuleNamed(int32_t scope, int32_t location) {
    int32_t module = 0, type = 0;
    if (!Names().LookUp(scope, location, module, type, kLogModule) || !LogModules().IsValid(module) ||
        !modPhysModule::IsStandardModule(LogModules()[module].MainVBModule))
        return 0;
    return module;
}

void Phase2::PreferMemberOwner(int32_t scope, int32_t location, int32_t& ref, int32_t& type) {
    int32_t other = 0, otherType = 0;
    if (type == kIdent) {
        if (!IsMemberlessValue(ref)) return;
        other = StandardModuleNamed(scope, location);
        if (other == 0) return;
        otherType = kLogModule;
    } else if (type == kLogModule && LogModules().IsValid(ref)) {
        if (!modLogModule::IsClassModule(ref)) return;
        if (!Names().LookUp(scope, location, other, otherType, kProcedure) || !Procs().IsValid(other)) return;
        const ProcRecord& proc = Procs()[other];
        if (!proc.IsFunction || !modPhysModule::IsStandardModule(proc.VBModuleNr)) return;
    } else {
        return;
    }
    ref = other;
    type = otherType;
}

int32_t Phase2::TypeOfArity(int32_t logModuleNr, int32_t lookUpType, int32_t locationNr, bool imported) {
    // VB.NET tells same-named types apart by their type parameters' count: KeyValuePair(Of K, V)
    // is the structure of two, beside a class KeyValuePair of none in the same namespace. The
    // type found first answers where it has the count the text writes after the word, or where
    // no other type of the name at the location or in another imported namespace has it.
    if (VBVersion <= 7 || !LogModules().IsValid(logModuleNr)) return logModuleNr;
    const int32_t wanted = VBParseShared::TypeListCount(TextView::LTrim(LineText));
    if (services_.TypeParameterCount(logModuleNr) == wanted) return logModuleNr;
    // Every answer is a logical module's: the look-up asks for that type alone.
    for (const LookUpResult& other : Names().LookUpAll(lookUpType, locationNr, kLogModule))
        if (other.RefNr != logModuleNr && LogModules().IsValid(other.RefNr) &&
            services_.TypeParameterCount(other.RefNr) == wanted)
            return other.RefNr;
    if (!imported) return logModuleNr;
    // A new project imports System.Collections beside System.Collections.Generic: IList(Of T)
    // is the second's, though the first, searched before it, holds an IList. The namespaces are
    // asked in the order of the search.
    NameAccess& access = services_.Access();
    for (int32_t i = ScopeCount; i >= 1; --i) {
        const ScopeEntry& at = Scopes[static_cast<size_t>(i)];
        if (at.ScopeType != 11 || at.IsWith || at.Number == locationNr || at.Number <= 0) continue;
        for (const LookUpResult& other : Names().LookUpAll(kNamespaceMember, at.Number, kLogModule))
            if (LogModules().IsValid(other.RefNr) && services_.TypeParameterCount(other.RefNr) == wanted &&
                access.IsModuleAccessible(other.RefNr, VBModuleNr, ProjNr))
                return other.RefNr;
    }
    return logModuleNr;
}

// The projects of a solution that share a root namespace (each project of a folder of examples
// is WindowsApplication1) each declare their own Form1 or Module1 in it, and the namespace holds
// each one's under the one name, in the order of the projects. A word takes its own project's;
// of another project's, one its project may use.

// Where a module of the analysed code lies: 0 for a library's (the framework's, which no project
// declares) or none, else 1 in the word's project and 2 in another.
int32_t Phase2::ModuleProjectPlace(int32_t logModuleNr) const {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    const int32_t main = LogModules()[logModuleNr].MainVBModule;
    if (!VBModules().IsValid(main) || VBModules()[main].IsLibrary) return 0;
    return FileModule::IsInDazavaz(VBModules()[main].File, ProjNr) ? 1 : 2;
}

// Of the types of the name at the namespace with as many type parameters as the one found, the
// word's project's own; else the one found where the place may use it, else the first other the
// place may use; 0 when none.
int32_t Phase2::NamespaceTypeOfProject(int32_t logModuleNr, int32_t locationNr) {
    NameAccess& access = services_.Access();
    const bool usable = access.IsModuleAccessible(logModuleNr, VBModuleNr, ProjNr);
    if (ModuleProjectPlace(logModuleNr) != 2) return usable ? logModuleNr : 0;
    const int32_t arity = VBVersion > 7 ? services_.TypeParameterCount(logModuleNr) : 0;
    int32_t other = 0;
    for (const LookUpResult& entry : Names().LookUpAll(kNamespaceMember, locationNr, kLogModule)) {
        if (entry.RefNr == logModuleNr || !LogModules().IsValid(entry.RefNr) ||
            (VBVersion > 7 && services_.TypeParameterCount(entry.RefNr) != arity))
            continue;
        if (ModuleProjectPlace(entry.RefNr) == 1 &&
            access.IsModuleAccessible(entry.RefNr, VBModuleNr, ProjNr))
            return entry.RefNr;
        if (other == 0 && access.IsModuleAccessible(entry.RefNr, VBModuleNr, ProjNr)) other = entry.RefNr;
    }
    return usable ? logModuleNr : other;
}

// The module that declares a member of a standard module that a namespace holds (a procedure, a
// variable, a record); 0 for anything else.
int32_t Phase2::NamespaceMemberOwner(int32_t ref, int32_t type) const {
    if (type == kProcedure || type == kEvent) return Procs().IsValid(ref) ? Procs()[ref].LogModuleNr : 0;
    int32_t module = 0;
    if (type == kIdent && Idents().IsValid(ref)) module = Idents()[ref].VBModuleNr;
    if (type == kStruct && Structs().IsValid(ref)) module = Structs()[ref].VBModuleNr;
    return VBModules().IsValid(module) ? VBModules()[module].LogModule : 0;
}

// A member of another project's module is of use where the module is Public, as every project
// sees it; a Friend module's member is its own project's.
bool Phase2::NamespaceMemberUsable(int32_t ref, int32_t type) const {
    const int32_t owner = NamespaceMemberOwner(ref, type);
    return ModuleProjectPlace(owner) != 2 || LogModules()[owner].Scope >= ScopeLevel::Public;
}

// Of the entries of the current name at the namespace of the types asked, the word's project's
// own member, else the one found where the place may use it, else the first other it may use;
// false, with ref and type as they were, when none.
bool Phase2::NamespaceMemberOfProject(int32_t namespaceNr, int32_t& ref, int32_t& type) {
    if (ModuleProjectPlace(NamespaceMemberOwner(ref, type)) != 2) return true;
    const bool usable = NamespaceMemberUsable(ref, type);
    const LookUpResult* other = nullptr;
    for (const LookUpResult& entry :
         Names().LookUpAll(kNamespaceMember, namespaceNr, GetRequiredResultTypes())) {
        if (entry.RefNr == ref || entry.DataRefType == kLogModule) continue;
        if (ModuleProjectPlace(NamespaceMemberOwner(entry.RefNr, entry.DataRefType)) == 1) {
            ref = entry.RefNr;
            type = entry.DataRefType;
            return true;
        }
        if (other == nullptr && NamespaceMemberUsable(entry.RefNr, entry.DataRefType)) other = &entry;
    }
    if (usable) return true;
    if (other == nullptr) return false;
    ref = other->RefNr;
    type = other->DataRefType;
    return true;
}

// Scope types 0 and 1: the names a project sees. These scopes hold only names accessible in the
// project, so no accessibility test follows.
bool Phase2::LookUpInDazavazScope(const ScopeEntry& entry, bool f) {
    int32_t ref = 0, type = 0;
    const bool outside = entry.ScopeType == 0;
    const int32_t scope = outside ? kVisibleFromOutside : kDazavazOwn;
    const int32_t location = outside ? ProjNr : entry.Number;
    // What every project sees is read after the project's own entries, and only by a project.
    if (outside && !Projs().IsValid(ProjNr)) return false;
    if (!Names().LookUp(scope, location, ref, type, GetRequiredResultTypes()) &&
        !(outside &&
          Names().LookUp(scope, modPhase2LookUp::kEveryProjectLocation, ref, type, GetRequiredResultTypes())))
        return false;
    if (f && VBVersion <= 7) PreferMemberOwner(scope, location, ref, type);
    ModuleKeyword = 0;
    switch (type) {
        case kKeyword:
            if (ref == kActiveForm || ref == kForms) {
                if (VBVersion > 7 || !f) return false;
                if (ref == kForms && !StartsWith(LTrim(LineText), u'(')) return false;
                AddScope(0, 21, true);
                awsType = WordMeaning::kNone;
                return true;
            }
            // TryCast came with VB 2005.
            if (((ref == kCType || ref == kDirectCast) && VBVersion >= 8) ||
                (ref == kTryCast && VBVersion >= 10))
                return ResolveCastTarget(f);
            return false;
        case kStructEntry:
            return SetStructEntryResult(ref);
        case kProcedure:
        case kEvent: {
            PropertyGetPartner = 0;
            int32_t proc = ref;
            if (!Procs().IsValid(proc)) return false;
            if (Procs()[proc].PropertyKind != PropertyKind::None) {
                int32_t getProc = 0;
                if (!ChoosePropertyAccessor(proc, PropertyGetPartner, getProc, f)) return false;
            } else if (Procs()[proc].CustomEventPart != CustomEventPart::None) {
                proc = ChooseCustomEventPart(proc);
                if (proc == 0) return false;
            }
            if (IsInDeclarations() && !Procs()[proc].IsDeclare) return false;
            awsType = entry.NonVirtual ? WordMeaning::kNonVirtualProcedure : WordMeaning::kProcedure;
            awsProc = proc;
            SetWordTypeContext(f, 5, proc);
            return true;
        }
        case kLogModule: {
            ref = TypeOfArity(ref, scope, location);
            awsType = WordMeaning::kLogModule;
            awsLogModule = ref;
            ForgetDefaultMemberClass();
            if (f) {
                const int32_t first = AddScope(ref, 17, true);
                for (int32_t i = first; i <= ParseContextCount; ++i)
                    ParseContexts[static_cast<size_t>(i)].NonVirtual = false;
            }
            return true;
        }
        case kIdent:
            awsType = WordMeaning::kIdent;
            awsIdent = ref;
            SetWordTypeContext(f, 1, ref);
            return true;
        case kStruct:
            if (IsNetTypeDeclarationLine()) return false;
            SetStructResult(ref, f);
            return true;
        case kDazavaz:
            awsType = WordMeaning::kProject;
            awsProj = static_cast<int16_t>(ref);
            if (f) AddScope(ref, 1, true);
            return true;
        case kNamespace:
            awsType = WordMeaning::kNamespace;
            awsLogModule = ref;
            if (f) AddScope(ref, 11, true);
            return true;
        default:
            return false;
    }
}

// Scope types 11 (namespace), 16 (Imports aliases) and 17 (logical module), of a word the scope
// searches (Searches). A scope that does not answer leaves no answer type, as LookUpInScope.
bool Phase2::LookUpInModuleScope(std::u16string_view word, const ScopeEntry& entry, bool f, bool dotted) {
    awsType = WordMeaning::kNone;
    if (entry.Number <= 0) return false;
    int32_t ref = 0, type = 0;
    bool hit = false;
    if (entry.ScopeType == 16)
        hit = Names().LookUp(kFileImports, entry.Number, ref, type, kImportsAlias);
    else
        hit = Names().LookUp(entry.ScopeType == 17 ? kModuleMember : kNamespaceMember, entry.Number, ref,
                             type, GetRequiredResultTypes());
    if (!hit) {
        if (entry.ScopeType == 17 && word.size() >= 2 && word[0] == u'!' &&
            VBParse::IsIdentifierAfterFirst(word, VBVersion))
            return ResolveBangMember(entry.Number, word, f);
        return false;
    }
    if (entry.ScopeType == 11 && type != kLogModule && !NamespaceMemberOfProject(entry.Number, ref, type))
        return false;
    const bool unqualified = !entry.IsWith && !entry.IsParseContext;
    if (type == kImportsAlias) ResolveImportAlias(ref, type);
    NameAccess& access = services_.Access();
    // A member after the dot of a word whose type is a generic class written with its type
    // arguments ("shelf.Latest.Name" with shelf a Shelf(Of Book)).
    const MemberTypeArguments* written =
        dotted && entry.IsParseContext && !entry.IsWith && entry.ScopeType == 17
            ? TypeArgumentsOf(entry.Number)
            : nullptr;
    switch (type) {
        case kProcedure:
        case kEvent:
            return AcceptProcedure(ref, unqualified, f, entry.NonVirtual, written);
        case kLogModule:
            if (entry.ScopeType != 16)
                ref = TypeOfArity(ref, entry.ScopeType == 17 ? kModuleMember : kNamespaceMember, entry.Number,
                                  entry.ScopeType == 11 && !dotted && !entry.IsWith && !entry.IsParseContext);
            if (entry.ScopeType == 11) {
                if ((ref = NamespaceTypeOfProject(ref, entry.Number)) == 0) return false;
            } else if (!access.IsModuleAccessible(ref, VBModuleNr, ProjNr)) {
                return false;
            }
            awsType = WordMeaning::kLogModule;
            awsLogModule = ref;
            ModuleKeyword = 0;
            ForgetDefaultMemberClass();
            if (f) AddScope(ref, 17, true);
            return true;
        case kIdent: {
            if (!Idents().IsValid(ref)) return false;
            const IdentRecord& ident = Idents()[ref];
            if (!access.IsAccessibleFrom(ident.VBModuleNr, VBModuleNr, static_cast<int32_t>(ident.Scope), 0,
                                         0))
                return false;
            // A module's own Long followed by a member leaves the name to the project's standard
            // module of that name, as it does outside the module.
            if (unqualified && f && VBVersion <= 7 && IsMemberlessValue(ref) &&
                StandardModuleNamed(kDazavazOwn, ProjNr) != 0)
                return false;
            awsType = WordMeaning::kIdent;
            awsIdent = ref;
            SetWordTypeContext(f, 1, ref, 0, 0, written);
            return true;
        }
        case kStruct: {
            if (!Structs().IsValid(ref)) return false;
            const StructRecord& record = Structs()[ref];
            if (!access.IsAccessibleFrom(record.VBModuleNr, VBModuleNr, static_cast<int32_t>(record.Scope),
                                         record.FileNr, FileNr))
                return false;
            if (IsNetTypeDeclarationLine()) return false;
            SetStructResult(ref, f);
            return true;
        }
        case kStructEntry:
            return SetStructEntryResult(ref);
        case kControl:
            awsType = WordMeaning::kControl;
            awsControl = ref;
            SetWordTypeContext(f, 9, ref);
            return true;
        case kKeyword: {
            ResolveModuleKeyword(entry, ref, f);
            bool found = false;
            ResolveSelfKeyword(ref, f, found);
            return true;
        }
        case kDazavaz:
            awsType = WordMeaning::kProject;
            awsProj = static_cast<int16_t>(ref);
            return true;
        case kNamespace:
            awsType = WordMeaning::kNamespace;
            awsLogModule = ref;
            if (f) AddScope(ref, 11, true);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Locals

const Phase2::LocalNameIndex& Phase2::LocalNamesOf(const ProcRecord& proc, int32_t procNr) const {
    LocalNameIndex& index = localNames_;
    const IdentTable& locals = LocalIdents();
    if (index.Valid && index.ProcNr == procNr && index.FirstParamNr == proc.FirstParamNr &&
        index.LastParamNr == proc.LastParamNr && index.FirstLocalNr == proc.FirstLocalNr &&
        index.LastLocalNr == proc.LastLocalNr && index.Count == locals.Count())
        return index;
    index.ProcNr = procNr;
    index.FirstParamNr = proc.FirstParamNr;
    index.LastParamNr = proc.LastParamNr;
    index.FirstLocalNr = proc.FirstLocalNr;
    index.LastLocalNr = proc.LastLocalNr;
    index.Count = locals.Count();
    std::vector<LocalNameIndex::Candidate>& candidates = index.Candidates;
    candidates.clear();
    // The candidates in the order of the search without the index: parameters ascending, then
    // locals descending.
    if (proc.FirstParamNr > 0)
        for (int32_t n = proc.FirstParamNr; n <= proc.LastParamNr && locals.IsValid(n); ++n)
            candidates.push_back({&locals[n], n});
    if (proc.FirstLocalNr > 0)
        for (int32_t n = std::min(proc.LastLocalNr, locals.Count()); n >= proc.FirstLocalNr; --n)
            candidates.push_back({&locals[n], -n});
    index.Bits = LocalNameIndex::kMinBits;
    while ((size_t{1} << index.Bits) < 2 * candidates.size()) ++index.Bits;
    const size_t buckets = index.Buckets();
    index.Start.assign(buckets + 1, 0);
    std::vector<uint32_t>& keys = index.KeysRoom;
    keys.resize(candidates.size());
    index.Shapes = 0;
    // Only classic code skips reserved words: VB.NET's names are not compared with them.
    const bool classic = VBVersion <= 7;
    index.BearsReservedName = !classic;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::u16string& name = candidates[i].Record->Name;
        index.BearsReservedName = index.BearsReservedName || (classic && IsReservedName(name));
        const uint32_t hash = NameLookUp::HashName(name);
        index.Shapes |= uint64_t{1} << LocalNameIndex::ShapeBit(hash);
        keys[i] = static_cast<uint32_t>(index.Key(hash));
        ++index.Start[keys[i] + 1];
    }
    for (size_t b = 1; b <= buckets; ++b) index.Start[b] += index.Start[b - 1];
    std::vector<LocalNameIndex::Candidate>& sorted = index.SortedRoom;
    sorted.resize(candidates.size());
    std::vector<int32_t>& next = index.NextRoom;
    next.assign(index.Start.begin(), index.Start.end() - 1);
    for (size_t i = 0; i < candidates.size(); ++i)
        sorted[static_cast<size_t>(next[keys[i]]++)] = candidates[i];
    candidates.swap(sorted);
    index.Valid = true;
    return index;
}

int32_t Phase2::FindLocalInProc(std::u16string_view word, int32_t procNr) const {
    const ProcTable& procs = Procs();
    if (!procs.IsValid(procNr)) return 0;
    return FindLocalOf(word, procs[procNr], procNr);
}

int32_t Phase2::FindLambdaParameter(std::u16string_view word, int32_t procNr, int32_t lineNr) const {
    if (!Procs().IsValid(procNr)) return 0;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.FirstLocalNr <= 0) return 0;
    const IdentTable& locals = LocalIdents();
    for (int32_t n = std::min(proc.LastLocalNr, locals.Count()); n >= proc.FirstLocalNr; --n) {
        const IdentRecord& local = locals[n];
        if (local.ProcNr == procNr && local.LineNr == lineNr && EqualsNoCase(local.Name, word)) return n;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Answers

void Phase2::ResolveImportAlias(int32_t& refNr, int32_t& resultType) const {
    const auto& imports = Files()[FileNr].Imports;
    if (refNr < 1 || refNr > static_cast<int32_t>(imports.size())) return;
    const ImportEntry& entry = imports[static_cast<size_t>(refNr - 1)];
    switch (entry.Kind) {
        case ImportKind::LogModule:
            resultType = kLogModule;
            break;
        case ImportKind::Struct:
            resultType = kStruct;
            break;
        case ImportKind::Proj:
            resultType = kDazavaz;
            break;
        case ImportKind::Namespace:
            resultType = kNamespace;
            break;
        default:
            return;
    }
    refNr = entry.TargetNr;
}

void Phase2::ResolveSelfKeyword(int32_t keywordNr, bool followedByMember, bool& found) {
    found = false;
    if (keywordNr != kMe && keywordNr != kMyClass && keywordNr != kMyBase) return;
    if (!VBModules().IsValid(VBModuleNr)) return;
    int32_t module = VBModules()[VBModuleNr].LogModule;
    if (keywordNr == kMyBase) module = LogModules().IsValid(module) ? LogModules()[module].BaseModule : 0;
    if (module == 0) return;
    found = true;
    // The instance is used whatever follows, and a Shared procedure cannot name it.
    if (Procs().IsValid(ProcNr)) Procs()[ProcNr].NamesOwnInstance = true;
    awsType = WordMeaning::kLogModule;
    awsLogModule = module;
    ModuleKeyword = keywordNr;
    if (!followedByMember) return;
    const int32_t first = AddScope(module, 17, true);
    for (int32_t i = first; i <= ParseContextCount; ++i)
        ParseContexts[static_cast<size_t>(i)].NonVirtual = keywordNr != kMe;
}

void Phase2::ResolveModuleKeyword(const ScopeEntry& entry, int32_t keywordNr, bool followedByMember) {
    awsType = WordMeaning::kModuleKeyword;
    awsLogModule = entry.Number;
    awsKeyword = keywordNr;
    if (!followedByMember) return;
    if (keywordNr == kControls && StartsWith(LTrim(LineText), u'(')) keywordNr = kActiveControl;
    switch (keywordNr) {
        case kControls:
            AddScope(entry.Number, 12, true);
            break;
        case kActiveControl:
            AddScope(entry.Number, 23, true);
            break;
        case kParent: {
            const int32_t form = modLogModule::GetContainingForm(entry.Number);
            if (form > 0) {
                AddScope(form, 17, true);
                awsLogModule = form;
                awsType = WordMeaning::kLogModule;
                ModuleKeyword = kParent;
            } else if (form < 0) {
                AddScope(0, 21, true);
            }
            break;
        }
        case kUserControl:
            // The UserControl class of the control library comes with the library look-ups of
            // the code views; the module's own built-in members are searched meanwhile.
            AddScope(entry.Number, 13, true);
            break;
        default:
            break;
    }
}

bool Phase2::ResolveBangMember(int32_t logModuleNr, std::u16string_view word, bool followedByMember) {
    if (!LogModules().IsValid(logModuleNr)) return false;
    if (IsFormLike(logModuleNr)) {
        std::u16string_view name = word.substr(1);
        if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
            name = name.substr(1, name.size() - 2);
        const int32_t ctrl = CtrlMod::FindCtrl(LogModules()[logModuleNr].MainVBModule, name);
        if (ctrl <= 0) return false;
        awsType = WordMeaning::kControl;
        awsControl = ctrl;
        SetWordTypeContext(followedByMember, 9, ctrl);
        return true;
    }
    const int32_t proc = LogModules()[logModuleNr].DefaultMemberProc;
    if (proc <= 0) return false;
    awsType = WordMeaning::kBangDefaultMember;
    awsProc = proc;
    SetWordTypeContext(followedByMember, 5, proc);
    return true;
}

bool Phase2::ResolveExtensionMethod(int32_t logModuleNr, std::u16string_view word, bool followedByMember) {
    // A negative number: the extension methods of an intrinsic type, found by its name.
    if (logModuleNr == 0 || (logModuleNr > 0 && (!LogModules().IsValid(logModuleNr) ||
                                                 !LogModules()[logModuleNr].HasExtensionMethods)))
        return false;
    const std::u16string name = TextView::Lower(word.substr(1));
    // The receiver's type arguments give the method's type parameters (customers.First() a Customer
    // of a List(Of Customer)).
    const MemberTypeArguments* const receiverArguments = TypeArgumentsOf(logModuleNr);
    for (const ProcInfo& candidate :
         ExtensionMethodsFor(logModuleNr, name, CountCallArguments(followedByMember, false))) {
        int32_t proc = candidate.Nr();
        if (AcceptProcedure(proc, false, followedByMember, true, receiverArguments)) {
            awsType = WordMeaning::kExtensionMethod;
            awsLogModule = std::max(logModuleNr, 0);
            return true;
        }
    }
    return false;
}

void Phase2::SetStructResult(int32_t structNr, bool followedByMember) {
    awsType = WordMeaning::kStruct;
    awsStruct = structNr;
    if (followedByMember) {
        AddScope(structNr, 6, true);
    } else if (TypeBlockStructNr == -1) {
        AddScope(structNr, 6, false);
        TypeBlockStructNr = structNr;
    }
}

bool Phase2::SetStructEntryResult(int32_t ref) {
    int32_t structNr = 0, entryNr = 0;
    if (!StructMod::DecodeEntryNr(ref, structNr, entryNr)) return false;
    awsType = WordMeaning::kStructEntry;
    awsStruct = structNr;
    awsStructEntry = static_cast<int16_t>(entryNr);
    return true;
}

bool Phase2::AcceptProcedure(int32_t& procNr, bool unqualified, bool followedByMember, bool nonVirtual,
                             const MemberTypeArguments* typeArguments) {
    PropertyGetPartner = 0;
    if (!Procs().IsValid(procNr)) return false;
    const bool classic = VBVersion <= 7;
    if (classic && IsInDeclarations() && !Procs()[procNr].IsDeclare) return false;
    const bool netImplements = !classic && Flags.InImplementsClause;
    if (!netImplements) {
        // The name compares without regard to case: it needs no lowered copy.
        if (IsOwnReturnValue(Procs()[procNr].Name, followedByMember)) {
            procNr = ProcNr;
            nonVirtual = true;
        } else if (Procs()[procNr].PropertyKind != PropertyKind::None) {
            int32_t getProc = 0;
            if (!ChoosePropertyAccessor(procNr, PropertyGetPartner, getProc, followedByMember)) return false;
        } else if (Procs()[procNr].CustomEventPart != CustomEventPart::None) {
            procNr = ChooseCustomEventPart(procNr);
            if (procNr <= 0) return false;
        }
    } else if (!(Flags.InImplementsOfEvent && Procs()[procNr].IsEvent)) {
        procNr = ProcModule::FindEqualSignature(ProcNr, Procs()[procNr].LogModuleNr,
                                                TextView::Lower(Procs()[procNr].Name));
        if (procNr <= 0) return false;
    }
    (void)unqualified;  // the accessibility rules decide protected access by the modules alone
    const ProcRecord& proc = Procs()[procNr];
    if (!services_.Access().IsAccessibleFrom(proc.VBModuleNr, VBModuleNr, static_cast<int32_t>(proc.Scope), 0,
                                             0) &&
        !proc.IsOverloaded)
        return false;
    awsType = nonVirtual ? WordMeaning::kNonVirtualProcedure : WordMeaning::kProcedure;
    awsProc = procNr;
    SetWordTypeContext(followedByMember, 5, procNr, 0, 0, typeArguments);
    return true;
}

// The accessors the walk's scope of kept answers has found: while it lives no procedure changes
// from one file to the next, and the files ask most properties of a module, so that one walk of
// the module finds those of all its properties at once.
struct Phase2::WalkPropertyAccessors {
    uint64_t serial = 0;
    const ProcTable* table = nullptr;
    int32_t procCount = -1;
    ProcModule::PropertyAccessorMemo accessors;
};

ProcModule::PropertyAccessorMemo* Phase2::WalkPropertyAccessorMemo() {
    const uint64_t serial = Overloads::KeptAnswersSerial();
    if (serial == 0) return nullptr;
    const ProcTable& procs = Procs();
    WalkPropertyAccessors& kept = AnalysisContext::Current().Part<WalkPropertyAccessors>();
    if (kept.serial != serial || kept.table != &procs || kept.procCount != procs.Count()) {
        kept.accessors = ProcModule::PropertyAccessorMemo{};
        kept.serial = serial;
        kept.table = &procs;
        kept.procCount = procs.Count();
    }
    return &kept.accessors;
}

std::array<int32_t, 3> Phase2::PropertyAccessorsOf(int32_t procNr) {
    if (ProcModule::PropertyAccessorMemo* kept = WalkPropertyAccessorMemo()) return kept->Of(procNr);
    const ProcTable& procs = Procs();
    PropertyAccessorMemo& memo = propertyAccessors_;
    if (memo.table != &procs || memo.procCount != procs.Count()) {
        memo.accessors.clear();
        memo.table = &procs;
        memo.procCount = procs.Count();
    }
    const auto [at, added] = memo.accessors.try_emplace(procNr);
    if (added) at->second = ProcModule::GetPropertyAccessors(procNr);
    return at->second;
}

bool Phase2::ChoosePropertyAccessor(int32_t& procNr, int32_t& partner, int32_t& getProc,
                                    bool followedByMember) {
    partner = 0;
    const PropertyKind kind = Procs()[procNr].PropertyKind;
    if (kind == PropertyKind::None) return true;
    if (kind == PropertyKind::NetProperty) {
        getProc = procNr;
        return true;
    }
    const auto accessors = PropertyAccessorsOf(procNr);
    const int32_t get = accessors[0], set = accessors[1], let = accessors[2];
    getProc = get;
    // The access kind looks past the property's own argument list: b.Item(1, Flags:=n) = "x"
    // writes Item as b.Name = "x" writes Name.
    const int32_t access = GetAccessKind(followedByMember, false);
    int32_t chosen = 0;
    auto first = [](int32_t a, int32_t b, int32_t c) { return a > 0 ? a : b > 0 ? b : c; };
    if (access == kRead)
        chosen = get;
    else if (VBVersion > 7)
        chosen = first(set, let, get);
    else if (Flags.IsSetStatement || access == kClear)
        chosen = first(set, let, get);
    else
        chosen = first(let, set, get);
    if (chosen <= 0) return false;
    if (access == kWriteRead || access == kReadWrite) partner = get;
    procNr = chosen;
    return true;
}

bool Phase2::ResolveCastTarget(bool f) {
    const std::u16string typeText = Types::GetSecondArgument(LineText);
    if (typeText.empty()) return false;
    int32_t typeRefType = 0;
    const int32_t number = CastTypes().ResolveTypename(typeText, ContextKind, ContextNr, typeRefType, true);
    if (number <= 0) return false;
    awsType = WordMeaning::kNone;
    if (typeRefType == 1) {
        // The cast's own parenthesis is no call of the class's default member, in a With
        // statement too.
        SetWordTypeContext(f && !Flags.IsWithStatement, 6, number, 1);
        awsType = WordMeaning::kCastType;
        awsLogModule = number;
    } else if (f && !Flags.IsWithStatement) {
        PushParseTypeContext(typeRefType, number);
    }
    return true;
}

int32_t Phase2::ChooseCustomEventPart(int32_t procNr) const {
    const auto parts = ProcModule::GetCustomEventParts(procNr);
    if (Flags.InAddHandler) return parts[1];
    if (Flags.InRemoveHandler) return parts[2];
    return parts[0];
}

bool Phase2::IsOwnReturnValue(std::u16string_view word, bool) {
    if (ContextKind != 3 || !Procs().IsValid(ProcNr) || IsInDeclarations()) return false;
    const ProcRecord& proc = Procs()[ProcNr];
    if (!proc.IsFunction && proc.PropertyKind != PropertyKind::Get) return false;
    if (!EqualsNoCase(proc.Name, word)) return false;
    return IsWrittenWord() && !StartsWith(LTrim(LineText), u'(');
}

// The word is the target of an assignment: it starts the statement's assignment and "=" or a
// compound assignment operator follows it.
bool Phase2::IsWrittenWord() const {
    if (!Flags.AssignmentStart) return false;
    const std::u16string_view rest = LTrim(LineText);
    if (rest.starts_with(u"=")) return !rest.starts_with(u"==");
    static constexpr std::u16string_view kCompound[] = {u"+=", u"-=", u"*=",  u"/=", u"\\=",
                                                        u"^=", u"&=", u"<<=", u">>="};
    for (const auto op : kCompound)
        if (rest.starts_with(op)) return true;
    return false;
}

}  // namespace codrovan
