#pragma once
// What a word or an expression of analysed code refers to, and the data type of an expression,
// found outside the line walk of phase 2: the name resolution runs afresh over the text and the
// last target it reports gives the type (c for a.b.c, y for x + y). On top of that come the forms
// whose type is no target's: lambdas and the If operator (VB2008 on), array literals in braces
// (VB2010 on), parenthesised expressions, literals and conversion calls.
//
//     Phase2Resolver resolver;
//     resolver.Init_Location(LocationKind::Procedure, procNr, lineNr);
//     if (resolver.ResolveExpressionDatatypeEx(u"{1, 2.5}")) use(resolver.Typename);  // Double()
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "phase2/semantics/NameResolution.h"
#include "tables/Tables.h"

namespace codrovan {

class Phase2Resolver : private NameResolution::Listener {
  public:
    // The last target reported, and the type found; the three type fields form one WidensToEntry.
    ResolvedKind TargetType = ResolvedKind::None;
    int32_t TargetNr = 0;
    // The target reported before the last, when a dot joined the two ("shelf" of "shelf.Take(0)");
    // else None.
    ResolvedKind ReceiverType = ResolvedKind::None;
    int32_t ReceiverNr = 0;
    TypeRefKind TypeRefType = TypeRefKind::ByName;
    int32_t TypeRefNr = 0;
    std::u16string Typename;

    // Where the following expressions are resolved.
    void Init_Location(LocationKind locationType, int32_t locationNr, int32_t lineNr);
    // True when the word resolves to exactly one target (at the given location, not the stored one).
    bool ResolveWord(std::u16string_view code, LocationKind locationType, int32_t locationNr);
    // True when the name resolution of the expression succeeds; TargetType and TargetNr hold its
    // last target.
    bool ResolveExpression(std::u16string_view code);
    // True when the expression's data type was found; the type fields hold it.
    bool ResolveExpressionDatatype(std::u16string_view code);
    // The type of an array literal in braces: the dominant type of its elements (Object when
    // there is none) with one array rank per nesting level: {{1, 2}, {3, 4}} is Integer(,).
    bool ResolveArrayCreationDatatype(std::u16string_view value);
    // The type of a text that is only the name of a parameter or local of the procedure the
    // location is: what ResolveExpressionDatatype finds for it, without a walk over the text.
    // False, with nothing set, for any other text; the walk then decides.
    bool ResolveLocalNameDatatype(std::u16string_view code);
    // As ResolveExpressionDatatype, but literals and conversion calls are typed first.
    bool ResolveExpressionDatatypeEx(std::u16string_view code);
    // The two steps of ResolveExpressionDatatypeEx for a literal or a conversion call: the type
    // it has as written ("Integer" for 28; empty for any other expression), and that name typed
    // here, as written when it resolves to nothing (always true).
    std::u16string LiteralType(std::u16string_view code) const;
    bool ResolveLiteralDatatype(std::u16string_view literalType);

    WidensToEntry Type() const { return WidensToEntry{Typename, TypeRefNr, TypeRefType}; }
    // The last target reported is followed by a parenthesis.
    bool LastTargetFollowedByParenthesis() const { return followedByParenthesis_; }
    // That parenthesis holds something: it indexes or passes arguments, not only calls.
    bool LastTargetFollowedByArguments() const { return followedByArguments_; }
    // The groups in parentheses that end the expression right after the last target (a call's
    // arguments, then the indexes of what it gives: GetRow(1)("Name")), a type argument list
    // "(Of T)" not among them; 0 where anything else follows it.
    int32_t TrailingGroupsAfterLastTarget() const { return trailingGroups_; }
    // The first of them is empty: "()".
    bool FirstTrailingGroupEmpty() const { return firstTrailingGroupEmpty_; }
    // The type arguments written right after the last target, "String" of GetValue(Of String)();
    // empty where it has none.
    std::u16string_view LastTargetTypeArguments() const { return typeArguments_; }
    // Those written right after the receiver, where it is the word before the last target's dot
    // or before the parentheses that dot follows ("String" of List(Of String)().Item).
    std::u16string_view ReceiverTypeArguments() const { return receiverTypeArguments_; }
    // The class the walk took the last target's value for, and the type arguments written with
    // it; 0 and empty where it knew none.
    int32_t LastTargetClass() const { return lastClass_; }
    std::u16string_view LastTargetClassArguments() const { return lastClassArguments_; }

  private:
    // The state a resolution of an expression starts from.
    void ResolveExpressionState();
    bool TargetDatatype(std::u16string_view code);
    // New Integer() {1, 2}, New Shelf(2) {a, b, c}: an array made with its elements. Nothing for
    // any other text (an object made, a collection or object initializer after From or With).
    // The version is the location's.
    std::optional<bool> ArrayMadeDatatype(std::u16string_view code, VBVersionCode version);
    bool LambdaDatatype(std::u16string_view code);
    bool IfOperatorDatatype(std::u16string_view code);
    bool SetTypeFromIdent(int32_t identNr, bool isLocal);
    void SetType(const WidensToEntry& type);
    VBVersionCode GetVBVersion() const;
    void TargetResolved(ResolvedKind kind, int32_t nr, std::u16string_view nextCode) override;
    void TargetClass(int32_t classNr, std::u16string_view typeArguments) override;

    LocationKind curLocationType_ = LocationKind::Project;
    int32_t curLocationNr_ = 0;
    int32_t curLineNr_ = 0;
    int32_t targetCount_ = 0;
    bool followedByParenthesis_ = false;
    bool followedByArguments_ = false;
    bool followedByDot_ = false;
    int32_t trailingGroups_ = 0;
    bool firstTrailingGroupEmpty_ = false;
    std::u16string typeArguments_, receiverTypeArguments_;
    int32_t lastClass_ = 0;
    std::u16string lastClassArguments_;
    bool followedByMemberAfterGroups_ = false;
    std::u16string_view lastNext_;  // the text after the target resolved last
    // Array literals: the nesting level now, and the deepest level of the current outermost one.
    int32_t arrayDepth_ = 0;
    int32_t greatestArrayDepth_ = 0;
};

}  // namespace codrovan
