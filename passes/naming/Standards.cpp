/*
 * Judges whether an identifier carries the prefixes and suffixes that a naming standard asks for
 * its scope and type, and otherwise spells out the forms that would pass. Records come in through
 * Add, where their comma-separated texts become sorted lists; a check then fetches one pair of
 * lists for the scope and one for the type and tries them on the name separately and joined.
 * Prepare builds a sorted index that lookups use from then on, so it has to run after the records
 * are in place. NameChecker gives the same verdicts but caches what does not depend on the name
 * itself.
 */
#include "passes/naming/Standards.h"

#include <algorithm>
#include <array>

#include "platform/CaseFold.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using AffixList = Standards::AffixList;
using Kind = NamingRecordKind;

// "No affix on this side is allowed": no name can hold it.
constexpr std::u16string_view kNotAllowed = u"*-?";
// Its length of 7 is part of each hole offset that ValidNamesText works out, so the finished text
// has to begin with exactly this string.
constexpr std::u16string_view kValidPrefix = u"Valid: ";
constexpr std::u16string_view kNothingValid = u"** Nothing is valid, fix standard **";

constexpr std::initializer_list<Kind> kAllKinds = {Kind::Scope,  Kind::Type,    Kind::Control,
                                                   Kind::Module, Kind::Special, Kind::Ignore};

// The styles a default record belongs to, one bit per style.
enum StyleBits : unsigned { S0 = 1, S1 = 2, S2 = 4, S3 = 8, kAll = S0 | S1 | S2 | S3 };

// One row of the default table. SetDefaults hands the texts to Add, which removes the blanks, so
// "flb, fil" ends up as the two affixes "fil" and "flb".
struct DefaultRecord {
    Kind kind;
    const char16_t* key;
    const char16_t* prefixes;
    const char16_t* suffixes;
    // Bits of StyleBits. Two rows may share a key only if their bits do not overlap, as the two
    // "Class" rows do; within one style Add would refuse the second.
    unsigned styles;
};

