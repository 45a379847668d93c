#pragma once
// Named numbers of the phase-2 keywords, generated from the one keyword table Phase2Keywords.def.
// An unscoped enum in a namespace of its own: keyword numbers travel as int32_t (the name look-up
// answers them, the usage counters store them), and the names compare with them directly.
#include <cstdint>

namespace codrovan::Keyword {

enum : int32_t {
#define PHASE2_KEYWORD(name, number, ...) name = number,
#define PHASE2_STATEMENT(name, number) name = number,
#include "phase2/resolution/Phase2Keywords.def"
};

// The words of classic code that no variable, constant, parameter, procedure, type or member may
// be named: the statements, operators, declaration words and type names among the keywords.
// Words a program may declare (Name, Input, Line, Get, Property, Error, Lib...) are not here.
constexpr bool IsReservedInClassicCode(int32_t keyword) {
    switch (keyword) {
        case As:
        case ByVal:
        case ByRef:
        case Integer:
        case Long:
        case Boolean:
        case Byte:
        case String:
        case If:
        case Then:
        case Else:
        case ElseIf:
        case To:
        case Step:
        case And:
        case Or:
        case Not:
        case Xor:
        case Eqv:
        case Imp:
        case Is:
        case TypeOf:
        case New:
        case True:
        case False:
        case Each:
        case In:
        case For:
        case Next:
        case Do:
        case Loop:
        case While:
        case Wend:
        case Until:
        case Select:
        case Case:
        case With:
        case End:
        case Exit:
        case Call:
        case Set:
        case Let:
        case ReDim:
        case Erase:
        case Dim:
        case Const:
        case Static:
        case Private:
        case Public:
        case Sub:
        case Function:
        case Declare:
        case Enum:
        case Type:
        case GoTo:
        case GoSub:
        case On:
        case RaiseEvent:
            return true;
        default:
            return false;
    }
}

}  // namespace codrovan::Keyword
