// The rule table of the problem store: loading the built-in rule resource, the directive keywords
// and the queries over rules and language-feature names.
#include <memory>
#include <unordered_map>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using TextView::Number;
using VBBuiltins::CLng;
using VBBuiltins::IsNumeric;
using VBBuiltins::Val;

// The names problems of reference type 7 point at by index. "While" stands twice; a lookup by name
// finds the first.
constexpr std::u16string_view kFeatureNames[] = {
    u"",
    u"ChrB",
    u"ChrW",
    u"Command",
    u"CurDir",
    u"Environ",
    u"Error",
    u"Format",
    u"Hex",
    u"LCase",
    u"Left",
    u"LeftB",
    u"LTrim",
    u"Mid",
    u"MidB",
    u"Oct",
    u"Right",
    u"RightB",
    u"RTrim",
    u"Space",
    u"Str",
    u"Trim",
    u"UCase",
    u"Chr",
    u"Replace",
    u"VarPtr",
    u"ObjPtr",
    u"StrPtr",
    u"LSet",
    u"RSet",
    u"CVErr",
    u"Null",
    u"And",
    u"Or",
    u"Not",
    u"Xor",
    u"Imp",
    u"Eqv",
    u"GoSub",
    u"Return",
    u"ScaleMode",
    u"ScaleWidth",
    u"ScaleHeight",
    u"PopupMenu",
    u"Printer",
    u"Printers",
    u"Clipboard",
    u"Forms",
    u"Circle",
    u"Cls",
    u"PSet",
    u"Line",
    u"Point",
    u"Name",
    u"Tag",
    u"IsEmpty",
    u"LinkExecute",
    u"LinkPoke",
    u"LinkRequest",
    u"LinkOpen",
    u"LinkSend",
    u"LinkMode",
    u"LinkTimeOut",
    u"LinkTopic",
    u"LinkItem",
    u"App",
    u"Load",
    u"Unload",
    u"LenB",
    u"InputB",
    u"Drag",
    u"DragMode",
    u"DragIcon",
    u"OLEDragMode",
    u"OLEDropMode",
    u"OLEDrag",
    u"OLEDropAllowed",
    u"DragDrop",
    u"DragOver",
    u"OLEDragOver",
    u"OLEDragDrop",
    u"OLEGiveFeedback",
    u"OLECompleteDrag",
    u"OLESetData",
    u"OLEStartDrag",
    u"vbCFLink",
    u"OleRequestPendingMsgText",
    u"OleRequestPendingMsgTitle",
    u"OleRequestPendingTimeout",
    u"OleServerBusyMsgText",
    u"OleServerBusyMsgTitle",
    u"OleServerBusyRaiseError",
    u"OleServerBusyTimeout",
    u"LogEvent",
    u"LogMode",
    u"LogPath",
    u"StartLogging",
    u"StartMode",
    u"PrevInstance",
    u"AscB",
    u"InStrB",
    u"Calendar",
    u"IMEStatus",
    u"VarPtrArray",
    u"VarPtrStringArray",
    u"vbDataObject",
    u"vbUnicode",
    u"vbFromUnicode",
    u"vbDefaultButton4",
    u"vbAlias",
    u"vbDatabaseCompare",
    u"Exit",
    u"+=",
    u"-=",
    u"^=",
    u"*=",
    u"/=",
    u"\\=",
    u"&=",
    u"Asc",
    u"AscW",
    u"ChrW$",
    u"AndAlso",
    u"OrElse",
    u"vbNullChar",
    u"vbBack",
    u"vbTab",
    u"vbLf",
    u"vbVerticalTab",
    u"vbFormFeed",
    u"vbCr",
    u"vbCrLf",
    u"vbNewline",
    u"<<=",
    u">>=",
    u"If..Then",
    u"If..End If",
    u"Else",
    u"ElseIf",
    u"While",
    u"Do",
    u"For",
    u"Try",
    u"Catch",
    u"Finally",
    u"Select",
    u"Case",
    u"Using",
    u"With",
    u"SyncLock",
    u"Sub",
    u"Function",
    u"Property",
    u"While",
    u"True",
    u"False",
    u"DefBool",
    u"DefByte",
    u"DefInt",
    u"DefLng",
    u"DefLngLng",
    u"DefLngPtr",
    u"DefCur",
    u"DefSng",
    u"DefDbl",
    u"DefDate",
    u"DefStr",
    u"DefObj",
    u"DefVar",
};
// A problem record refers to a name by its position, so the order of the table matters: a name
// inserted in the middle renumbers all that follow. The assertion stops the build when the length
// changes without this number being changed too.
static_assert(std::size(kFeatureNames) == 169);