// The defaults in the order they are added: scope, control, module, type, special.
constexpr DefaultRecord kDefaults[] = {
    {Kind::Scope, u"Global", u"g", u"", kAll},
    {Kind::Scope, u"Public", u"pub,m", u"", kAll},
    {Kind::Scope, u"Friend", u"f", u"", kAll},
    {Kind::Scope, u"Private", u"priv,m", u"", kAll},
    {Kind::Scope, u"ByRef", u"r", u"", kAll},
    {Kind::Scope, u"ByVal", u"v", u"", kAll},
    {Kind::Scope, u"Local", u"", u"", kAll},
    {Kind::Scope, u"Static", u"st", u"", kAll},
    {Kind::Scope, u"Enum constant", u"", u"", kAll},
    {Kind::Scope, u"Type field", u"", u"", kAll},
    {Kind::Scope, u"Protected", u"pro", u"", S0 | S2},
    {Kind::Scope, u"Protected Friend", u"pf", u"", S0 | S2},

    {Kind::Control, u"CheckBox", u"chk", u"", S0 | S1},
    {Kind::Control, u"ComboBox", u"cbo", u"", S0 | S1},
    {Kind::Control, u"CommandButton", u"cmd", u"", S0 | S1},
    {Kind::Control, u"CommonDialog", u"dlg", u"", S0 | S1},
    {Kind::Control, u"CrystalReport", u"rpt", u"", S0 | S1},
    {Kind::Control, u"Data", u"dat,data", u"", S0 | S1},
    {Kind::Control, u"DirListBox", u"dlb", u"", S0 | S1},
    {Kind::Control, u"DriveListBox", u"dlb", u"", S0 | S1},
    {Kind::Control, u"FileListBox", u"flb, fil", u"", S0 | S1},
    {Kind::Control, u"Frame", u"fra", u"", S0 | S1},
    {Kind::Control, u"Gauge", u"gau", u"", S0 | S1},
    {Kind::Control, u"Graph", u"grp,gra", u"", S0 | S1},
    {Kind::Control, u"Grid", u"grd", u"", S0 | S1},
    {Kind::Control, u"HScrollBar", u"hsb, sbr", u"", S0 | S1},
    {Kind::Control, u"Image", u"img", u"", S0 | S1},
    {Kind::Control, u"ImageList", u"imglst", u"", S0 | S1},
    {Kind::Control, u"Label", u"lbl", u"", S0 | S1},
    {Kind::Control, u"Line", u"ln", u"", S0 | S1},
    {Kind::Control, u"ListBox", u"lst", u"", S0 | S1},
    {Kind::Control, u"MAPIMessages", u"mpm", u"", S0 | S1},
    {Kind::Control, u"MAPISession", u"mps", u"", S0 | S1},
    {Kind::Control, u"MaskEdBox", u"msk", u"", S0 | S1},
    {Kind::Control, u"Menu", u"mnu", u"", S0 | S1},
    {Kind::Control, u"MSFlexGrid", u"grd", u"", S0 | S1},
    {Kind::Control, u"OLE", u"OLE", u"", S0 | S1},
    {Kind::Control, u"OptionButton", u"opt", u"", S0 | S1},
    {Kind::Control, u"Panel", u"pnl", u"", S0 | S1},
    {Kind::Control, u"PictureBox", u"pic", u"", S0 | S1},
    {Kind::Control, u"ProgressBar", u"pb", u"", S0 | S1},
    {Kind::Control, u"Shape", u"shp", u"", S0 | S1},
    {Kind::Control, u"StatusBar", u"sb", u"", S0 | S1},
    {Kind::Control, u"TabStrip", u"tab", u"", S0 | S1},
    {Kind::Control, u"TextBox", u"txt", u"", S0 | S1},
    {Kind::Control, u"Timer", u"tmr, Timer", u"", S0 | S1},
    {Kind::Control, u"ToolBar", u"tlbr", u"", S0 | S1},
    {Kind::Control, u"TreeView", u"tv", u"", S0 | S1},
    {Kind::Control, u"TrueGrid", u"tgd", u"", S0 | S1},
    {Kind::Control, u"UpDown", u"ud", u"", S0 | S1},
    {Kind::Control, u"VScrollBar", u"vsb,sbr", u"", S0 | S1},
    {Kind::Control, u"Winsock", u"wsk", u"", S0 | S1},

    {Kind::Module, u"Class", u"cls,c,C,F,frm", u"", S0 | S2},
    {Kind::Module, u"Class", u"cls,c", u"", S1 | S3},
    {Kind::Module, u"Module", u"mod,m,M", u"", kAll},
    {Kind::Module, u"Form", u"frm", u"", S0 | S1},
    {Kind::Module, u"MDIChild", u"frm", u"", S0 | S1},
    {Kind::Module, u"MDIForm", u"frm", u"", S0 | S1},
    {Kind::Module, u"PropertyPage", u"pp", u"", S0 | S1},
    {Kind::Module, u"UserControl", u"ctl", u"", S0 | S1},
    {Kind::Module, u"UserDocument", u"doc", u"", S0 | S1},
    {Kind::Module, u"Designer", u"frm", u"", S0 | S1},
    {Kind::Module, u"Interface", u"I", u"", S0 | S2},
    {Kind::Module, u"Namespace", u"NS", u"", S0 | S2},
    {Kind::Module, u"Structure", u"S", u"", S0 | S2},

    {Kind::Type, u"Boolean", u"bool", u"", kAll},
    {Kind::Type, u"Byte", u"byt", u"", kAll},
    {Kind::Type, u"Collection", u"cl", u"", kAll},
    {Kind::Type, u"Control", u"ctl", u"", kAll},
    {Kind::Type, u"Currency", u"cur", u"@", kAll},
    {Kind::Type, u"Database", u"db", u"", kAll},
    {Kind::Type, u"Date", u"dte", u"", kAll},
    {Kind::Type, u"Decimal", u"dec", u"@", kAll},
    {Kind::Type, u"Double", u"dbl,dte", u"#", kAll},
    {Kind::Type, u"Dynaset", u"ds", u"", kAll},
    {Kind::Type, u"Error", u"err", u"", kAll},
    {Kind::Type, u"Field", u"fld", u"", kAll},
    {Kind::Type, u"Index", u"idx", u"", kAll},
    {Kind::Type, u"Integer", u"i", u"%", kAll},
    {Kind::Type, u"Long", u"l", u"&", kAll},
    {Kind::Type, u"Object", u"obj", u"", kAll},
    {Kind::Type, u"QueryDef", u"qdf", u"", kAll},
    {Kind::Type, u"Recordset", u"rs", u"", kAll},
    {Kind::Type, u"Report", u"rpt", u"", kAll},
    {Kind::Type, u"Single", u"sng", u"!", kAll},
    {Kind::Type, u"Snapshot", u"ss", u"", kAll},
    {Kind::Type, u"String", u"s,str", u"$", kAll},
    {Kind::Type, u"Table", u"tbl", u"", kAll},
    {Kind::Type, u"TableDef", u"tdf", u"", kAll},
    {Kind::Type, u"Variant", u"v,dte", u"", kAll},
    {Kind::Type, u"Default Enum type", u"E", u"", kAll},
    {Kind::Type, u"Default (any other type)", u"", u"", kAll},
    {Kind::Type, u"Workspace", u"ws", u"", kAll},
    {Kind::Type, u"LongPtr", u"lp", u"", S0 | S3},
    {Kind::Type, u"LongLong", u"ll", u"^", S0 | S3},
    {Kind::Type, u"Short", u"sh", u"", S0 | S2},
    {Kind::Type, u"Char", u"ch", u"", S0 | S2},
    {Kind::Type, u"Object (implicit)", u"obj", u"", S0 | S2},
    {Kind::Type, u"Default Structure record", u"udt", u"", S0 | S2},
    {Kind::Type, u"Default Type record", u"udt", u"", S0 | S1 | S3},
    {Kind::Type, u"Variant (implicit)", u"v", u"", S0 | S1 | S3},

    {Kind::Special, u"Control pointer", u"o", u"", kAll},
    {Kind::Special, u"Array", u"a", u"", kAll},
    {Kind::Special, u"Enum name", u"E", u"_enum", kAll},
    {Kind::Special, u"Type name", u"T", u"_udt, _type", kAll},
    {Kind::Special, u"Constant", u"c", u"", kAll},
};

// The scope record of each NameScope; None has none.
constexpr std::array<const char16_t*, 13> kScopeKeys = {
    u"Global", u"Private",       u"Public",     u"Friend", u"ByRef",     u"ByVal",           u"Local",
    u"Static", u"Enum constant", u"Type field", nullptr,   u"Protected", u"Protected Friend"};

// The trailing characters that give a variable its type in Visual Basic, as in "Count%". The "?"
// of a nullable type is not one of them and is handled in WithoutTypeSuffix.
bool IsTypeDeclarationChar(char16_t c) {
    return c == u'$' || c == u'%' || c == u'&' || c == u'!' || c == u'#' || c == u'@' || c == u'^';
}

// True for any character that uppercasing leaves as it is, so characters without case pass as well
// as capitals. That is what lets "MAX_SIZE" count as all capitals.
bool IsUpper(char16_t c) {
    return CaseFold::Upper(c) == c;
}

// SplitList does not trim, so a blank left after a comma would become part of the affix and no
// ordinary name would match it. Only the space character is dropped, not tabs.
std::u16string WithoutBlanks(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ') out.push_back(c);
    return out;
}

