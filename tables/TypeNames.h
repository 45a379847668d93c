#pragma once
// The type-name text functions of the naming module that the table adders, the display names
// and the phase-1 readers share: the short form of a generic parameter list, the type-declaration
// character at the front of a text, and the element type of an array type reference. They sit
// with the tables, below every reader, so that each of them can call them.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::Namewarden {

// A type reference as the tables hold it: the type name, the referenced number, and how it is
// resolved.
struct TypeRef {
    std::u16string TypeName;
    int32_t RefNr = 0;
    TypeRefKind RefKind = TypeRefKind::ByName;
    bool operator==(const TypeRef&) const = default;
};

// "(Of " + the parameter names joined by ", " + ")", empty when the list names none. Takes a list
// in parentheses (a leading "Of " dropped) or a bare list; variance modifiers, As clauses and
// constraint lists in braces are left out: "(Of T As {Class, New}, Out U)" gives "(Of T, U)".
std::u16string GetGenericParamNames(std::u16string_view text);
// The commas of GetGenericParamNames(text) plus one, 0 when it is empty (the names, and one more
// for each comma a bracketed name holds), counted without building the text.
int32_t CountGenericParams(std::u16string_view text);

// Takes the type-declaration character off the front of the text and returns it; from VB 2008 on
// also "?" (a nullable type) and a type character followed by "?". Empty when there is none.
std::u16string TakeTypeChar(std::u16string_view& text, VBVersionCode vbVersion);

// The reference with its type name's array suffix removed ("Integer()" becomes "Integer"); number
// and kind stay.
TypeRef ElementTypeOf(const TypeRef& typeRef, VBVersionCode vbVersion);

}  // namespace codrovan::Namewarden