// Keywords a directive may use for every rule of a type, and of a severity.
constexpr std::u16string_view kTypeKeywords[] = {
    u"OPTIMIZATION,OPT", u"STYLE", u"FUNCTIONALITY,FUNC",    u"LOGIC",
    u"VB.NET",           u"",      u"DEAD,OPTIMIZATION,OPT", u"METRICS,STYLE"};
// Indexed by severity. ALL stands in the first three lists only, so a directive with it does not
// reach the rules of severity 3 through this table.
constexpr std::u16string_view kSeverityKeywords[] = {u"ALL,INFORMATION,INFO", u"ALL,WARNING,WARN",
                                                     u"ALL,CRITICAL,SEVERE", u"LIMITATION,INTERNAL"};

// The rule resource is Windows-1252 whatever the system's code page: its descriptions use that
// code page's dashes.
constexpr int kResourceCodePage = 1252;

// Puts a comma only between two non-empty parts: "A" and "B,C" give "A,B,C", and an empty addition
// leaves the list as it was. A stray comma would show up as an empty keyword where the list is
// split for display.
void AppendList(std::u16string& list, std::u16string_view more) {
    if (more.empty()) return;
    if (!list.empty()) list += u',';
    list += more;
}

// Empty fields are kept, so a line with seven tabs yields eight parts even when some are blank,
// which the field count in ParseRules relies on. The parts are views into the text passed in and
// must not outlive it.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) return parts;
        start = end + 1;
    }
}

// Only shows the message and returns, so a bad line is reported and the loading can go on with the
// next.
void ShowInternalError(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Internal error");
}

// The rule number of a line: the leading number of field 1 rounded, 0 when it starts with none.
int32_t RuleNumber(std::u16string_view field, int32_t maxKind) {
    double value = 0;
    try {
        value = Val(field);
    } catch (const VBError&) {
        return -1;  // an exponent beyond range: out of range like any other huge number
    }
    // The limits reach half a unit past the valid numbers, so whatever passes still rounds into 0
    // to maxKind, and CLng is not called with a value it cannot hold. Written as a negated
    // condition, the test also rejects a value that is not a number.
    if (!(value > -0.5 && value < maxKind + 0.5)) return -1;
    return CLng(value);
}

// Type, severity and category: a field that is no number stops the loading, as a conversion would.
int32_t IntegerField(std::u16string_view field) {
    // The error leaves ParseRules altogether, so no partly filled table is handed out. A wrong
    // field count or rule number, in contrast, costs only that line.
    if (!IsNumeric(field)) throw VBError(13, "Problems.LoadRules", "Type mismatch");
    return CLng(Val(field));
}

}  // namespace