bool Contains(std::initializer_list<Kind> kinds, Kind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The control class without its library name: "MSComctlLib.TabStrip" is a "TabStrip".
std::u16string_view ClassPart(std::u16string_view key) {
    // The last dot counts, so a key with several dots keeps only what follows the final one, and a
    // key without a dot is returned whole.
    size_t dot = key.rfind(u'.');
    return dot == std::u16string_view::npos ? key : key.substr(dot + 1);
}

// A list with one empty affix means that nothing is asked on this side: the empty affix matches
// any non-empty name and leaves a joined affix unchanged. An empty list would be different, since
// combining it with another list gives no result at all.
AffixList OpenList() {
    return AffixList{std::u16string()};
}

// Friend and both protected scopes count as public here; scopes such as Private, Local, Static and
// the parameter scopes do not.
bool IsPublic(NameScope scope) {
    return scope == NameScope::Global || scope == NameScope::Public || scope == NameScope::Friend ||
           scope == NameScope::Protected || scope == NameScope::ProtectedFriend;
}

// With TestPrivateOnly a Public name is skipped while a Private or Local one is still tested.
bool Excluded(CheckLevel level, NameScope scope) {
    return level == CheckLevel::Ignore || (level == CheckLevel::TestPrivateOnly && IsPublic(scope));
}

// The switch statements below work on these numbers, so the values of NameKind must not be
// renumbered without changing the case labels too.
int32_t Code(NameKind kind) {
    return static_cast<int32_t>(kind);
}

// The name without its type-declaration character (and the "?" of a nullable type).
std::u16string_view WithoutTypeSuffix(std::u16string_view name) {
    // The "?" stands behind the type character, so it has to go first: "total@?" becomes "total@"
    // and then "total". In the other order the "@" would stay. At most one of each is removed.
    if (!name.empty() && name.back() == u'?') name.remove_suffix(1);
    if (!name.empty() && IsTypeDeclarationChar(name.back())) name.remove_suffix(1);
    return name;
}

// The name as the valid forms show it, in the case the switches ask for.
void PlaceholderInto(NameKind kind, std::u16string_view name, const NamingSwitches& switches,
                     std::u16string& placeholder) {
    // The rule for constants wins over ProperCase: with ConstALLCAPS the constant "maxSize" is
    // shown as "MAXSIZE", while other kinds become "MaxSize" under ProperCase. Assigning into the
    // caller's string lets NameChecker reuse one buffer.
    placeholder.assign(name);
    if (kind == NameKind::Constant && switches.ConstALLCAPS)
        for (char16_t& c : placeholder) c = CaseFold::Upper(c);
    else if (switches.ProperCase && !placeholder.empty())
        placeholder[0] = CaseFold::Upper(placeholder[0]);
}

}  // namespace

Standards::Standards() {
    // Slot 0 is a filler, so record numbers start at 1 and Add can return 0 for "not added".
    records_.resize(1);
    SetDefaults(StandardStyle::AllVersions);
}

