// The declaration handlers of the VB.NET phase-1 reader: procedures, properties and their
// accessors, events and custom events, fields, constants, enums and locals; and the checks of
// single lines (Option statements, coding problems, #ExternalChecksum).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "phase1/ANALYSIS2.h"
#include "phase1/text/HardCodedPath.h"
#include "phase1/text/StatementRules.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/StructMod.h"
#include "tables/TypeNames.h"
#include "tables/Types.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/MD5.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
using namespace std::string_view_literals;
namespace {

// Source files named by #ExternalChecksum are read up to this size; a larger or special file is
// not compared.
constexpr int64_t kMaxChecksumSourceBytes = 64 * 1024 * 1024;

using TextView::Lower;
using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;
// The prefix is in lower case: compared unit by unit without a lowered copy.
bool StartsWithLower(std::u16string_view text, std::u16string_view prefix) {
    return CaseFold::StartsWithNoCase(text, prefix);
}

// The class of "New C From {...}" or "New C With {...}" ends before its initializer.
std::u16string_view TypeBeforeInitializer(std::u16string_view type, int vbVersion) {
    // The search runs on a lowered copy, but the cut is made in the original text, so the type
    // keeps its letter case. For "List(Of Integer) From {1, 2}" the keyword " from" is found at
    // position 17, at becomes 16, and the result is "List(Of Integer)".
    const std::u16string lower = Lower(type);
    size_t end = type.size();
    for (const std::u16string_view keyword : {u" from", u" with"}) {
        for (int32_t p = VBParseShared::InStrOutsideStrings(1, lower, keyword, vbVersion); p > 0;
             p = VBParseShared::InStrOutsideStrings(p + 1, lower, keyword, vbVersion)) {
            const size_t at = static_cast<size_t>(p - 1);
            // A keyword inside parentheses belongs to a constructor argument, not to this
            // initializer, so the search goes on behind it. The next test asks for a "{" after the
            // keyword for the same reason: a word that merely begins with From or With must not
            // cut the type.
            if (VBParse::IsInParentheses(lower, p)) continue;
            if (!LTrim(std::u16string_view(lower).substr(at + keyword.size())).starts_with(u"{")) continue;
            // Both keywords are searched from the start, and the earlier hit wins whichever of
            // them is tried first.
            end = std::min(end, at);
            break;
        }
    }
    return RTrim(type.substr(0, end));
}
// Links a modifier word to the letter that is collected in a record's modifier string.
// FindModifier compares exactly, so the words stand in lower case and callers must lower theirs.
// Only ParseProcedureLine looks at minVersion; the other tables hold 0 there.
struct ModifierWord {
    std::u16string_view word;
    char16_t letter;
    int32_t minVersion;
};

// A word that is missing here makes ParseProcedureLine give up the whole line, so a new procedure
// modifier has to be entered here before its declarations are recognized.
constexpr ModifierWord kProcedureModifiers[] = {
    {u"private", ModifierLetters::Private, 0},
    {u"public", ModifierLetters::Public, 0},
    {u"friend", ModifierLetters::Friend, 0},
    {u"default", ModifierLetters::Default, 0},
    {u"readonly", ModifierLetters::ReadOnly, 0},
    {u"writeonly", ModifierLetters::WriteOnly, 0},
    {u"protected", ModifierLetters::Protected, 0},
    {u"overloads", ModifierLetters::Overloads, 0},
    {u"overrides", ModifierLetters::Overrides, 0},
    {u"overridable", ModifierLetters::Overridable, 0},
    {u"notoverridable", ModifierLetters::NotOverridable, 0},
    {u"mustoverride", ModifierLetters::MustOverride, 0},
    {u"shadows", ModifierLetters::Shadows, 0},
    {u"shared", ModifierLetters::Shared, 0},
    {u"widening", u'>', 10},
    {u"narrowing", u'<', 10},
    {u"partial", u'\u00BD', 11},
    {u"iterator", u'@', 13},
    {u"async", u'Y', 13},
};

// Shared by plain and custom events. The word Custom is left out on purpose of both loops:
// ParseCustomEventLine handles it itself, while ParseEventLine stops at it and records nothing.
constexpr ModifierWord kEventModifiers[] = {
    {u"public", ModifierLetters::Public, 0},   {u"friend", ModifierLetters::Friend, 0},
    {u"private", ModifierLetters::Private, 0}, {u"protected", ModifierLetters::Protected, 0},
    {u"shadows", ModifierLetters::Shadows, 0}, {u"shared", ModifierLetters::Shared, 0},
};

// Dim, Static and WithEvents count as modifiers here, because any one of these words is enough to
// make the line a declaration in ParseVariableLine.
constexpr ModifierWord kVariableModifiers[] = {
    {u"public", ModifierLetters::Public, 0},         {u"private", ModifierLetters::Private, 0},
    {u"overrides", ModifierLetters::Overrides, 0},   {u"shadows", ModifierLetters::Shadows, 0},
    {u"readonly", ModifierLetters::ReadOnly, 0},     {u"friend", ModifierLetters::Friend, 0},
    {u"protected", ModifierLetters::Protected, 0},   {u"static", ModifierLetters::Static, 0},
    {u"withevents", ModifierLetters::WithEvents, 0}, {u"dim", ModifierLetters::Dim, 0},
    {u"shared", ModifierLetters::Shared, 0},
};

constexpr ModifierWord kConstModifiers[] = {
    {u"public", ModifierLetters::Public, 0},       {u"private", ModifierLetters::Private, 0},
    {u"shadows", ModifierLetters::Shadows, 0},     {u"friend", ModifierLetters::Friend, 0},
    {u"protected", ModifierLetters::Protected, 0},
};

// The array length is deduced from the table, so tables of different sizes share this search. The
// result points into a table with static storage and stays valid; nullptr means that the word is
// no modifier of that table.
template <size_t N>
const ModifierWord* FindModifier(const ModifierWord (&table)[N], std::u16string_view word) {
    for (const ModifierWord& m : table)
        if (m.word == word) return &m;
    return nullptr;
}

// Words that end a variable statement's modifiers without being a declarator.
bool IsVariableStopWord(std::u16string_view word) {
    static constexpr std::u16string_view kStop[] = {
        u"structure", u"declare",     u"enum",           u"class",        u"module",        u"const",
        u"sub",       u"function",    u"property",       u"interface",    u"delegate",      u"event",
        u"operator",  u"partial",     u"custom",         u"addhandler",   u"removehandler", u"raiseevent",
        u"get",       u"set",         u"default",        u"writeonly",    u"overloads",     u"widening",
        u"narrowing", u"overridable", u"notoverridable", u"mustoverride", u"mustinherit",   u"notinheritable",
        u"alias"};
    // An empty word means that the line ended after its modifiers. It counts as a stop, otherwise
    // ParseVariableLine would go on to look for a declarator in empty text.
    if (word.empty()) return true;
    for (std::u16string_view stop : kStop)
        if (word == stop) return true;
    return false;
}

// The accessor statement after attributes and scope: 1 Get, 3 Set, 0 none.
int32_t AccessorKindOf(std::u16string_view lowerText) {
    // The text must already be lowered, and attributes and scope words must be gone. Get has to
    // stand alone, while Set may carry a parameter list: "set(value as integer)" gives 3, but
    // "settings = 1" leaves "tings = 1" after the first three letters and gives 0.
    const std::u16string_view text = Trim(lowerText);
    if (text == u"get") return 1;
    if (text == u"set") return 3;
    if (text.size() > 3 && text.substr(0, 3) == u"set") {
        const std::u16string_view after = Trim(text.substr(3));
        if (after.size() >= 2 && after.front() == u'(' && after.back() == u')') return 3;
    }
    return 0;
}

// A file of at most the size cap that is a regular file (not a device, pipe or folder).
bool IsReadableRegularFile(const std::u16string& path, int64_t& size) {
    struct stat info {};
    // The kind of file is asked before anything is opened, since opening a pipe can block and
    // reading a device may not end. stat follows symbolic links, so the answer is about the
    // target.
    if (::stat(ToUtf8(path).c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return false;
    size = static_cast<int64_t>(info.st_size);
    return size <= kMaxChecksumSourceBytes;
}

// The MD5 digest of a file's bytes, read in blocks.
std::u16string StreamDigest(const std::u16string& path) {
    // The deleter closes the file on every return below. An empty string stands for "no digest" in
    // all failing cases: the file cannot be opened, is too large or cannot be read to its end.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ToUtf8(path).c_str(), "rb"), &std::fclose);
    if (!file) return {};
    MD5::Digest digest;
    char buffer[65536];
    int64_t total = 0;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got == 0) break;
        total += static_cast<int64_t>(got);
        // The size is counted again while reading, because the file may have grown since
        // IsReadableRegularFile looked at it.
        if (total > kMaxChecksumSourceBytes) return {};
        digest.Update(buffer, got);
    }
    // fread returns 0 at the end of the file and on an error alike. Without this test the digest
    // of a partly read file would be taken for that of the whole.
    if (std::ferror(file.get())) return {};
    return MD5::ToHex(digest.Finish());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Problems

void Phase1Net::AddProblem(int32_t kind, int32_t procNr, int32_t reference, ProblemRefType refType,
                           std::u16string_view text) {
    // File and line come from the reader's current position, so a problem has to be reported while
    // the reader is still on the line it concerns.
    services_.Problems().Add(kind, FileNr, procNr, LineNr, reference, refType, 0, text, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Procedures

bool Phase1Net::ParseProcedureLine(std::u16string_view line) {
    // Words are popped until a declaring keyword ends the header's modifiers, and the first word
    // that is neither ends the attempt. "Private x As Integer" collects the letter for Private,
    // stops at x and returns false with nothing recorded, so the line can still be read as
    // something else.
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    std::u16string letters;
    bool isFunction = false, isOperator = false;
    PropertyKind propertyKind = PropertyKind::None;
    // One buffer for every word of the header ("function", "overrides" and longer words would
    // take a new string each).
    std::u16string word;
    for (;;) {
        TextView::LowerInto(VBParse::PopFirstWord(rest), word);
        if (word == u"sub") break;
        if (word == u"function") {
            isFunction = true;
            break;
        }
        if (word == u"property") {
            propertyKind = PropertyKind::NetProperty;
            break;
        }
        if (word == u"operator" && VBVersion >= 10) {
            // An operator returns a value, so it is entered as a function as well; IsOperator on
            // the record keeps the two apart.
            isFunction = isOperator = true;
            break;
        }
        const ModifierWord* modifier = FindModifier(kProcedureModifiers, word);
        // A modifier that the language version does not have yet is treated like any unknown word,
        // since it may be an ordinary name there. The line is then no header but perhaps a
        // statement holding a lambda, which is why it is scanned before leaving; ScanLambdas does
        // nothing outside a procedure body.
        if (modifier == nullptr || VBVersion < modifier->minVersion) {
            if (VBVersion > 10) ScanLambdas(line);
            return false;
        }
        letters.push_back(modifier->letter);
    }
    // The name ends before "(", the keyword As or, for an auto-implemented property, "=".
    std::u16string_view after;
    const std::u16string_view name = ANALYSIS2::SplitProcedureName(
        rest, VBVersion, propertyKind == PropertyKind::NetProperty && VBVersion >= 12, after);
    // No header is accepted while a procedure body is open. The test stands before the attributes
    // are evaluated, so that a rejected line leaves no library behind.
    if (name.empty() || Context == kProcedureBody) return false;

    // What the attributes say; a DllImport library is entered only for a procedure that is added.
    bool isDllImport = false, isExtension = false, runBySystem = false;
    int32_t charSet = 0, dllFile = 0;
    std::u16string alias;
    if (!attributes.empty()) {
        std::vector<std::u16string_view> names, arguments;
        VBParseShared::SplitAttributes(attributes, names, arguments);
        std::u16string attribute;  // each name lowered into one buffer
        // names and arguments run in parallel: arguments[i] is the argument text of the attribute
        // names[i].
        for (size_t i = 0; i < names.size(); ++i) {
            TextView::LowerInto(Trim(names[i]), attribute);
            if (attribute == u"dllimport"sv || attribute == u"system.runtime.interopservices.dllimport"sv) {
                isDllImport = true;
                std::vector<std::u16string> argNames, argValues;
                if (SplitArguments(arguments[i], argNames, argValues) < 1) continue;
                std::u16string dllName;
                // A library name given by a constant instead of a literal leaves dllName empty. No
                // library is entered then, and dllFile stays 0, but the procedure is still marked
                // as a DllImport.
                if (VBParse::IsStringLiteral(argValues[0])) dllName = Text::Unquote(argValues[0]);
                // Argument 0 is the library name, so the named arguments are read from index 1.
                for (size_t a = 1; a < argValues.size(); ++a) {
                    const std::u16string argName = Lower(argNames[a]);
                    const std::u16string value = Lower(argValues[a]);
                    if (argName == u"entrypoint") {
                        alias = VBParse::IsStringLiteral(argValues[a]) ? Text::Unquote(argValues[a]) : u"";
                    } else if (argName == u"charset") {
                        // The value 3 set by ExactSpelling wins over CharSet in either order: when
                        // it comes first, this test skips the CharSet argument, and when it comes
                        // later, it overwrites the value.
                        if (charSet == 3) continue;
                        if (value == u"charset.ansi" || value == u"ansi") charSet = 0;
                        if (value == u"charset.unicode" || value == u"unicode") charSet = 1;
                        if (value == u"charset.auto" || value == u"auto") charSet = 2;
                    } else if (argName == u"exactspelling") {
                        if (value != u"false" && value != u"0") charSet = 3;
                    }
                }
                if (!dllName.empty())
                    dllFile = ANALYSIS2::AddDeclareLibrary(services_, dllName, DazavazNr, FileNr,
                                                           Procs().Count() + 1, LineNr);
                continue;
            }
            const std::u16string_view serializationPrefix = u"system.runtime.serialization.";
            // With the namespace removed, the short and the qualified spelling of the
            // serialization attributes match the same names below.
            if (attribute.starts_with(serializationPrefix)) attribute.erase(0, serializationPrefix.size());
            // Methods with these attributes are called by the runtime or by COM registration, so
            // there need not be a call in the source. The flag is passed on as Dead = 9 once the
            // record exists.
            if (attribute == u"onserializing"sv || attribute == u"onserialized"sv ||
                attribute == u"ondeserializing"sv || attribute == u"ondeserialized"sv ||
                attribute == u"comregisterfunction"sv || attribute == u"comunregisterfunction"sv ||
                attribute == u"comregisterfunctionattribute"sv ||
                attribute == u"comunregisterfunctionattribute"sv)
                runBySystem = true;
            else if (attribute == u"extension"sv ||
                     attribute == u"system.runtime.compilerservices.extension"sv)
                isExtension = true;
        }
    }

    // The DllImport library was entered above under Procs().Count() + 1, so no other procedure may
    // be added between that call and this one.
    const int32_t nr = AddProcedureRecord(after, name, ScopeLevel::Public, isFunction, letters, propertyKind,
                                          false, false, isDllImport);
    ProcRecord& proc = Procs()[nr];
    proc.SetDllFileNr(dllFile);
    proc.SetAlias(alias);
    proc.SetCharSet(charSet);
    proc.IsOperator = isOperator;
    proc.IsExtensionMethod = isExtension;
    // line itself was never shortened, only the view rest, so the stored text still has its
    // attributes and modifiers.
    if (isDllImport) proc.SetDeclareText(std::u16string(line));
    if (runBySystem) proc.Dead = 9;
    return true;
}

// The common path for procedures, properties, events and custom events. It adds the record,
// reserves room for a property's Set value where needed, and makes the new record the current
// container. Callers fill in the remaining fields through the returned number.
int32_t Phase1Net::AddProcedureRecord(std::u16string_view rest, std::u16string_view name,
                                      ScopeLevel defaultScope, bool isFunction, std::u16string_view letters,
                                      PropertyKind propertyKind, bool isEvent, bool isDeclare,
                                      bool isDllImport) {
    const int32_t nr = ANALYSIS2::AddProcedure(rest, name, defaultScope, isFunction, TopModule(), letters,
                                               LineNr, isEvent, isDeclare, isDllImport);
    {
        ProcRecord& proc = Procs()[nr];
        proc.FileNr = FileNr;
        proc.PropertyKind = propertyKind;
    }
    // A property that can be set needs one more parameter than it declares, namely the value given
    // to Set. PropertyHasAccessors examines the last procedure record, so it can be asked only
    // after the property has been added.
    if (propertyKind == PropertyKind::NetProperty && PropertyHasAccessors() &&
        !ModifierLetters::Has(letters, ModifierLetters::ReadOnly)) {
        const int32_t slot = LocalIdentMod::NewLocalIdent();
        ProcRecord& proc = Procs()[nr];
        // If an index parameter has number 7 and the new slot is 8, the range becomes 7 to 8 with
        // a count of 2. Without index parameters both ends are 8 and the count is 1. The count is
        // taken from the range, so parameter numbers must be consecutive.
        if (proc.FirstParamNr == 0) proc.FirstParamNr = slot;
        proc.LastParamNr = slot;
        proc.ParamCount = proc.LastParamNr - proc.FirstParamNr + 1;
    }
    // From here on the following lines are read as the body of this record: locals and lambda
    // parameters go to Container, and further procedure headers are refused.
    Context = kProcedureBody;
    Container = nr;
    return nr;
}

// Tells a property with written accessors from one that consists of its header line. MustOverride
// properties and interface members have no bodies, so they are sorted out before the following
// line is considered.
bool Phase1Net::PropertyHasAccessors() {
    const int32_t last = Procs().Count();
    if (!Procs().IsValid(last)) return false;
    const ProcRecord& proc = Procs()[last];
    if (ModifierLetters::Has(proc.Modifiers, ModifierLetters::MustOverride)) return false;
    if (VBModules().IsValid(proc.VBModuleNr) && VBModules()[proc.VBModuleNr].Kind == ModuleKind::Interface)
        return false;
    // Older versions have no auto-implemented properties, so accessors must follow and there is no
    // need to look ahead.
    if (VBVersion < 12) return true;
    // The header alone does not show whether a property is auto-implemented; the next code line
    // does. If "Private x As Integer" follows, removing the scope word leaves "x as integer",
    // which is no accessor, and the result is false.
    const std::u16string next = Lower(PeekNextCodeLine());
    std::u16string_view text = next;
    VBParseShared::PopAttributes(text);
    if (VBVersion >= 10) ParseAccessorScope(text);
    return AccessorKindOf(text) != 0;
}

// Returns the scope as the number that ParseAccessorLine casts to ScopeLevel, or 0 if no scope
// word leads. text moves forward only when a scope was found: "Protected Friend Set" gives 4 and
// leaves Set, while "Get" gives 0 and stays untouched.
int32_t Phase1Net::ParseAccessorScope(std::u16string_view& text) const {
    std::u16string_view rest = text;
    const std::u16string word = Lower(VBParse::PopFirstWord(rest));
    int32_t scope = 0;
    if (word == u"private") {
        scope = 1;
    } else if (word == u"protected") {
        scope = 2;
        // Friend is tried on a second view, so that a lone Protected consumes nothing beyond its
        // own word.
        std::u16string_view afterFriend = rest;
        if (Lower(VBParse::PopFirstWord(afterFriend)) == u"friend") {
            scope = 4;
            rest = afterFriend;
        }
    } else if (word == u"friend") {
        scope = 3;
    } else if (word == u"public") {
        scope = 5;
    }
    if (scope != 0) text = rest;
    return scope;
}

bool Phase1Net::ParseAccessorLine(std::u16string_view line, int32_t) {
    // A property starts as one record of kind NetProperty. Its first accessor takes over that
    // record, and the second one gets a copy. Both work on the last procedure, so an accessor line
    // has to come before any other procedure is added.
    const int32_t last = Procs().Count();
    if (!Procs().IsValid(last) || Procs()[last].PropertyKind == PropertyKind::None) return false;
    std::u16string_view text = line;
    VBParseShared::PopAttributes(text);
    const int32_t scope = VBVersion >= 10 ? ParseAccessorScope(text) : 0;
    const std::u16string lowerText = Lower(Trim(text));
    const int32_t kind = AccessorKindOf(lowerText);
    if (kind == 0) return false;

    int32_t accessor = last;
    bool isCopy = false;
    if (Procs()[last].PropertyKind == PropertyKind::NetProperty) {
        // Without a scope word of its own, the accessor keeps the scope of the property.
        if (scope != 0) Procs()[last].Scope = static_cast<ScopeLevel>(scope);
    } else {
        // The copy carries over name, type, modifiers and the parameter range, so both accessors
        // refer to the same index parameters. Its code flow is dropped because it belongs to the
        // body of the first accessor.
        ProcRecord copy = Procs()[last];
        copy.CodeFlow.reset();
        // The second accessor's range is its own: an accessor left without its End is closed
        // where the next declaration begins.
        copy.LastLine = copy.LineCount = copy.EndPos = 0;
        accessor = Procs().Append(std::move(copy));
        isCopy = true;
        // The two records point at each other, so either accessor leads to its counterpart.
        Procs()[accessor].PartnerNr = last;
        Procs()[last].PartnerNr = accessor;
        if (VBModules().IsValid(Procs()[accessor].VBModuleNr))
            ++VBModules()[Procs()[accessor].VBModuleNr].ProcEntryCount;
        // The scope is derived again from the modifiers, since the first accessor may have
        // replaced the one in its record. For a Public property with "Private Get" and a plain
        // "Set", copying the Get's scope would make the Set private too.
        Procs()[accessor].Scope = scope != 0 ? static_cast<ScopeLevel>(scope)
                                             : Types::GetScope(Procs()[last].Modifiers, ScopeLevel::Public);
    }
    Context = kProcedureBody;
    Container = accessor;
    ProcRecord& a = Procs()[accessor];
    // Replacing NetProperty by the accessor's kind is what sends the next accessor of this
    // property into the copying branch above.
    a.PropertyKind = static_cast<PropertyKind>(kind);
    a.AccessorLine = LineNr;
    if (kind == 1 && isCopy) {
        // A Get written after the Set: the Set's value parameter is not the Get's.
        if (Procs()[last].LastParamNr > 0) {
            // With an index parameter in slot 7 and the value in slot 8, the Get keeps 7 to 7 and
            // a count of 1. If the value was the sole parameter, the count drops to 0 and the
            // whole range is cleared.
            --a.ParamCount;
            if (a.ParamCount > 0) {
                --a.LastParamNr;
            } else {
                a.ParamCount = 0;
                a.FirstParamNr = a.LastParamNr = 0;
            }
        }
    } else if (kind == 3) {
        // slot is the local entry reserved for the value when the property was added. The value
        // parameter must end up there, directly behind the index parameters, because a parameter
        // range is stored as its first and last number.
        int32_t slot = 0;
        if (isCopy) {
            ProcRecord& get = Procs()[last];
            // The Get came first and took over the range including the reserved slot. The slot is
            // now taken from it: a Get with 7 to 8 keeps 7 to 7, and one that had nothing but the
            // slot ends with no parameters.
            slot = get.LastParamNr;
            if (get.FirstParamNr < slot) {
                get.LastParamNr = slot - 1;
                --get.ParamCount;
            } else {
                get.FirstParamNr = get.LastParamNr = get.ParamCount = 0;
            }
        } else {
            // With the Set written first, the reserved slot is expected to be the last local
            // entry. This holds as long as nothing was added to the locals since the property
            // line.
            slot = LocalIdents().Count();
        }
        std::u16string_view after = LTrim(std::u16string_view(lowerText).substr(3));
        if (!after.empty() && after.front() == u'(') {
            // The parameter list as written (letter case kept).
            std::u16string_view original = Trim(text);
            original = LTrim(original.substr(3));
            // The list is parsed as new entries at the end of the table, behind any locals of the
            // Get. If the slot is 8 and the parsed parameter becomes 13, entry 13 is moved to 8,
            // which keeps the range free of the Get's locals.
            const int32_t before = LocalIdents().Count();
            const int32_t keepFirst = Procs()[accessor].FirstParamNr;
            LocalIdentMod::ParseParameterList(original, accessor, LineNr, false);
            const int32_t added = LocalIdents().Count();
            if (added > before) {
                if (slot >= 1 && slot != added) LocalIdentMod::MoveLocalIdent(added, slot);
                // Parsing the list may have changed the start of the range. With index parameters
                // the range still begins at the first of them, so the earlier number is put back.
                if (keepFirst != 0) Procs()[accessor].FirstParamNr = keepFirst;
            }
        }
        // The range is settled here for a Set with and without a written parameter list alike. An
        // unwritten value parameter still occupies its slot and is counted.
        ProcRecord& set = Procs()[accessor];
        if (slot >= 1) {
            if (set.FirstParamNr == 0) set.FirstParamNr = slot;
            set.LastParamNr = slot;
            set.ParamCount = set.LastParamNr - set.FirstParamNr + 1;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Events

void Phase1Net::ParseEventLine(std::u16string_view line) {
    // Anything other than the known modifiers before the word Event ends the attempt without a
    // record. The event itself is kept in the procedure table, marked by the isEvent argument, so
    // that its parameter list is handled like that of a procedure.
    std::u16string_view rest = line;
    VBParseShared::PopAttributes(rest);
    std::u16string letters;
    for (;;) {
        const std::u16string word = Lower(VBParse::PopFirstWord(rest));
        if (word == u"event") break;
        const ModifierWord* modifier = FindModifier(kEventModifiers, word);
        if (modifier == nullptr) return;
        letters.push_back(modifier->letter);
    }
    // The name ends at its parameter list or at As: the "(" of a generic delegate type
    // (As EventHandler(Of T)) is not the end of the name.
    std::u16string_view after;
    const std::u16string_view name = ANALYSIS2::SplitProcedureName(rest, VBVersion, false, after);
    if (name.empty()) return;
    AddProcedureRecord(after, name, ScopeLevel::Public, false, letters, PropertyKind::None, true, false,
                       false);
}

bool Phase1Net::ParseCustomEventLine(std::u16string_view line) {
    // Returns false with nothing recorded unless Custom was seen, which leaves plain events to
    // ParseEventLine.
    std::u16string_view rest = line;
    VBParseShared::PopAttributes(rest);
    std::u16string letters;
    bool custom = false;
    for (;;) {
        const std::u16string word = Lower(VBParse::PopFirstWord(rest));
        if (word == u"event") break;
        if (word == u"custom") {
            custom = true;
            continue;
        }
        const ModifierWord* modifier = FindModifier(kEventModifiers, word);
        if (modifier == nullptr) return false;
        letters.push_back(modifier->letter);
    }
    if (!custom) return false;
    const std::u16string name = VBParse::GetNextWord(rest, VBVersion);
    if (name.empty()) return false;
    // isEvent stays false here, since the record will become the first accessor's procedure;
    // CustomEventPart marks it instead. The As clause names a delegate type and not a result,
    // hence the cleared return type.
    const int32_t nr = AddProcedureRecord(rest, name, ScopeLevel::Public, false, letters, PropertyKind::None,
                                          false, false, false);
    Procs()[nr].CustomEventPart = CustomEventPart::CustomEvent;
    Procs()[nr].ReturnType.clear();
    return true;
}

bool Phase1Net::ParseCustomEventAccessor(std::u16string_view line) {
    // As with properties, the first accessor takes over the event's own record and the later ones
    // get copies of the last record. CustomEventPart::CustomEvent means that no accessor has been
    // met so far.
    std::u16string_view rest = line;
    VBParseShared::PopAttributes(rest);
    const std::u16string word = Lower(VBParse::GetNextWord(rest, VBVersion));
    CustomEventPart part = CustomEventPart::None;
    if (word == u"addhandler") part = CustomEventPart::AddHandler;
    if (word == u"removehandler") part = CustomEventPart::RemoveHandler;
    if (word == u"raiseevent") part = CustomEventPart::RaiseEvent;
    rest = LTrim(rest);
    // The "(" directly after the word sets an accessor header apart from the statement of the same
    // name: in "RaiseEvent Changed(Me, e)" an event name comes first, so the line is refused here.
    if (part == CustomEventPart::None || rest.empty() || rest.front() != u'(') return false;
    int32_t accessor = Procs().Count();
    if (!Procs().IsValid(accessor)) return false;
    if (Procs()[accessor].CustomEventPart != CustomEventPart::CustomEvent) {
        ProcRecord copy = Procs()[accessor];
        copy.CodeFlow.reset();
        // Unlike the accessors of a property, those of a custom event share no parameters. Each
        // one starts with empty ranges, and its own list is parsed below.
        copy.FirstParamNr = copy.LastParamNr = copy.ParamCount = 0;
        copy.FirstLocalNr = copy.LastLocalNr = 0;
        copy.LastLine = copy.LineCount = copy.EndPos = 0;
        accessor = Procs().Append(std::move(copy));
        if (VBModules().IsValid(Procs()[accessor].VBModuleNr))
            ++VBModules()[Procs()[accessor].VBModuleNr].ProcEntryCount;
        Context = kProcedureBody;
        Container = accessor;
    }
    ProcRecord& proc = Procs()[accessor];
    proc.CustomEventPart = part;
    proc.ReturnType.clear();
    proc.SetTypeChar({});
    LocalIdentMod::ParseParameterList(rest, accessor, LineNr, false);
    return true;
}

bool Phase1Net::ParseDeclareLine(std::u16string_view line) {
    return ANALYSIS2::ParseDeclare(services_, line, FileNr, TopModule(), LineNr, LinePos, EndPosOfRead(),
                                   LinesRead);
}

// ---------------------------------------------------------------------------------------------
// Fields, constants and locals

void Phase1Net::ParseVariableLine(std::u16string_view line) {
    // Modifiers are collected until the first word that is none, and everything from that word on
    // is the declarator list. The context then decides in AddDeclarator whether fields or locals
    // are added.
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    std::u16string letters;
    std::u16string_view declarators;
    // Every field and local line comes here: the words are lowered into one buffer kept across
    // the loop rather than into a string of their own.
    std::u16string word, joined;
    for (;;) {
        // The position before each word is kept, because the word that ends the modifiers is
        // already the first variable's name. In "Private Shared count As Integer" the loop stops
        // at count, and before still includes it.
        std::u16string_view before = rest;
        int32_t start = 0;
        TextView::LowerInto(
            VBParse::GetNextWord(rest, VBVersion, VBParse::kNoSeparators, start, false, joined), word);
        if (const ModifierWord* modifier = FindModifier(kVariableModifiers, word)) {
            letters.push_back(modifier->letter);
            continue;
        }
        if (IsVariableStopWord(word)) return;
        // In earlier versions these two words are ordinary names, so they cannot stand in the
        // general stop list.
        if (VBVersion >= 13 && (word == u"iterator" || word == u"async")) return;
        // A line without any modifier is an assignment, a call or another statement, not a
        // declaration.
        if (letters.empty()) return;
        declarators = LTrim(before);
        break;
    }
    // One attribute block applies to all variables of the line. The count before the call marks
    // where the new entries begin, so each field of "Public a, b As Integer" receives the same
    // value.
    const int32_t identsBefore = Idents().Count();
    AddDeclaratorList(letters, declarators, false, true);
    if (!attributes.empty() && Context != kProcedureBody) {
        const int32_t comVisible = ApplyFieldAttributes(attributes);
        if (comVisible != 0)
            for (int32_t nr = identsBefore + 1; nr <= Idents().Count(); ++nr)
                Idents()[nr].ComVisible = comVisible;
    }
}

// Handles the first declarator and calls itself for the rest. In "a, b, c As Integer" the names
// are added from left to right, but types are filled in on the way back: b takes the type of c,
// then a takes that of b. prevUntyped tells a declarator that the name before it had no type.
void Phase1Net::AddDeclaratorList(std::u16string_view letters, std::u16string_view text, bool prevUntyped,
                                  bool first) {
    const int32_t endPos = IdentMod::FindDeclaratorEnd(text, 1, static_cast<VBVersionCode>(VBVersion));
    // endPos serves as the length of the declarator and so as the index of its separator. With 1
    // for "a, b As Integer" the declarator is "a", the separator is the comma and the rest is " b
    // As Integer". A negative result gives an empty declarator, and one past the end is cut to the
    // text.
    const size_t end = endPos < 0 ? 0 : std::min(text.size(), static_cast<size_t>(endPos));
    const std::u16string_view declarator = text.substr(0, end);
    const char16_t separator = end < text.size() ? text[end] : u'\0';
    const std::u16string_view rest = end < text.size() ? text.substr(end + 1) : std::u16string_view();
    bool hasType = false;
    const int32_t d = AddDeclarator(letters, declarator, hasType, first, false);
    // This must follow the same test as AddDeclarator, otherwise the returned number would be
    // looked up in the wrong table.
    IdentTable& table = Context == kProcedureBody ? LocalIdents() : Idents();
    // The result 0 ends the list, since the text was no declarator. A result of -1 goes on: it
    // stands for a Using resource that declares nothing but may be followed by one that does.
    if (!RTrim(rest).empty() && separator == u',' && d != 0) {
        AddDeclaratorList(letters, rest, !hasType, false);
        // d + 1 is the next declarator, because entries of one list are added in a row. The
        // comparison with the count makes sure that such an entry was really added.
        if (d >= 1 && !hasType && d < table.Count()) {
            table[d].TypeName = table[d + 1].TypeName;
            // New belongs to the shared As clause: "Dim a, b As New Thing" creates an object for a
            // as well as for b.
            if (ModifierLetters::Has(table[d + 1].ModifierLetters, ModifierLetters::New))
                table[d].ModifierLetters.push_back(ModifierLetters::New);
        }
    }
    // Marks the declarator whose written type also serves the names before it, provided that a
    // type name was stored.
    if (d >= 1 && hasType && prevUntyped) table[d].TypeShared = !table[d].TypeName.empty();
}

// Returns the number of the new entry, 0 if the text declares nothing, or -1 for a Using resource
// that is an existing variable. hasType reports whether this declarator has a type of its own,
// which AddDeclaratorList needs for sharing types.
int32_t Phase1Net::AddDeclarator(std::u16string_view letters, std::u16string_view text, bool& hasType,
                                 bool first, bool requireAs) {
    hasType = false;
    std::u16string_view rest = Trim(text);
    // A view of the text (or of joined, for a name written apart from its dot): the tables copy it.
    std::u16string joined;
    int32_t start = 0;
    const std::u16string_view name =
        VBParse::GetNextWord(rest, VBVersion, VBParse::kNoSeparators, start, false, joined);
    // "Using New Thing()" creates an object without naming a variable, so New must not be entered
    // as a name.
    if (letters == u"\u00DC" && CaseFold::EqualsNoCase(name, u"new")) return 0;
    if (name.empty()) return 0;
    // A type character, and from VB 2008 on the nullable mark.
    const std::u16string typeChar = Namewarden::TakeTypeChar(rest, static_cast<VBVersionCode>(VBVersion));
    std::u16string bounds;
    rest = LTrim(rest);
    // An array of arrays has several groups: for "a()()" both are joined to "()()" and stored as
    // the bounds.
    while (!rest.empty() && rest.front() == u'(') {
        const std::u16string_view group = VBParseShared::GetParenthesizedPart(rest, false);
        // An unclosed parenthesis ("Dim a(10 As Integer") leaves the text as it was.
        if (group.empty()) break;
        bounds += group;
        rest = LTrim(rest);
    }
    // The first part ends at "=", and what remains is the initial value: "As Integer = 5" is split
    // into the type part "As Integer" and the value "5".
    const std::u16string_view typePart = Trim(VBParse::PopUntilDelimiter(rest, u'='));
    // The value and the type stay views of the text: the tables copy what they keep.
    const std::u16string_view value = LTrim(rest);
    std::u16string newLetters(letters);
    std::u16string_view typeText;
    if (StartsWithLower(typePart, u"as ")) {
        std::u16string_view type = LTrim(typePart.substr(3));
        if (StartsWithLower(type, u"new ")) {
            type = TypeBeforeInitializer(LTrim(type.substr(4)), VBVersion);
            newLetters.push_back(ModifierLetters::New);
        }
        typeText = type;
    } else if (!typePart.empty() || requireAs) {
        // Text between name and "=" that does not begin with As shows that this is no declarator.
        // requireAs also refuses a bare name, as in "Catch ex", which refers to an existing
        // variable.
        return 0;
    }
    int32_t nr = 0;
    if (Context == kProcedureBody) {
        // "Using connection" with neither type nor value names a variable declared elsewhere. A
        // new local would hide it, so none is added.
        if (ModifierLetters::Has(letters, u'\u00DC') && value.empty() && typeText.empty()) return -1;
        nr = LocalIdentMod::AddLocalIdent(Container, newLetters, name, typeChar, bounds, typeText,
                                          PassingMode::None, LineNr, first, false, false, value, false);
    } else {
        nr = IdentMod::AddIdent(TopModule(), newLetters, name, typeChar, bounds, typeText, false, LineNr,
                                first, value);
    }
    // The type character (not the nullable mark) and the type text together hold more than blanks.
    hasType = (typeChar != u"?" && !Trim(typeChar).empty()) || !Trim(typeText).empty();
    return nr;
}

void Phase1Net::ParseConstLine(std::u16string_view line) {
    // The line has to reach the word Const through known modifiers, or it is left alone. That way
    // "Private count As Integer" ends at count without a record.
    std::u16string_view rest = line;
    VBParseShared::PopAttributes(rest);
    std::u16string letters;
    // One buffer for every word, as in the other declaration lines.
    std::u16string word;
    for (;;) {
        TextView::LowerInto(VBParse::PopFirstWord(rest), word);
        if (word == u"const") break;
        const ModifierWord* modifier = FindModifier(kConstModifiers, word);
        if (modifier == nullptr) return;
        letters.push_back(modifier->letter);
    }
    letters.push_back(ModifierLetters::Const);
    // A constant inside a procedure belongs to that procedure's container, any other to the
    // innermost open module. The number and the flag have to change together, since the flag tells
    // which of the two the number means.
    const bool local = Context == kProcedureBody;
    IdentMod::AddDeclarators(local, local ? Container : TopModule(), letters, LTrim(rest), LineNr, true,
                             static_cast<VBVersionCode>(VBVersion));
}

// Returns 0 if the line is no enum statement and 2 if the enum was added and nothing follows on
// the line. With members on the same line the result is that of StructMod::ParseEnumLines.
int32_t Phase1Net::ParseEnumStatement(std::u16string_view line) {
    std::u16string_view code = line;
    // Attributes have to go before the text is split at the colon, because a named attribute
    // argument is written with ":=" and would be cut in the middle.
    VBParseShared::PopAttributes(code);
    std::u16string statement(code);
    // "Enum Color : Red : Green" is split into the statement "Enum Color" and the remainder " Red
    // : Green", which is read as members once the enum is in the table.
    const std::u16string remainder = statement.find(u':') != std::u16string::npos
                                         ? statement.substr(statement.find(u':') + 1)
                                         : std::u16string();
    statement = Text::PopToken(statement, u":");
    std::u16string_view rest = statement;
    std::u16string letters;
    static constexpr ModifierWord kEnumModifiers[] = {
        {u"private", ModifierLetters::Private, 0}, {u"public", ModifierLetters::Public, 0},
        {u"friend", ModifierLetters::Friend, 0},   {u"protected", ModifierLetters::Protected, 0},
        {u"shadows", ModifierLetters::Shadows, 0},
    };
    for (;;) {
        const std::u16string word = Lower(VBParse::PopFirstWord(rest));
        if (word.empty()) return 0;
        if (word == u"enum") break;
        const ModifierWord* modifier = FindModifier(kEnumModifiers, word);
        if (modifier == nullptr) return 0;
        letters.push_back(modifier->letter);
    }
    StructRecord record;
    record.Name = VBParse::GetNextWord(rest, VBVersion);
    if (record.Name.empty()) return 0;
    const std::u16string_view after = Trim(rest);
    if (StartsWithLower(after, u"as ")) record.UnderlyingType = LTrim(after.substr(3));
    record.Kind = StructKind::Enum;
    record.FileNr = FileNr;
    record.VBModuleNr = TopModule();
    record.DeclarationLine = LineNr;
    record.DeclarationPos = LinePos;
    record.ModifierLetters = letters;
    // DeclaredScope records what was written, with None for no scope word. Scope below is the
    // effective one: an enum without a scope word is Public inside a type and Friend directly in a
    // namespace or file.
    record.DeclaredScope = Types::GetScope(letters, ScopeLevel::None);
    const bool insideType =
        VBModules().IsValid(TopModule()) && VBModules()[TopModule()].Kind != ModuleKind::Namespace;
    record.Scope = Types::GetScope(letters, insideType ? ScopeLevel::Public : ScopeLevel::Friend);
    // record is moved from and must not be used after this call. The enum is added before its
    // members are read, so that they find it in the table.
    StructMod::AddStruct(std::move(record));
    if (!Trim(remainder).empty())
        return StructMod::ParseEnumLines(Trim(remainder), static_cast<VBVersionCode>(VBVersion), LineNr);
    return 2;
}

void Phase1Net::ParseCatchVariable(std::u16string_view line) {
    std::u16string_view rest = line;
    if (Lower(VBParse::PopFirstWord(rest)) != u"catch") return;
    // The filter is cut off first, because AddDeclarator would misread it. In "ex As IOException
    // When ex.HResult = 5" the "=" would start a value, and the type would become "IOException
    // When ex.HResult".
    const int32_t when = VBParseShared::InStrCode(1, rest, u" When ", VBVersion);
    if (when > 0) rest = rest.substr(0, static_cast<size_t>(when - 1));
    rest = Trim(rest);
    // A bare Catch, or one followed by a colon and a statement, has no variable.
    if (rest.empty() || rest.front() == u':') return;
    bool hasType = false;
    AddDeclarator(u"9", rest, hasType, true, true);
}

void Phase1Net::ParseUsingVariable(std::u16string_view line) {
    if (VBVersion < 10) return;
    std::u16string_view rest = line;
    if (Lower(VBParse::PopFirstWord(rest)) != u"using") return;
    // The letter passed here is what AddDeclarator recognizes as a Using resource, so that objects
    // without a name and existing variables are not entered as new locals. The list form is needed
    // since one Using may open several resources.
    AddDeclaratorList(u"\u00DC", LTrim(rest), false, true);
}

void Phase1Net::ParseForVariable(std::u16string_view line) {
    // The loop variable is entered as a local of the current procedure, so there must be an open
    // body to hold it.
    if (VBVersion < 9 || Context != kProcedureBody) return;
    std::u16string_view rest = line;
    if (Lower(VBParse::PopFirstWord(rest)) != u"for") return;
    rest = LTrim(rest);
    // The patterns are compiled once: a compile costs far more than the search of one line.
    const int options = static_cast<int>(RegExOptions::IgnoreCase);
    // Group 1 holds the declarator. "i As Integer = 0 To 9" matches the typed pattern with "i As
    // Integer", and "i = 0 To 9" the named one with "i". The named patterns exclude dots and
    // blanks, so a member such as "Me.i" is not taken for a new variable.
    static const RegExpression kTypedFor(u"^(.+ As .+)\\s+=", options);
    static const RegExpression kNamedFor(u"^([^. ]+)\\s+=", options);
    static const RegExpression kTypedForEach(u"^(.+ As .+)\\s+In", options);
    static const RegExpression kNamedForEach(u"^([^. ]+?)\\s+In", options);
    std::u16string letters = u"7";
    const RegExpression* typedPattern = &kTypedFor;
    const RegExpression* namePattern = &kNamedFor;
    if (StartsWithLower(rest, u"each ")) {
        letters = u"78";
        rest = LTrim(rest.substr(5));
        typedPattern = &kTypedForEach;
        namePattern = &kNamedForEach;
    }
    RegExpression::Match match;
    bool hasType = false;
    if (typedPattern->Search(rest, 0, match) && match.starts[1] >= 0) {
        AddDeclarator(letters,
                      rest.substr(static_cast<size_t>(match.starts[1]),
                                  static_cast<size_t>(match.ends[1] - match.starts[1])),
                      hasType, true, false);
        return;
    }
    // Without an As clause a loop declares its variable only under type inference. The value 1 is
    // also what ParseOptionStatement stores for Option Infer On.
    if (VBVersion <= 10 || FileModule::GetOptionInfer(FileNr) != 1) return;
    if (!namePattern->Search(rest, 0, match) || match.starts[1] < 0) return;
    const std::u16string_view name = rest.substr(static_cast<size_t>(match.starts[1]),
                                                 static_cast<size_t>(match.ends[1] - match.starts[1]));
    // What follows the match is the source of the type: "0 To 9" for "i = 0 To 9", or "names" for
    // "s In names". It is kept in InferSource, since no type can be read from the line itself.
    const std::u16string_view range = Trim(rest.substr(static_cast<size_t>(match.ends[0])));
    // A loop over a variable that is already declared uses that variable; a second entry would
    // hide it.
    if (IsDeclaredName(name)) return;
    const int32_t d = AddDeclarator(letters, name, hasType, true, false);
    if (d >= 1) {
        LocalIdents()[d].Tentative = true;
        LocalIdents()[d].InferSource = range;
    }
}

bool Phase1Net::IsDeclaredName(std::u16string_view name) const {
    // Looks first through the parameters and locals of the last procedure, then through the fields
    // of this file whose module is still open. It must therefore be asked while the reader is at
    // the place where the name is used. The comparison ignores case, as the language does.
    const std::u16string lower = Lower(name);
    const int32_t last = Procs().Count();
    if (Procs().IsValid(last)) {
        const ProcRecord& proc = Procs()[last];
        auto search = [&](int32_t first, int32_t lastNr) {
            // A range that starts at 0 is empty, as in a procedure without parameters or locals.
            if (first < 1) return false;
            for (int32_t nr = first; nr <= lastNr && nr <= LocalIdents().Count(); ++nr) {
                const IdentRecord& local = LocalIdents()[nr];
                if (local.LineNr <= LineNr && Lower(local.Name) == lower) return true;
            }
            return false;
        };
        if (search(proc.FirstParamNr, proc.LastParamNr) || search(proc.FirstLocalNr, proc.LastLocalNr))
            return true;
    }
    const int32_t firstIdent = Files()[FileNr].FirstIdentNr;
    if (firstIdent < 1) return false;
    for (int32_t nr = firstIdent; nr <= Idents().Count(); ++nr) {
        const IdentRecord& ident = Idents()[nr];
        if (Lower(ident.Name) != lower) continue;
        // ModuleStack is filled from index 1 to Depth. Searching all levels also finds the fields
        // of enclosing types, while those of closed types in the same file are passed over.
        for (int32_t depth = 1; depth <= Depth; ++depth)
            if (ModuleStack[static_cast<size_t>(depth)] == ident.VBModuleNr) return true;
    }
    return false;
}

void Phase1Net::FindMultiLineLambdas(std::u16string_view line) {
    ScanLambdas(line);
}

void Phase1Net::ScanLambdas(std::u16string_view line) {
    // Walks through the words of a statement and notes each lambda on the procedure that contains
    // it: the flag HasLambda, the parameters as its locals and, for a body that runs on, the count
    // in OpenLambdas. Outside an open body there is no procedure to note it on.
    if (Context != kProcedureBody || Container <= 0 || !Procs().IsValid(Container)) return;
    std::u16string_view rest = line;
    for (;;) {
        const std::u16string word = Lower(VBParse::GetNextWord(rest, VBVersion));
        if (word.empty() && rest.empty()) return;
        int kind = 0;
        if (word == u"function") kind = 2;
        if (VBVersion >= 12 && word == u"sub") kind = 3;
        if (VBVersion >= 12 && word == u"iterator") kind = 1;
        if (kind == 0) {
            // An empty word while text remains means that nothing more can be read as a word.
            // Going on would repeat the same position without end.
            if (word.empty()) return;
            continue;
        }
        std::u16string_view after = LTrim(rest);
        if (kind == 1) {
            // Iterator Function(...)
            std::u16string_view probe = after;
            if (Lower(VBParse::GetNextWord(probe, VBVersion)) == u"function") after = LTrim(probe);
        }
        // A parameter list must follow directly. This passes over "Exit Sub" and "End Function",
        // where the same words do not begin a lambda.
        if (after.empty() || after.front() != u'(') continue;
        Procs()[Container].HasLambda = true;
        LocalIdentMod::ParseParameterList(after, Container, LineNr, true);
        // The body of such a lambda is on the following lines, so this line has nothing more to
        // search. OpenLambdas counts the bodies that are still open.
        if (VBParseShared::IsMultiLineLambda(after, kind, VBVersion)) {
            ++OpenLambdas;
            return;
        }
        // The search goes on behind the parameter list, in the lambda's own expression, so the
        // second lambda in "Function(x) Function(y) x + y" is found as well.
        rest = VBParseShared::SkipLeadingParentheses(after);
    }
}

// ---------------------------------------------------------------------------------------------
// Line checks

bool Phase1Net::ParseOptionStatement(std::u16string_view line) {
    // Every statement sought holds "option", and only ASCII letters lower to "o", "p" and "t": a
    // line without "opt" in any case is none of them and needs no lowered copy or search. Its
    // "o"s are found sixteen units at a time, and only they are looked past.
    bool opt = false;
    // The search takes three units, so the capital O is given twice. The length is tested before
    // the two units behind the "o" are read, and setting bit 0x20 lowers P and T. The scan has to
    // stop at the first hit, because a later "o" would set opt back to false.
    UnitSearch::ForEachOf3(line, 0, u'o', u'O', u'O', [&](size_t i) {
        opt = i + 3 <= line.size() && (line[i + 1] | 0x20) == u'p' && (line[i + 2] | 0x20) == u't';
        return !opt;
    });
    if (!opt) return false;
    const std::u16string lc = Lower(line);
    const VBParseShared::LineSearch search(lc, VBVersion);
    auto contains = [&](std::u16string_view words) { return search.Keyword(words, 1000) > 0; };
    // On and Off of Option Explicit are two separate flags, whereas Strict and Infer use one
    // number with 1 for On and 2 for Off. A file without the statement keeps its values, so "not
    // stated" stays distinct from Off.
    FileRecord& file = Files()[FileNr];
    if (contains(u"option explicit on")) {
        file.OptionExplicit = true;
    } else if (contains(u"option explicit off")) {
        file.OptionExplicitOff = true;
    } else if (contains(u"option strict")) {
        if (lc.starts_with(u"option strict on")) file.OptionStrict = 1;
        if (lc.starts_with(u"option strict off")) file.OptionStrict = 2;
    } else if (contains(u"option infer")) {
        if (lc.starts_with(u"option infer on")) file.OptionInfer = 1;
        if (lc.starts_with(u"option infer off")) file.OptionInfer = 2;
    } else if (contains(u"option compare text")) {
        StatementRules::TextComparison(services_.Problems(), FileNr, 0, LineNr);
    } else {
        return false;
    }
    return true;
}

void Phase1Net::CheckHardCodedPath(std::u16string_view line) {
    // Called for lines with a backslash only (a quoted drive path holds one; most lines do not).
    HardCodedPath::Check(services_.Problems(), HardCodedPath::Site::NetLine, line, FileNr,
                         Context == kProcedureBody ? Procs().Count() : 0, LineNr);
}

void Phase1Net::CheckStatement(std::u16string_view line, const NetLineFacts::Answers& facts) {
    using NetLineFacts::Finding;
    // GetFinding returns at most one finding for a line and sets assigns beside it. The compound
    // operator is checked afterwards on its own, so one line can give both a finding and a feature
    // problem.
    bool assigns = false;
    switch (facts.GetFinding(assigns)) {
        case Finding::TextComparison:
            StatementRules::TextComparison(services_.Problems(), FileNr, OpenProc, LineNr);
            break;
        case Finding::RandomFileAccess:
            StatementRules::RandomFileAccess(services_.Problems(), FileNr, OpenProc, LineNr);
            break;
        case Finding::CallsBaseFinalize:
            // A statement can stand outside any procedure, for example in a field's initial value.
            // OpenProc is then no valid number, and there is no record to mark.
            if (Procs().IsValid(OpenProc)) Procs()[OpenProc].CallsBaseFinalize = true;
            break;
        case Finding::CallsOtherConstructor:
            if (Procs().IsValid(OpenProc)) Procs()[OpenProc].CallsOtherConstructor = true;
            break;
        case Finding::EmptyStringComparison:
            StatementRules::LenFasterThanEmptyString(services_.Problems(), FileNr, OpenProc, LineNr);
            break;
        case Finding::EmptyStringAssignment:
            StatementRules::EmptyStringLiteral(services_.Problems(), FileNr, OpenProc, LineNr);
            break;
        case Finding::None:
            break;
    }
    if (!assigns) return;
    if (const uint32_t op = facts.Get<NetLineFacts::kCompound>(); op != 0)
        ANALYSIS2::AddFeatureProblem(services_, Rules::CompoundOperator, FileNr, OpenProc, LineNr,
                                     NetLineFacts::CompoundOperatorText(op));
}

void Phase1Net::CheckExternalChecksum(std::u16string_view line) {
    // "#ExternalChecksum" is 17 characters long, so the text from index 17 on is the argument list
    // in parentheses.
    if (line.size() <= 17) return;
    std::vector<std::u16string_view> arguments;
    // The three arguments are the source file, the GUID of the hash method and the checksum. A
    // line with fewer or more of them is ignored.
    if (VBParse::ParseArgumentList(line.substr(17), arguments, VBVersion) != 3 || arguments.size() != 3)
        return;
    const std::u16string_view source = Trim(arguments[0]);
    const std::u16string_view checksum = Trim(arguments[2]);
    auto quoted = [](std::u16string_view text) {
        // The length must exceed 2, so an empty literal, which is just its two quotes, is refused
        // before the quotes are cut off.
        return text.size() > 2 && text.front() == u'"' && text.back() == u'"';
    };
    if (!quoted(source) || !quoted(checksum)) return;
    // The path in the directive may be relative; it is resolved against the path of the file that
    // contains the directive.
    const std::u16string sourcePath =
        Filename::ResolvePath(Files()[FileNr].Path, source.substr(1, source.size() - 2));
    // The analysed file names the file read here: only a regular file of bounded size is read.
    int64_t size = 0;
    if (sourcePath.empty() || !IsReadableRegularFile(sourcePath, size)) return;
    std::u16string expected(checksum.substr(1, checksum.size() - 2));
    // The comparisons below are exact, so a checksum written with small hexadecimal letters is
    // raised to capitals first.
    for (char16_t& ch : expected)
        if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
    const std::u16string digest = StreamDigest(sourcePath);
    // A source that cannot be read proves nothing about the generated file, so no problem is
    // reported.
    if (digest.empty()) return;
    if (expected == digest) return;
    // The digest of the raw bytes differs when the same text was saved in another encoding. The
    // text is therefore decoded and hashed once more as UTF-8, and the problem is reported only if
    // this digest differs as well.
    const std::u16string text =
        ExtFileread::ReadTextFile(sourcePath, kMaxChecksumSourceBytes, services_.AnsiCodePage());
    const std::vector<uint8_t> utf8 = WideChar::StringToUTF8(text);
    if (expected == MD5::DigestBytesToHexStr(std::span<const uint8_t>(utf8))) return;
    AddProblem(Rules::FileNotUpToDate, Procs().Count(), FileNr, static_cast<ProblemRefType>(4));
}

}  // namespace codrovan