// Turns the text of the resource into a table in which the rule number is the index. Each line
// holds eight fields separated by tabs. Slot 0 and the numbers that have no line keep a default
// rule, so every index up to kMaxProblemKind can be read.
std::shared_ptr<const std::vector<ProblemRule>> Problems::ParseRules(std::string_view resource) {
    auto parsed = std::make_shared<std::vector<ProblemRule>>(static_cast<size_t>(kMaxProblemKind) + 1);
    std::vector<ProblemRule>& rules = *parsed;
    const std::u16string text = CodePage::Decode(resource, kResourceCodePage);
    // ReadLineView moves the position past the line it returns, and the loop ends once the
    // position is no longer positive.
    int32_t position = 1;
    int32_t lineCount = 0;
    while (position > 0) {
        const std::u16string_view line = Fileread::ReadLineView(position, text);
        // Counted before blank lines are skipped, so that the number in the error message is the
        // true line number in the resource.
        ++lineCount;
        if (line.empty() || line.front() == u'\0') continue;
        const std::vector<std::u16string_view> fields = SplitAt(line, u'\t');
        if (fields.size() != 8) {
            ShowInternalError(u"Invalid review rules data: " + Number(Text::AscSafe(line)) + u"/" +
                              Number(lineCount) + u":" + std::u16string(line));
            continue;
        }
        const int32_t kind = RuleNumber(fields[0], kMaxProblemKind);
        if (kind < 1 || kind > kMaxProblemKind) {
            ShowInternalError(u"Invalid Kind number for rules: " + std::u16string(line));
            continue;
        }
        // If two lines carry the same rule number, the later one replaces the fields of the
        // earlier.
        ProblemRule& rule = rules[static_cast<size_t>(kind)];
        rule.Name = fields[1];
        rule.Type = IntegerField(fields[2]);
        rule.Severity = IntegerField(fields[3]);
        rule.VBNETCategory = IntegerField(fields[4]);
        rule.Keywords = TextView::Upper(fields[5]);
        rule.Aliases = TextView::Upper(fields[6]);
        rule.Description = fields[7];
    }
    // This must run before the directive keys are built below. Otherwise the keywords shared by a
    // type or severity would be displayed but would not match in DirectiveApplies.
    AddCategoryKeywords(rules);
    for (size_t kind = 1; kind < rules.size(); ++kind) {
        ProblemRule& rule = rules[kind];
        std::u16string all = rule.Keywords;
        AppendList(all, rule.Aliases);
        // Keywords and aliases are joined in lower case with a comma at both ends, so every key
        // has a comma on each side. "UNUSED" with alias "STYLE" becomes ",unused,style,".
        rule.DirectiveKeys = u"," + TextView::Lower(all) + u",";
    }
    return parsed;
}

// The parsing comes first, so an exception from it leaves the current table and the rule count as
// they were.
void Problems::LoadRules(std::string_view resource) {
    rules_ = ParseRules(resource);
    pkMaxProblem = kMaxProblemKind;
}

void Problems::LoadBuiltInRules() {
    // The built-in resource never changes, and a store is made for every analysis (and again
    // when the tables are emptied): it is read once, and every store shares the one table.
    static const std::shared_ptr<const std::vector<ProblemRule>> builtIn =
        ParseRules(ResourceBytes("REVIEW"));
    // The shared table is const, so no store can change the rules under another. LoadRules
    // replaces only this store's pointer and leaves the others on the built-in table.
    rules_ = builtIn;
    pkMaxProblem = kMaxProblemKind;
}

// Type keywords go into Keywords, which the reports print as hints, while severity keywords go
// into Aliases and only take part in matching. A rule of type 1 with keyword X ends up with
// "X,STYLE". The method appends, so it may run only once on a table.
void Problems::AddCategoryKeywords(std::vector<ProblemRule>& rules) {
    for (size_t kind = 1; kind < rules.size(); ++kind) {
        ProblemRule& rule = rules[kind];
        // A damaged table may hold other numbers; they get no keywords.
        if (rule.Type >= 0 && rule.Type < static_cast<int32_t>(std::size(kTypeKeywords)))
            AppendList(rule.Keywords, kTypeKeywords[rule.Type]);
        if (rule.Severity >= 0 && rule.Severity < static_cast<int32_t>(std::size(kSeverityKeywords)))
            AppendList(rule.Aliases, kSeverityKeywords[rule.Severity]);
    }
}

// The short form takes precedence over the long one, and the long form changes nothing but the
// VB.NET name. A type outside 0 to 7 gives an empty text.
std::u16string Problems::GetTypeName(int32_t type, bool longForm, bool shortForm) {
    static constexpr std::u16string_view longNames[] = {u"Optimization", u"Style",  u"Functionality",
                                                        u"Logic",        u"VB.NET", u"Limitation",
                                                        u"Dead code",    u"Metrics"};
    static constexpr std::u16string_view shortNames[] = {u"Opt",  u"Style", u"Func", u"Logic",
                                                         u".NET", u"Limit", u"Dead", u"Metr"};
    if (type < 0 || type > 7) return {};
    if (shortForm) return std::u16string(shortNames[type]);
    if (type == static_cast<int32_t>(ProblemType::VBNETCompatibility) && longForm)
        return u"VB.NET Compatibility";
    return std::u16string(longNames[type]);
}

std::u16string Problems::GetSeverityName(int32_t severity) {
    static constexpr std::u16string_view names[] = {u"Info", u"Warning", u"Critical", u"Limitation"};
    if (severity < 0 || severity > 3) return {};
    return std::u16string(names[severity]);
}