// Splits at commas and sorts by character code, so "cls,c,C" gives C, c, cls. Empty text gives one
// empty affix rather than an empty list, and that is why BuildLists has to treat a blank side
// specially. Blanks around an affix are kept.
AffixList Standards::SplitList(std::u16string_view text) {
    AffixList list;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(u',', start);
        list.emplace_back(text.substr(
            start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
        // The test comes after the entry has been added, so the piece behind the last comma is not
        // lost, even when it is empty.
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    std::sort(list.begin(), list.end());
    return list;
}

// Joins each entry of x with each entry of y, x in front: "g" with "s" and "str" gives "gs" and
// "gstr". If either list is empty the result is empty too. Duplicates are kept; ValidNamesText
// removes them later.
AffixList Standards::CombineLists(const AffixList& x, const AffixList& y) {
    AffixList combined;
    combined.reserve(x.size() * y.size());
    for (const std::u16string& a : x)
        for (const std::u16string& b : y) combined.push_back(a + b);
    std::sort(combined.begin(), combined.end());
    return combined;
}

void Standards::DropInnerTypeChars(AffixList& list) {
    // A type-declaration character may only end a name.
    std::erase_if(list, [](const std::u16string& entry) {
        // The last character is left out of the search, so "_x$" stays and "$_x" goes. Writing i +
        // 1 on the left keeps the comparison right for an empty entry, where size() - 1 would wrap
        // around.
        for (size_t i = 0; i + 1 < entry.size(); ++i)
            if (IsTypeDeclarationChar(entry[i])) return true;
        return false;
    });
}

// Cuts the longest fitting prefix off the name: "strName" with "s" and "str" leaves "Name". The
// name is left alone if nothing fits. An empty prefix fits any non-empty name, subject to the
// upper-case test, and then removes nothing.
bool Standards::MatchPrefix(std::u16string_view& name, const AffixList& prefixes, bool requireUpper) {
    bool matched = false;
    size_t best = 0;
    for (const std::u16string& p : prefixes) {
        // A prefix must leave at least one character of the name. This also makes the access to
        // name[p.size()] below valid, and it means that an empty name matches nothing.
        if (p.size() >= name.size() || p.size() < best) continue;
        if (name.compare(0, p.size(), p) != 0) continue;
        // The character behind the prefix shows where the prefix ends: with this test "s" does not
        // fit "strName", because a lower-case "t" follows, whereas "str" does.
        if (requireUpper && !IsUpper(name[p.size()])) continue;
        best = p.size();
        matched = true;
    }
    if (matched) name.remove_prefix(best);
    return matched;
}

// The counterpart at the end of the name, without a test of case. Again something has to remain,
// so "$" alone does not match the suffix "$", while "x$" becomes "x".
bool Standards::MatchSuffix(std::u16string_view& name, const AffixList& suffixes) {
    bool matched = false;
    size_t best = 0;
    for (const std::u16string& s : suffixes) {
        if (s.size() >= name.size() || s.size() < best) continue;
        if (name.compare(name.size() - s.size(), s.size(), s) != 0) continue;
        best = s.size();
        matched = true;
    }
    if (matched) name.remove_suffix(best);
    return matched;
}

// The matching is done on a view of the string; only the length of what is left is used for the
// cut, because erasing moves the characters the view points at.
bool Standards::MatchPrefix(std::u16string& name, const AffixList& prefixes, bool requireUpper) {
    std::u16string_view rest = name;
    if (!MatchPrefix(rest, prefixes, requireUpper)) return false;
    name.erase(0, name.size() - rest.size());
    return true;
}

bool Standards::MatchSuffix(std::u16string& name, const AffixList& suffixes) {
    std::u16string_view rest = name;
    if (!MatchSuffix(rest, suffixes)) return false;
    name.resize(rest.size());
    return true;
}

// Turns the two texts of a record into the lists used for matching. It has to run again whenever
// the texts change, since the matching never looks at the texts themselves.
void Standards::BuildLists(NamingRecord& record) {
    std::u16string_view p = record.Prefixes;
    std::u16string_view s = record.Suffixes;
    // A side left blank while the other is filled gets the marker that no name can hold. Without
    // it the blank side would become an empty affix that fits everything, and a record with only
    // the prefix "chk" would accept any name through its suffix. If both sides are blank, both
    // lists stay open and the record asks for nothing.
    if (p.empty() && !s.empty()) p = kNotAllowed;
    if (s.empty() && !p.empty()) s = kNotAllowed;
    record.PrefixList = SplitList(p);
    record.SuffixList = SplitList(s);
}

// Appends a record and returns its number, or 0 if a live record already has the key. Keys are
// compared in lower case but stored as given. Appending may move the records, so pointers from
// FindRecord must not be kept across this call.
int32_t Standards::Add(std::u16string_view key, std::u16string_view prefixes, std::u16string_view suffixes,
                       NamingRecordKind kind) {
    // As the kinds include Control, the key is also looked up without its library name:
    // "MSComctlLib.TabStrip" is refused when "TabStrip" exists.
    if (FindRecord(key, kAllKinds)) return 0;
    // Storage holds one value per key, so no kind may share a key with another record: a file can
    // hold kinds beyond the known ones, which the lookup by kinds does not see.
    if (auto rows = byKey_.find(TextView::Lower(key)); rows != byKey_.end())
        for (int32_t nr : rows->second)
            if (!records_[static_cast<size_t>(nr)].Deleted) return 0;
    NamingRecord record;
    record.Key = std::u16string(key);
    record.Prefixes = WithoutBlanks(prefixes);
    record.Suffixes = WithoutBlanks(suffixes);
    record.Kind = kind;
    record.BuiltIn = addingBuiltIns_;
    BuildLists(record);
    records_.push_back(std::move(record));
    // Read after the record has been appended, so the count is the position of the new record.
    const int32_t recordNr = RecordCount();
    byKey_[TextView::Lower(key)].push_back(recordNr);
    return recordNr;
}

// Numbers outside 1 to RecordCount give false, so Remove ignores them, just as it ignores built-in
// records.
bool Standards::Removable(int32_t recordNr) const {
    return recordNr >= 1 && recordNr <= RecordCount() && !records_[static_cast<size_t>(recordNr)].BuiltIn;
}

// The record is only flagged, because record numbers are positions that byKey_ and index_ hold;
// erasing it would shift those behind it. Lookups skip flagged records, and the key may then be
// added again.
void Standards::Remove(int32_t recordNr) {
    if (Removable(recordNr)) records_[static_cast<size_t>(recordNr)].Deleted = true;
}

// Adds the default rows of one style and resets the switches. Nothing is cleared first: a key that
// is already there keeps its present record, since Add refuses the default one. Restore clears
// beforehand.
void Standards::SetDefaults(StandardStyle style) {
    // While this is set, Add marks records as built-in, which keeps Remove away from them. It must
    // be reset before records of the user are added.
    addingBuiltIns_ = true;
    // The number of the style selects the bit, so style 0 belongs to S0 and style 3 to S3.
    const unsigned bit = 1u << static_cast<unsigned>(style);
    for (const DefaultRecord& d : kDefaults)
        if (d.styles & bit) Add(d.key, d.prefixes, d.suffixes, d.kind);
    addingBuiltIns_ = false;
    Switches = NamingSwitches{};
    if (style == StandardStyle::VBA) Switches.CheckCtrls = CheckLevel::Ignore;
}

void Standards::Clear() {
    Switches = NamingSwitches{};
    // Keeps slot 0, on which the numbering from 1 rests.
    records_.resize(1);
    byKey_.clear();
    IncompatibleVersion = false;
}

void Standards::Restore(StandardStyle style, bool keepVersionIncompatible) {
    // Has to be read before Clear, which resets the flag.
    const bool incompatible = IncompatibleVersion;
    Clear();
    SetDefaults(style);
    if (keepVersionIncompatible) IncompatibleVersion = incompatible;
}

// Builds a snapshot of lower-case keys with their record numbers. Once it exists FindRecord uses
// nothing else, so records added later are found only after another call. Removing a record or
// changing its affixes needs no new index, as those are read from the record itself.
void Standards::Prepare() {
    index_.clear();
    index_.reserve(records_.size());
    for (int32_t nr = 1; nr <= RecordCount(); ++nr)
        index_.emplace_back(TextView::Lower(records_[static_cast<size_t>(nr)].Key), nr);
    // The stable sort keeps rows with equal keys in record order, so that the earliest suitable
    // record is found first.
    std::stable_sort(index_.begin(), index_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    prepared_ = true;
}

// The key must already be in lower case, like the keys of the index, because the comparison is
// exact.
const NamingRecord* Standards::FindInIndex(std::u16string_view lowerKey,
                                           std::initializer_list<NamingRecordKind> kinds) const {
    auto row = std::lower_bound(index_.begin(), index_.end(), lowerKey,
                                [](const auto& entry, std::u16string_view key) { return entry.first < key; });
    // Keys are unique among records that are not deleted; a removed record may share its key
    // with a later one, so the rows of one key are looked through.
    for (; row != index_.end() && row->first == lowerKey; ++row) {
        // The index may date from a time with more records; a number past the present end is
        // skipped, as it would read beyond the vector.
        if (row->second > RecordCount()) continue;
        const NamingRecord& record = records_[static_cast<size_t>(row->second)];
        if (!record.Deleted && Contains(kinds, record.Kind)) return &record;
    }
    return nullptr;
}

// Returns the live record of one of the given kinds, or nullptr. The pointer leads into records_
// and lasts only until records are added or cleared. Control records are looked up by the class
// part of the key, the other kinds by the whole key.
const NamingRecord* Standards::FindRecord(std::u16string_view key,
                                          std::initializer_list<NamingRecordKind> kinds) const {
    if (prepared_) {
        const bool otherKinds =
            std::any_of(kinds.begin(), kinds.end(), [](Kind k) { return k != Kind::Control; });
        // The whole key is tried first and the class part afterwards, so a type named with a dot
        // is found under its full name before a control can answer. For controls alone this first
        // search is left out.
        if (otherKinds)
            if (const NamingRecord* found = FindInIndex(TextView::Lower(key), kinds)) return found;
        if (!Contains(kinds, Kind::Control)) return nullptr;
        return FindInIndex(TextView::Lower(ClassPart(key)), kinds);
    }
    // Without the index: kind by kind, the first record of that kind and key in record order.
    for (Kind kind : kinds) {
        // The key depends on the kind, so it is worked out anew on each round.
        auto rows = byKey_.find(TextView::Lower(kind == Kind::Control ? ClassPart(key) : key));
        if (rows == byKey_.end()) continue;
        for (int32_t nr : rows->second) {
            const NamingRecord& record = records_[static_cast<size_t>(nr)];
            if (record.Kind == kind && !record.Deleted) return &record;
        }
    }
    return nullptr;
}

// The affixes asked for by the scope, or open lists if scope is not checked, has no record, or is
// switched off for this kind. Codes 12 and 14 are the kinds judged by the "Enum name" and "Type
// name" records, and 8 is the one judged by "Constant".
Standards::Lists Standards::GetScopeLists(NameScope scope, NameKind kind) const {
    const int32_t k = Code(kind);
    const auto s = static_cast<size_t>(scope);
    if (scope != NameScope::None && s < kScopeKeys.size() && kScopeKeys[s] && Switches.CheckScope &&
        !((k == 12 || k == 14) && Switches.IgnoreStructScope) && !(k == 8 && Switches.IgnoreConstScope))
        if (const NamingRecord* record = FindRecord(kScopeKeys[s], {Kind::Scope}))
            return {record->PrefixList, record->SuffixList};
    return {OpenList(), OpenList()};
}

// Puts the prefixes of a special record in front of, and its suffixes behind, each entry of both
// lists. With "a" from the "Array" record, an Integer with prefix "i" and suffix "%" gets the
// prefix "ai" and the suffix "a%". A special record without affixes, or a missing one, leaves the
// lists as they are.
void Standards::MergeExtraAffixes(Lists& lists, std::u16string_view special) const {
    const NamingRecord* record = FindRecord(special, {Kind::Special});
    if (!record || (record->Prefixes.empty() && record->Suffixes.empty())) return;
    // Split afresh from the text, because the stored list would hold the "not allowed" marker for
    // a blank side. Here a blank side must give an empty list, which adds no combinations.
    const AffixList x = record->Prefixes.empty() ? AffixList{} : SplitList(record->Prefixes);
    const AffixList z = record->Suffixes.empty() ? AffixList{} : SplitList(record->Suffixes);
    auto merge = [&](const AffixList& list) {
        AffixList merged = CombineLists(x, list);
        AffixList after = CombineLists(list, z);
        merged.insert(merged.end(), after.begin(), after.end());
        if (merged.empty()) return OpenList();
        std::sort(merged.begin(), merged.end());
        return merged;
    };
    AffixList prefixes = merge(lists.prefixes);
    lists.suffixes = merge(lists.suffixes);
    lists.prefixes = std::move(prefixes);
}

// Finds the record that governs the type part of a name and returns copies of its lists. The kind
// decides where to look and which default steps in; if no record is found, open lists are returned
// and the type asks for nothing.
Standards::Lists Standards::GetTypeLists(std::u16string_view typeName, NameKind kind, bool arrayFlag,
                                         VBVersionCode vbVersion) const {
    if (!Switches.CheckType) return {OpenList(), OpenList()};
    // A fixed-length string ("String * 20") is a String.
    if (typeName.size() >= 7 && TextView::Lower(typeName.substr(0, 7)) == u"string ") {
        // The asterisk decides: "String * 20" has it at position 7 and is treated as "string",
        // whereas other text behind the blank leaves the type name unchanged.
        size_t next = typeName.find_first_not_of(u" \t", 7);
        if (next != std::u16string_view::npos && typeName[next] == u'*') typeName = u"string";
    }
    // With this switch the element type does not count and an array is judged by the "Array"
    // record alone. Otherwise the array affixes are merged with those of the element type at the
    // end.
    if (arrayFlag && Switches.IgnoreArrayType) {
        // A standard without an "Array" record asks nothing of arrays.
        if (const NamingRecord* array = FindRecord(u"Array", {Kind::Special}))
            return {array->PrefixList, array->SuffixList};
        return {OpenList(), OpenList()};
    }
    const NamingRecord* record = nullptr;
    auto typeOrDefault = [&](std::u16string_view fallback) {
        record = FindRecord(typeName, {Kind::Type});
        if (!record) record = FindRecord(fallback, {Kind::Type});
    };
    switch (Code(kind)) {
        case 5:
        case 16:
            typeOrDefault(u"Default Type record");
            break;
        case 6:
            typeOrDefault(u"Default Structure record");
            break;
        case 7:
        case 17:
            typeOrDefault(u"Default Enum type");
            break;
        case 8:
            // Constants are judged by this one record, whatever their type.
            record = FindRecord(u"Constant", {Kind::Special});
            break;
        case 9:
        case 11:
            record = FindRecord(typeName, {Kind::Control});
            break;
        case 10:
            record = FindRecord(typeName, {Kind::Module});
            break;
        case 12:
            record = FindRecord(u"Enum name", {Kind::Special});
            break;
        case 14:
            record = FindRecord(u"Type name", {Kind::Special});
            break;
        case 13:
            break;
        case 18:
            // A control comes first, then a type or module, and last the general default. Whether
            // a control was found matters again below, where the pointer affixes are added.
            record = FindRecord(typeName, {Kind::Control});
            if (!record) record = FindRecord(typeName, {Kind::Type, Kind::Module});
            if (!record) record = FindRecord(u"Default (any other type)", {Kind::Type});
            break;
        case 0:
        case 2:
        case 3:
        case 4:
        case 15:
            // An empty type name means the type was not declared; the implicit type is then Object
            // from VB2002 on and Variant before.
            if (!typeName.empty())
                record = FindRecord(typeName, {Kind::Type, Kind::Module, Kind::Control});
            else
                record = FindRecord(
                    vbVersion < VBVersionCode::VB2002 ? u"Variant (implicit)" : u"Object (implicit)",
                    {Kind::Type});
            break;
        default:  // 1 and the codes above 18
            record = FindRecord(typeName, {Kind::Type});
            break;
    }
    if (!record) return {OpenList(), OpenList()};
    // The merging below changes these copies; the record keeps its own lists for the next lookup.
    Lists lists{record->PrefixList, record->SuffixList};
    // The pointer affixes go in before the array affixes, so those of the array end up outermost:
    // "txt" becomes "otxt" and then "aotxt".
    if (Code(kind) == 18 && record->Kind == Kind::Control) MergeExtraAffixes(lists, u"Control pointer");
    if (arrayFlag) MergeExtraAffixes(lists, u"Array");
    return lists;
}

// Tells from the switches alone whether a name goes unchecked. The name plays no part, which lets
// NameChecker store the answer. Kinds without a case of their own are not excluded.
bool Standards::ExcludedBySwitches(NameKind kind, NameScope scope) const {
    bool excluded = false;
    switch (Code(kind)) {
        case 1:
            excluded = Excluded(Switches.CheckSubs, scope);
            break;
        case 2:
            excluded = Excluded(Switches.CheckFuncs, scope);
            break;
        case 3:
            excluded = Excluded(Switches.CheckProps, scope);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 18:
            // Parameters follow their own switch and not the one for variables. Only Ignore
            // excludes them, as the split into public and private does not apply.
            if (scope == NameScope::ByRef || scope == NameScope::ByVal)
                excluded = Switches.CheckParams == CheckLevel::Ignore;
            else
                excluded = Excluded(Switches.CheckVars, scope);
            break;
        case 8:
            excluded = Excluded(Switches.CheckConsts, scope);
            break;
        case 12:
        case 14:
            excluded = Excluded(Switches.CheckStructs, scope);
            break;
        case 9:
        case 11:
            excluded = Switches.CheckCtrls == CheckLevel::Ignore;
            break;
        case 10:
            excluded = Switches.CheckModules == CheckLevel::Ignore;
            break;
        default:
            break;
    }
    return excluded;
}

// A name is also passed over if an Ignore record has it as its key; the whole name must match,
// regardless of case.
bool Standards::CheckIgnore(std::u16string_view name, NameKind kind, NameScope scope) const {
    return ExcludedBySwitches(kind, scope) || FindRecord(name, {Kind::Ignore}) != nullptr;
}

// Tries four layouts in turn: scope prefix with type suffix, type prefix with scope suffix, both
// as one prefix, both as one suffix. For a Global Integer "gCount%" fits the first; "giCount"
// fails the first two and fits the third through the joined prefix "gi", leaving "Count".
bool Standards::NameMatches(NameKind kind, std::u16string_view name, const Lists& scopeLists,
                            const Lists& typeLists, const AffixList& joinedPrefixes,
                            const AffixList& joinedSuffixes, const NamingSwitches& switches) {
    const bool allCaps = kind == NameKind::Constant && switches.ConstALLCAPS;
    const bool requireUpper = allCaps || switches.ProperCase;
    std::u16string_view rest = name;
    bool matched =
        MatchPrefix(rest, scopeLists.prefixes, requireUpper) && MatchSuffix(rest, typeLists.suffixes);
    if (!matched) {
        // An attempt may have cut off a prefix before its suffix failed, so each new one starts
        // from the full name.
        rest = name;
        matched =
            MatchSuffix(rest, scopeLists.suffixes) && MatchPrefix(rest, typeLists.prefixes, requireUpper);
    }
    if (!matched) {
        rest = name;
        matched = MatchPrefix(rest, joinedPrefixes, requireUpper);
        if (!matched) {
            rest = name;
            matched = MatchSuffix(rest, joinedSuffixes);
        }
    }
    if (!matched) return false;
    // What remains after the affixes must be free of lower-case letters. The affixes themselves
    // are exempt, so "cMAX_SIZE" passes with the prefix "c".
    if (allCaps) return std::all_of(rest.begin(), rest.end(), IsUpper);
    // Matching a joined suffix does not look at the case of the first letter, so it is tested
    // here: with ProperCase the Local Integer "count%" matches through "%" but is refused for its
    // "c".
    return !switches.ProperCase || (!rest.empty() && IsUpper(rest.front()));
}

// Returns true for a valid or unchecked name and leaves validNames alone then; only a refused name
// fills it with the forms that would pass.
bool Standards::CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                           std::u16string_view typeName, VBVersionCode vbVersion,
                           std::u16string& validNames) const {
    if (CheckIgnore(name, kind, scope)) return true;
    const Lists scopeLists = GetScopeLists(scope, kind);
    const Lists typeLists = GetTypeLists(typeName, kind, arrayFlag, vbVersion);
    // The switch matters only for joined affixes: scope "g" and type "s" give "gs" or, the other
    // way round, "sg".
    AffixList prefixes = Switches.ScopeBeforeType ? CombineLists(scopeLists.prefixes, typeLists.prefixes)
                                                  : CombineLists(typeLists.prefixes, scopeLists.prefixes);
    DropInnerTypeChars(prefixes);
    AffixList suffixes = Switches.ScopeBeforeType ? CombineLists(scopeLists.suffixes, typeLists.suffixes)
                                                  : CombineLists(typeLists.suffixes, scopeLists.suffixes);
    DropInnerTypeChars(suffixes);
    if (NameMatches(kind, name, scopeLists, typeLists, prefixes, suffixes, Switches)) return true;
    // The type character has to go before the name becomes a placeholder. Inside the angle
    // brackets it would no longer be the last character, and DropInnerTypeChars would throw out
    // every form.
    validNames = GetValidNames(kind, WithoutTypeSuffix(name), scope, arrayFlag, typeName, vbVersion);
    return false;
}

// Builds the text without testing the name first, so it also lists forms for a name that is
// already valid.
std::u16string Standards::GetValidNames(NameKind kind, std::u16string_view name, NameScope scope,
                                        bool arrayFlag, std::u16string_view typeName,
                                        VBVersionCode vbVersion) const {
    std::u16string placeholder;
    PlaceholderInto(kind, name, Switches, placeholder);
    return ValidNamesText(GetScopeLists(scope, kind), GetTypeLists(typeName, kind, arrayFlag, vbVersion),
                          placeholder, Switches.ScopeBeforeType, nullptr);
}

// Builds the same four layouts that NameMatches accepts and lists them in sorted order. A Global
// Integer "Count" with default affixes and scope first gives "Valid: g<Count>%, gi<Count>"; the
// two layouts that need a scope suffix fall away through the marker. If holes is given, it
// receives the offsets at which a placeholder can be inserted.
std::u16string Standards::ValidNamesText(const Lists& s, const Lists& t, std::u16string_view placeholder,
                                         bool scopeBeforeType, std::vector<size_t>* holes) {
    std::u16string middle;
    middle.reserve(placeholder.size() + 2);
    middle += u'<';
    middle += placeholder;
    middle += u'>';
    const AffixList middleList{middle};

    const AffixList combinedPrefixes =
        scopeBeforeType ? CombineLists(s.prefixes, t.prefixes) : CombineLists(t.prefixes, s.prefixes);
    const AffixList combinedSuffixes =
        scopeBeforeType ? CombineLists(s.suffixes, t.suffixes) : CombineLists(t.suffixes, s.suffixes);
    AffixList candidates;
    auto crossJoin = [&](const AffixList& a, const AffixList& c) {
        const AffixList joined = CombineLists(CombineLists(a, middleList), c);
        candidates.insert(candidates.end(), joined.begin(), joined.end());
    };
    crossJoin(s.prefixes, t.suffixes);
    crossJoin(t.prefixes, s.suffixes);
    crossJoin(OpenList(), combinedSuffixes);
    crossJoin(combinedPrefixes, OpenList());

    // Sorting brings equal forms together for unique. They are common: with a Local Integer, whose
    // scope has no affixes, "i<Count>" arises both from the type prefix alone and from the joined
    // prefix.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    DropInnerTypeChars(candidates);
    std::u16string text;
    for (const std::u16string& candidate : candidates) {
        // The marker may have been joined with other affixes, so it is looked for anywhere in the
        // form.
        if (candidate.find(kNotAllowed) != std::u16string::npos) continue;
        size_t first = candidate.find_first_not_of(u' ');
        if (first == std::u16string::npos) continue;
        size_t last = candidate.find_last_not_of(u' ');
        // The separator goes in before the hole is measured, since the offset counts from the
        // start of the whole result. If "i<>" is the first form, the hole is 7 + 0 + 1 + 1 = 9,
        // just behind the "<".
        if (!text.empty()) text += u", ";
        // Only asked for when no prefix holds "<": the first one opens the placeholder.
        if (holes) holes->push_back(kValidPrefix.size() + text.size() + candidate.find(u'<') + 1 - first);
        text.append(candidate, first, last - first + 1);
    }
    if (text.empty()) {
        // The fixed message has no place for a name, so no offsets may remain, not even ones the
        // caller's vector held before.
        if (holes) holes->clear();
        return std::u16string(kNothingValid);
    }
    return std::u16string(kValidPrefix) + text;
}

// Menu names are tested only when controls are fully tested. With MenuCumu the name must also
// begin with that of its parent, regardless of case: "mnuFileOpen" under "mnuFile".
bool Standards::CheckMenu(std::u16string_view menuName, std::u16string_view parentMenuName) const {
    if (Switches.CheckCtrls != CheckLevel::Test) return true;
    std::u16string unused;
    bool valid = CheckValid(NameKind::MenuItem, menuName, NameScope::None, false, u"Menu",
                            VBVersionCode::VBA7, unused);
    if (valid && Switches.MenuCumu && !parentMenuName.empty())
        valid = TextView::Lower(menuName).starts_with(TextView::Lower(parentMenuName));
    return valid;
}

// Returns an empty string for a valid name. If the name lacks its parent's name at the start, the
// answer is just that beginning, such as "mnuFile...".
std::u16string Standards::GetValidMenuNames(std::u16string_view menuName,
                                            std::u16string_view parentMenuName) const {
    if (CheckMenu(menuName, parentMenuName)) return {};
    if (Switches.MenuCumu && !parentMenuName.empty() && !menuName.starts_with(parentMenuName))
        return std::u16string(parentMenuName) + u"...";
    return GetValidNames(NameKind::MenuItem, menuName, NameScope::None, false, u"Menu", VBVersionCode::VBA7);
}

// Tells whether a whole group of checks has anything switched on, unlike ExcludedBySwitches, which
// judges a single kind: code 1 here covers subs, properties and functions together, and code 4
// includes parameters only for the Local scope. TestPrivateOnly counts as switched on, except for
// code 19, which wants Test.
bool Standards::CheckEnabled(NameKind kind, NameScope scope) const {
    const NamingSwitches& s = Switches;
    constexpr CheckLevel ignore = CheckLevel::Ignore;
    switch (Code(kind)) {
        case 1:
            return !(s.CheckSubs == ignore && s.CheckProps == ignore && s.CheckFuncs == ignore);
        case 4:
            if (scope == NameScope::Local)
                return !(s.CheckVars == ignore && s.CheckParams == ignore && s.CheckConsts == ignore);
            return !(s.CheckVars == ignore && s.CheckConsts == ignore);
        case 9:
            return s.CheckCtrls != ignore;
        case 10:
            return s.CheckModules != ignore;
        case 14:
            return s.CheckStructs != ignore;
        case 19:
            return s.CheckParams == CheckLevel::Test;
        default:
            return true;
    }
}

// Pairs each live key of one kind with its record number, in record order; the number is what
// SaveRecord and Remove take.
std::vector<std::pair<std::u16string, int32_t>> Standards::ListFill(NamingRecordKind kind) const {
    std::vector<std::pair<std::u16string, int32_t>> items;
    for (int32_t nr = 1; nr <= RecordCount(); ++nr) {
        const NamingRecord& record = records_[static_cast<size_t>(nr)];
        if (record.Kind == kind && !record.Deleted) items.emplace_back(record.Key, nr);
    }
    return items;
}

void Standards::SaveRecord(std::u16string_view prefixes, std::u16string_view suffixes, int32_t recordNr) {
    // A negative number turns into a huge index, so at() throws for it just as for one past the
    // end.
    NamingRecord& record = records_.at(static_cast<size_t>(recordNr));
    // ";" separates the fields of a stored record.
    record.Prefixes = std::u16string(prefixes);
    record.Suffixes = std::u16string(suffixes);
    std::replace(record.Prefixes.begin(), record.Prefixes.end(), u';', u',');
    std::replace(record.Suffixes.begin(), record.Suffixes.end(), u';', u',');
    // The lists must follow the new texts. As ";" has become ",", an entry such as "a;b" now
    // counts as two affixes.
    BuildLists(record);
}

// Notes once whether there are names to ignore at all, so that CheckValid can skip that lookup for
// each name. Ignore records added afterwards are not noticed.
NameChecker::NameChecker(const Standards& standard) : standard_(standard) {
    for (int32_t nr = 1; nr <= standard.RecordCount(); ++nr) {
        const NamingRecord& record = standard.Record(nr);
        if (record.Kind == Kind::Ignore && !record.Deleted) ignoreRecords_ = true;
    }
}

// Returns the cached data for one combination of kind, scope, array flag, type and version,
// building it on first use. Entries are not rebuilt, so the records and switches must stay as they
// were while the checker is in use.
const NameChecker::Entry& NameChecker::EntryFor(NameKind kind, NameScope scope, bool arrayFlag,
                                                std::u16string_view typeName, VBVersionCode vbVersion) {
    // The first four characters have fixed places and the type name takes the rest, so two
    // different combinations cannot give the same key. The type name goes in as spelled, so
    // another casing gets its own entry.
    key_.clear();
    key_ += static_cast<char16_t>(Code(kind));
    key_ += static_cast<char16_t>(scope);
    key_ += static_cast<char16_t>(arrayFlag);
    key_ += static_cast<char16_t>(vbVersion);
    key_ += typeName;
    if (auto found = entries_.find(key_); found != entries_.end()) return found->second;

    Entry entry;
    const NamingSwitches& switches = standard_.Switches;
    entry.excluded = standard_.ExcludedBySwitches(kind, scope);
    entry.scope = standard_.GetScopeLists(scope, kind);
    entry.type = standard_.GetTypeLists(typeName, kind, arrayFlag, vbVersion);
    const Standards::Lists& s = entry.scope;
    const Standards::Lists& t = entry.type;
    // Joined and filtered by the same steps as in Standards::CheckValid; a difference here would
    // make the two give different verdicts.
    entry.joinedPrefixes = switches.ScopeBeforeType ? Standards::CombineLists(s.prefixes, t.prefixes)
                                                    : Standards::CombineLists(t.prefixes, s.prefixes);
    Standards::DropInnerTypeChars(entry.joinedPrefixes);
    entry.joinedSuffixes = switches.ScopeBeforeType ? Standards::CombineLists(s.suffixes, t.suffixes)
                                                    : Standards::CombineLists(t.suffixes, s.suffixes);
    Standards::DropInnerTypeChars(entry.joinedSuffixes);
    // A form is a prefix, the placeholder in angle brackets and a suffix. Without "<" in the
    // prefixes, two forms compare at or before the "<" unless their prefixes are equal, and then
    // after the name: the order, the duplicates, the forms dropped for a misplaced type character
    // or "*-?" and the blanks trimmed are those of any placeholder that holds neither.
    auto holdsOpening = [](const std::u16string& affix) { return affix.find(u'<') != std::u16string::npos; };
    // Only prefixes matter, because the first "<" of a form is taken as the start of the
    // placeholder, and a suffix comes behind it.
    entry.patternUsable = std::none_of(s.prefixes.begin(), s.prefixes.end(), holdsOpening) &&
                          std::none_of(t.prefixes.begin(), t.prefixes.end(), holdsOpening);
    if (entry.patternUsable)
        entry.pattern = Standards::ValidNamesText(s, t, u"", switches.ScopeBeforeType, &entry.holes);
    return entries_.emplace(key_, std::move(entry)).first->second;
}

bool NameChecker::CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                             std::u16string_view typeName, VBVersionCode vbVersion,
                             std::u16string& validNames) {
    if (CheckValid(kind, name, scope, arrayFlag, typeName, vbVersion)) return true;
    validNames.assign(validNames_);
    return false;
}

// For a refused name the text is left in validNames_, where the next refused name overwrites it.
bool NameChecker::CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                             std::u16string_view typeName, VBVersionCode vbVersion) {
    const Entry& entry = EntryFor(kind, scope, arrayFlag, typeName, vbVersion);
    if (entry.excluded) return true;
    // Without records of names to ignore, no name is found among them.
    if (ignoreRecords_ && standard_.FindRecord(name, {Kind::Ignore})) return true;
    const NamingSwitches& switches = standard_.Switches;
    if (Standards::NameMatches(kind, name, entry.scope, entry.type, entry.joinedPrefixes,
                               entry.joinedSuffixes, switches))
        return true;

    const std::u16string_view stripped = WithoutTypeSuffix(name);
    PlaceholderInto(kind, stripped, switches, placeholder_);
    // A placeholder with a type character or the marker inside would have its forms dropped, which
    // the stored pattern cannot show. A name such as "a$b" therefore goes the long way through
    // GetValidNames.
    const bool plain = std::none_of(placeholder_.begin(), placeholder_.end(), IsTypeDeclarationChar) &&
                       placeholder_.find(kNotAllowed) == std::u16string::npos;
    if (!entry.patternUsable || !plain) {
        validNames_ = standard_.GetValidNames(kind, stripped, scope, arrayFlag, typeName, vbVersion);
        return false;
    }
    // Inserts the placeholder at each hole. For a Local Integer the pattern "Valid: <>%, i<>" has
    // holes at 8 and 14, and "Count" turns it into "Valid: <Count>%, i<Count>". The offsets refer
    // to the pattern, so they stay right while the output grows.
    validNames_.clear();
    size_t from = 0;
    for (size_t hole : entry.holes) {
        validNames_.append(entry.pattern, from, hole - from);
        validNames_ += placeholder_;
        from = hole;
    }
    // Adds what follows the last hole. Without holes this is the whole pattern, namely the message
    // that nothing is valid.
    validNames_.append(entry.pattern, from);
    return false;
}

}  // namespace codrovan
