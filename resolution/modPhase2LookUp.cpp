/*
 * Keeps one name table per analysis context and fills it with the fixed keyword list and a few
 * built-in names for each project. A build starts with NewGlobalNameLookUp, which drops the old
 * table, and then adds names; adding without a table throws. The context owns the table, so a
 * pointer or reference handed out earlier dangles once the table is replaced or released.
 */
#include "resolution/modPhase2LookUp.h"

#include <memory>
#include <utility>

#include "database/AnalysisContext.h"
#include "database/Tables.h"
#include "platform/VBError.h"

namespace codrovan::modPhase2LookUp {
namespace {

// The table of the current analysis: one per analysis context.
struct GlobalTable {
    // Null until NewGlobalNameLookUp has run in this context, and again after
    // ReleaseGlobalNameLookUp.
    std::unique_ptr<NameLookUp> table;
};
// Gives the owning pointer itself, not the table, so that callers can reset or replace it. The
// answer follows the current context.
std::unique_ptr<NameLookUp>& Global() {
    return AnalysisContext::Current().Part<GlobalTable>().table;
}

NameLookUp& RequireGlobal() {
    NameLookUp* table = GlobalNameLookUp();
    // Adding keywords is part of a build, which starts with a new table.
    if (table == nullptr)
        throw VBError(51, "modPhase2LookUp.AddKeyword", "Internal error: no name lookup table");
    return *table;
}

// The list does not own its names: it points to an array that lives as long as the object it
// initialises. That holds for kKeywords, which lasts for the whole program; a group built inside a
// function and returned would dangle.
struct KeywordGroup {
    int32_t number;
    std::initializer_list<std::u16string_view> names;
};

// The keywords and built-in names visible everywhere, in the order they are added. The order
// matters where a name has two numbers: "on" is 34 before it is 309 with the query words, so
// LookUp answers 34. Names are stored as written and compared lower-cased.
const KeywordGroup kKeywords[] = {
    {1, {u"attribute"}},
    {2, {u"type"}},
    {3, {u"try"}},
    {4, {u"catch"}},
    {5, {u"when"}},
    {6, {u"finally"}},
    {7, {u"stop"}},
    {8, {u"iif"}},
    {9, {u"choose"}},
    {10, {u"switch"}},
    {11, {u"name"}},
    {12, {u"open"}},
    {13, {u"fileopen"}},
    {14, {u"event"}},
    {15, {u"handles"}},
    {16, {u"implements"}},
    {17, {u"inherits"}},
    {18, {u"addhandler"}},
    {19, {u"removehandler"}},
    {20, {u"addressof"}},
    {21, {u"textcompare"}},
    {22, {u"interval"}},
    {23, {u"chr"}},
    {24, {u"chrw"}},
    {25, {u"ascb"}},
    {26, {u"asc"}},
    {27, {u"ascw"}},
    {28, {u"step"}},
    {29, {u"suppressfinalize"}},
    {30, {u"shadows"}},
    {31, {u"scalemode"}},
    {32, {u"goto"}},
    {33, {u"gosub"}},
    {34, {u"on"}},
    {35, {u"resume"}},
    {36, {u"isempty"}},
    {37,
     {u"cverr", u"vbdataobject", u"vbunicode", u"vbfromunicode", u"vbdefaultbutton4", u"vbdatabasecompare"}},
    {38,
     {u"olerequestpendingmsgtext", u"olerequestpendingmsgtitle", u"olerequestpendingtimeout",
      u"oleserverbusymsgtext", u"oleserverbusymsgtitle", u"oleserverbusyraiseerror",
      u"oleserverbusytimeout"}},
    {39, {u"logmode", u"logpath", u"startlogging", u"startmode"}},
    {40,
     {u"linkexecute", u"linkpoke", u"linkrequest", u"linkopen", u"linksend", u"linkmode", u"linktimeout",
      u"linktopic", u"linkitem", u"vbcflink"}},
    {41, {u"doevents"}},
    {42, {u"lenb", u"instrb", u"inputb"}},
    {43,
     {u"curdir", u"environ", u"format", u"hex", u"lcase", u"left", u"ltrim", u"oct", u"right", u"rtrim",
      u"space", u"str", u"trim", u"ucase"}},
    {44, {u"chrb", u"leftb", u"midb", u"rightb"}},
    {45, {u"drag", u"dragmode", u"dragicon", u"oledragmode", u"oledropmode", u"oledrag", u"oledropallowed"}},
    {46, {u"varptr", u"objptr", u"strptr", u"varptrarray", u"varptrstringarray"}},
    {47, {u"kill", u"shell"}},
    {48, {u"mkdir", u"chdir", u"rmdir"}},
    {49, {u"AndAlso"}},
    {50, {u"OrElse"}},
    {56, {u"ctype"}},
    {72, {u"get"}},
    {73, {u"fileget", u"filegetobject"}},
    {74, {u"line"}},
    {75, {u"input"}},
    {76, {u"mid"}},
    {77, {u"put"}},
    {78, {u"fileput", u"fileputobject"}},
    {79, {u"seek"}},
    {80, {u"isnothing"}},
    {81, {u"continue"}},
    {82, {u"using"}},
    {83, {u"synclock"}},
    {84, {u"of"}},
    {85, {u"iterator"}},
    {86, {u"yield"}},
    {87, {u"throw"}},
    {88, {u"erl"}},
    {257, {u"as"}},
    {258, {u"if"}},
    {259, {u"elseif"}},
    {260, {u"then"}},
    {261, {u"else"}},
    {262, {u"end"}},
    {263, {u"for"}},
    {264, {u"to"}},
    {265, {u"while"}},
    {266, {u"until"}},
    {267, {u"loop"}},
    {268, {u"select"}},
    {269, {u"redim"}},
    {270, {u"with"}},
    {271, {u"new"}},
    {272, {u"set"}},
    {273, {u"let"}},
    {274, {u"erase"}},
    {275, {u"lset"}},
    {276, {u"rset"}},
    {277, {u"enum"}},
    {278, {u"case"}},
    {279, {u"do"}},
    {280, {u"each"}},
    {281, {u"in"}},
    {282, {u"next"}},
    {283, {u"wend"}},
    {284, {u"call"}},
    {285, {u"return"}},
    {286, {u"exit"}},
    {287, {u"byval"}},
    {288, {u"byref"}},
    {289, {u"and"}},
    {290, {u"or"}},
    {291, {u"Xor"}},
    {292, {u"Eqv"}},
    {293, {u"Imp"}},
    {294, {u"typeof"}},
    {295, {u"is"}},
    {296, {u"raiseevent"}},
    {297, {u"dim"}},
    {298, {u"const"}},
    {299, {u"static"}},
    {300, {u"createobject"}},
    {301, {u"getobject"}},
    {302, {u"createinstance"}},
    {303, {u"error"}},
    {304, {u"string"}},
    {305, {u"global"}},
    {306, {u"cvdate"}},
    {307, {u"from"}},
    {308, {u"aggregate"}},
    {309, {u"where", u"order", u"by", u"join", u"on", u"group", u"into", u"distinct", u"skip", u"take"}},
    {311, {u"private"}},
    {312, {u"public"}},
    {313, {u"sub"}},
    {314, {u"function"}},
    {315, {u"property"}},
    {316, {u"integer"}},
    {317, {u"long"}},
    {318, {u"boolean"}},
    {319, {u"not"}},
    {320, {u"true"}},
    {321, {u"false"}},
    {322, {u"declare"}},
    {323, {u"lib"}},
    {324, {u"byte"}},
};

// Uses scope 3 with the project number as location, where AddKeyword uses scope 1 at location 0.
// The same name can therefore stand once in each project beside a keyword entry.
void AddAtProject(std::u16string_view name, int32_t projNr, int32_t number) {
    RequireGlobal().AddName(name, projNr, 3, kKeywordResultType, number);
}

}  // namespace

// Answers null instead of throwing when there is no table, so callers have to check.
NameLookUp* GlobalNameLookUp() {
    return Global().get();
}

NameLookUp& NewGlobalNameLookUp() {
    // The old table goes first, so that its run files are gone before the new one makes any.
    Global().reset();
    // The old table is already gone here: if the constructor throws, the context is left without a
    // table.
    Global() = std::make_unique<NameLookUp>();
    return *Global();
}

// Does nothing when there is no table.
void ReleaseGlobalNameLookUp() {
    Global().reset();
}

// No keywords are added, so the words of kKeywords are absent until a new build adds them.
void ResetNameLookUp() {
    NewGlobalNameLookUp().Sort();
}

// Does not check whether the name is already there: "on" passes through here with 34 and again
// with 309.
void AddKeyword(std::u16string_view name, int32_t number) {
    RequireGlobal().AddName(name, 0, 1, kKeywordResultType, number);
}

// An empty list adds nothing, and then a missing table goes unnoticed too.
void AddKeywordGroup(int32_t number, std::span<const std::u16string_view> names) {
    for (const auto name : names) AddKeyword(name, number);
}

// Needs the table of NewGlobalNameLookUp and a filled project table. It does not sort, and a
// second call adds every name again.
void AddKeywords() {
    for (const auto& group : kKeywords)
        AddKeywordGroup(group.number, {group.names.begin(), group.names.size()});
    // Project numbers start at 1. A VB6 project beside a .NET project gives 2 + 5 = 7 entries;
    // without projects only the fixed list is added.
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        AddAtProject(u"activeform", p, 54);
        AddAtProject(u"forms", p, 55);
        // "ctype" has number 56 in the fixed list as well, but "directcast" and "trycast" are
        // added only here, so a project of another version gets no entry for them.
        if (IsNetVersion(Projs()[p].VBVersion)) {
            AddAtProject(u"ctype", p, 56);
            AddAtProject(u"directcast", p, 57);
            AddAtProject(u"trycast", p, 58);
        }
    }
}

}  // namespace codrovan::modPhase2LookUp