// Two pairs of categories share a text, so the name alone does not identify the category. Category
// 0 and unknown numbers that match no case give an empty text.
std::u16string Problems::GetVBNETProblemTypeName(int32_t pType) {
    switch (static_cast<VBNETUpgradeCategory>(pType)) {
        case VBNETUpgradeCategory::NotUpgradable:
            return u"Feature not upgradable";
        case VBNETUpgradeCategory::FixRequired:
            return u"Fix required before upgrade";
        case VBNETUpgradeCategory::FixRecommendedCode:
        case VBNETUpgradeCategory::FixRecommendedDesign:
            return u"Fix recommended before upgrade";
        case VBNETUpgradeCategory::FixBeforeOrAfter:
            return u"Can be fixed before or after upgrade";
        case VBNETUpgradeCategory::WorkAfterBehaviour:
        case VBNETUpgradeCategory::WorkAfterOther:
            return u"Work required after upgrade";
        default:
            return {};
    }
}

// The central access to the table, which the type, severity and description queries go through.
// Number 0 is accepted and gives the default rule, and any other number outside the table raises
// error 9 instead of reading past its end.
const ProblemRule& Problems::Rule(int32_t kind) const {
    if (kind < 0 || kind > pkMaxProblem) throw VBError(9, "Problems.Rule", "Subscript out of range");
    return (*rules_)[static_cast<size_t>(kind)];
}

int32_t Problems::GetType(int32_t kind) const {
    return Rule(kind).Type;
}

int32_t Problems::GetSeverity(int32_t kind) const {
    return Rule(kind).Severity;
}

std::u16string Problems::GetGeneralDescription(int32_t kind) const {
    return Rule(kind).Name;
}

std::u16string Problems::GetRuleDescription(int32_t kind) const {
    std::u16string description = Rule(kind).Description;
    // The category sentence is added for rules of every type, as true is passed here. A
    // description then ends with, for example, "Work required after upgrade."
    if (const int32_t category = GetVBNETProblemType(kind, true); category != 0)
        description += u" " + GetVBNETProblemTypeName(category) + u".";
    return description;
}

// Answers with 0 for a rule that is not of the VB.NET type, unless otherOK asks for the stored
// category regardless of type.
int32_t Problems::GetVBNETProblemType(int32_t kind, bool otherOK) const {
    const ProblemRule& rule = Rule(kind);
    return rule.Type == static_cast<int32_t>(ProblemType::VBNETCompatibility) || otherOK ? rule.VBNETCategory
                                                                                         : 0;
}

bool Problems::DirectiveApplies(std::u16string_view directive, int32_t kind) const {
    if (kind < 1 || kind > pkMaxProblem) return false;
    // The commas around the directive make the search match whole keywords only: "OPT" is found in
    // ",optimization,opt,", but "OPTIM" is not. Letter case does not matter, as both sides are in
    // lower case. The directive should be a single keyword without surrounding spaces.
    const std::u16string key = u"," + TextView::Lower(directive) + u",";
    return (*rules_)[static_cast<size_t>(kind)].DirectiveKeys.find(key) != std::u16string::npos;
}

int32_t Problems::GetProblemRefTextNum(std::u16string_view text) const {
    // Built on the first call and shared by all later ones, so a lookup does not search the table
    // of names.
    static const std::unordered_map<std::u16string, int32_t> index = [] {
        std::unordered_map<std::u16string, int32_t> map;
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kFeatureNames)); ++i)
            map.emplace(TextView::Lower(kFeatureNames[i]), i);  // the first of equal names stays
        return map;
    }();
    if (text.empty()) return -1;
    std::u16string key = TextView::Lower(text);
    // A name may be given with the dot of a member access: ".Tag" is looked up as "tag".
    if (key.front() == u'.') key.erase(0, 1);
    const auto found = index.find(key);
    return found == index.end() ? -1 : found->second;
}

// The reverse of GetProblemRefTextNum, which returns -1 for an unknown name. That -1 gives an
// empty text here, so the result of a failed lookup can be passed in without a check.
std::u16string Problems::GetProblemRefText(int32_t num) {
    if (num < 0 || num >= static_cast<int32_t>(std::size(kFeatureNames))) return {};
    return std::u16string(kFeatureNames[num]);
}

}  // namespace codrovan
