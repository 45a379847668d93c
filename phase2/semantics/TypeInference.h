#pragma once
// The type of an identifier declared without one: VB.NET local type inference (Dim x = 5 is an
// Integer, the variable of For Each c In customers has the collection's element type, a Const
// takes its value's type), otherwise the default type of the file's Def statements. Identifiers
// are given by number and table (isLocal: LocalIdent, else Ident). Nothing here raises: a type that
// cannot be found is an empty name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::TypeInference {

// The inferred type when the identifier uses inference; else empty for a For variable, else the
// Def-statement default ("Object" in VB.NET, "Variant" in classic code without Def statements).
std::u16string GetIdentTypeName(int32_t identNr, bool isLocal);
// A constant, or a local variable (no parameter) of a file with Option Infer On, that has an
// initializer or is a For variable.
bool UsesTypeInference(int32_t identNr, bool isLocal);
// The type from the initializer or the For range; empty when none is found, also for an
// initializer that refers to the identifier itself.
std::u16string InferType(int32_t identNr, bool isLocal);
// The element type of a For Each variable's collection: arrays, the generic collections,
// classes that implement IEnumerable.
std::u16string ForEachElementType(int32_t identNr, bool isLocal);
// The type of an expression at the identifier's place: literals and conversion calls by name,
// anything else through the name resolution. A constant's Enum type gives its underlying type.
WidensToEntry ExpressionType(std::u16string_view text, int32_t identNr, bool isLocal);
// The type arguments as written ("String, Integer") when the type is that generic collection,
// with or without the System.Collections.Generic namespace.
std::optional<std::u16string> MatchGenericCollection(std::u16string_view typeName,
                                                     std::u16string_view collectionName);
// The type arguments written with a generic type: "Pair" of "List(Of Pair)", "String, Pair" of
// "Dictionary(Of String, Pair)"; empty for any other type, an array of a generic type too.
std::u16string_view WrittenTypeArguments(std::u16string_view typeName);
// The type that a member of the generic class classNr writes with the class's type parameters
// (List(Of T), T()) with the arguments given for them in their places (List(Of Shelf) with
// "Shelf"); empty where no arguments are given or it names none of them.
std::u16string ClassMemberType(int32_t classNr, std::u16string_view type, std::u16string_view arguments);
// The type arguments written with the container of a nested generic class that repeats the
// container's type parameters, as a library's nested class does: "String, Shelf" of
// "Dictionary(Of String, Shelf).ValueCollection" and "Shelf" of "List(Of Shelf).Enumerator" for
// those classes; empty for any other type, or where the counts differ.
std::u16string_view ContainerTypeArguments(std::u16string_view typeName, int32_t classNr);
// The type written in the place of the type parameter named parameter of the generic class
// classNr, among the arguments written with its type; empty when the class has no such
// parameter, the counts differ or the argument is an array.
std::u16string_view TypeArgumentFor(int32_t classNr, std::u16string_view parameter,
                                    std::u16string_view arguments);
// The type the parenthesis of a generic collection gives, as its name says: List(Of T) a T, a
// Dictionary, SortedDictionary or SortedList(Of K, V) a V; empty for any other type.
std::u16string IndexedElementType(std::u16string_view typeName);
// The return type of the extension method methodNr with the type parameters that a receiver of
// the class receiverClassNr, written with those type arguments, gives in their places: First's
// TSource a Customer for a List(Of Customer); empty where the receiver gives none.
std::u16string ExtensionReturnType(int32_t methodNr, int32_t receiverClassNr,
                                   std::u16string_view receiverArguments);
// The type arguments with which a value of the class classNr, its own type arguments those
// given, is a value of its base class baseNr: "Customer" for List with a Roster that inherits
// List(Of Customer). Empty where baseNr is no generic base of it, or a type parameter on the way
// is left without an argument. writtenBy is the class whose Inherits clause wrote them, 0 where
// they are what was given, put in the places of its type parameters.
struct BaseArguments {
    std::u16string text;
    int32_t writtenBy = 0;
};
BaseArguments BaseTypeArguments(int32_t classNr, std::u16string_view given, int32_t baseNr);
// Whether the variable's type (Shelf()) is an array's, no class's that New makes with arguments
// (As New FileStream(path)).
bool HasArrayType(const IdentRecord& ident, int32_t version);
// Whether the variable is an array, by the bounds after its name or by its type. Inline: asked of
// every variable before a dot, and only a type that ends in a parenthesis is read again.
inline bool IsArrayVariable(const IdentRecord& ident, int32_t version) {
    return ident.IsArray ||
           (!ident.TypeName.empty() && ident.TypeName.back() == u')' && HasArrayType(ident, version));
}
// The element type of an array variable of one dimension as its declaration writes it: Shelf of
// "shelves() As Shelf" and of "shelves As Shelf()", Integer() of "rows()() As Integer"; empty for
// no array, one of several dimensions or one declared without a type.
std::u16string ArrayElementType(const IdentRecord& ident, int32_t version);
// Whether a local's type is inferred from an expression with a member (a dot in its initializer or
// For range): only such an expression can call an extension method.
bool InfersFromMemberCall(int32_t identNr);
// The type is inferred and the initializer evaluates as a constant.
bool HasConstantInitializer(int32_t identNr, bool isLocal);

// The type a New creates, as written: its generic type arguments "(Of ...)" stay, the arguments of
// the constructor and array bounds go. List(Of Order)(10) is a List(Of Order), Point2(3, 4) a
// Point2, Foo() a Foo.
std::u16string CreatedTypeAsWritten(std::u16string_view created);

}  // namespace codrovan::TypeInference
