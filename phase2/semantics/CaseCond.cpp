/*
 * Decides whether a new Case item overlaps or repeats the earlier items of its Select, and whether
 * the stored items cover the whole type of the tested expression. An item's text becomes a kind
 * with one or two evaluated constants, which are compared with the stored list, then appended and,
 * where possible, merged into an earlier condition. Init comes first, then ParseCase for the items
 * in order, then CaseElse, which reads the merged list. Comparing and merging treat values as
 * points on a continuous line; only RangeCovered knows that whole numbers have neighbours.
 */
#include "phase2/semantics/CaseCond.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "platform/VBError.h"
#include "tables/Types.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using Op = CaseOp;

// Values compare as variants by character code; a comparison that cannot be made (values of
// kinds that do not compare) counts as true, so that nothing is reported on a guess.
int Cmp(const Variant& a, const Variant& b, bool& failed) {
    try {
        return VariantOps::CompareValues(a, b, VBBuiltins::CompareMethod::Binary);
    } catch (const VBError&) {
        failed = true;
        return 0;
    }
}

// The relations in which CompareOne and MergeOne are written. When two values cannot be compared
// every relation is true, so lt and ge then hold together and the negation of one does not replace
// the other.
struct Test {
    bool lt(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r < 0; });
    }
    bool le(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r <= 0; });
    }
    bool gt(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r > 0; });
    }
    bool ge(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r >= 0; });
    }
    bool eq(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r == 0; });
    }
    bool ne(const Variant& a, const Variant& b) const {
        return Is(a, b, [](int r) { return r != 0; });
    }
    // lo <= v <= hi
    bool within(const Variant& lo, const Variant& v, const Variant& hi) const {
        return le(lo, v) && le(v, hi);
    }

  private:
    template <class Pred>
    static bool Is(const Variant& a, const Variant& b, Pred pred) {
        bool failed = false;
        const int r = Cmp(a, b, failed);
        return failed || pred(r);
    }
};

constexpr Test t{};

// How a stored condition (kind, a, b) answers a new one (kind, x, y): 2 the new one matches only
// values the stored one matches, 1 they share values, 0 they share none.
int32_t CompareOne(Op k, const Variant& a, const Variant& b, Op n, const Variant& x, const Variant& y) {
    // The outer switch is the stored kind, the inner one the new kind. Bounds are points on a
    // continuous line: stored Is > 5 against new Is < 6 gives 1, although no whole number lies
    // between them.
    switch (k) {
        case Op::Less:
        case Op::LessEqual: {
            const bool strict = k == Op::Less;
            // Tells whether v itself lies in the stored condition, so that one set of rules serves
            // the open and the closed bound: below(10) is false for Is < 10 and true for Is <= 10.
            auto below = [&](const Variant& v) { return strict ? t.lt(v, a) : t.le(v, a); };
            switch (n) {
                case Op::Less:
                    return t.le(x, a) ? 2 : 1;
                case Op::LessEqual:
                    return (strict ? t.lt(x, a) : t.le(x, a)) ? 2 : 1;
                case Op::Greater:
                    return t.lt(x, a) ? 1 : 0;
                case Op::GreaterEqual:
                    return below(x) ? 1 : 0;
                case Op::NotEqual:
                    return 1;
                case Op::Equal:
                    return below(x) ? 2 : 0;
                case Op::Range:
                    // The upper end decides whether the whole range is matched, the lower end
                    // whether any of it is: with Is < 10 stored, 2 To 8 gives 2, 5 To 20 gives 1
                    // and 10 To 20 gives 0.
                    return below(y) ? 2 : (below(x) ? 1 : 0);
                default:
                    return 0;
            }
        }
        case Op::Greater:
        case Op::GreaterEqual: {
            const bool strict = k == Op::Greater;
            auto above = [&](const Variant& v) { return strict ? t.gt(v, a) : t.ge(v, a); };
            switch (n) {
                case Op::Less:
                    return t.gt(x, a) ? 1 : 0;
                case Op::LessEqual:
                    return above(x) ? 1 : 0;
                case Op::Greater:
                    return t.ge(x, a) ? 2 : 1;
                case Op::GreaterEqual:
                    return above(x) ? 2 : 1;
                case Op::NotEqual:
                    return 1;
                case Op::Equal:
                    return above(x) ? 2 : 0;
                case Op::Range:
                    return above(x) ? 2 : (above(y) ? 1 : 0);
                default:
                    return 0;
            }
        }
        // The stored condition leaves out a alone, so a new one is fully matched unless it
        // contains a; the single value a gives 0.
        case Op::NotEqual:
            switch (n) {
                case Op::Less:
                    return t.gt(x, a) ? 1 : 2;
                case Op::LessEqual:
                    return t.ge(x, a) ? 1 : 2;
                case Op::Greater:
                    return t.lt(x, a) ? 1 : 2;
                case Op::GreaterEqual:
                    return t.le(x, a) ? 1 : 2;
                case Op::NotEqual:
                    return t.eq(x, a) ? 2 : 1;
                case Op::Equal:
                    return t.ne(x, a) ? 2 : 0;
                case Op::Range:
                    return t.within(x, a, y) ? 1 : 2;
                default:
                    return 0;
            }
        case Op::Equal:
            switch (n) {
                case Op::Less:
                    return t.gt(x, a) ? 1 : 0;
                case Op::LessEqual:
                    return t.ge(x, a) ? 1 : 0;
                case Op::Greater:
                    return t.lt(x, a) ? 1 : 0;
                case Op::GreaterEqual:
                    return t.le(x, a) ? 1 : 0;
                case Op::NotEqual:
                    return t.ne(x, a) ? 1 : 0;
                case Op::Equal:
                    return t.eq(x, a) ? 2 : 0;
                case Op::Range:
                    return t.within(x, a, y) ? 1 : 0;
                default:
                    return 0;
            }
        case Op::Range:
            switch (n) {
                case Op::Less:
                    return t.gt(x, a) ? 1 : 0;
                case Op::LessEqual:
                    return t.ge(x, a) ? 1 : 0;
                case Op::Greater:
                    return t.lt(x, b) ? 1 : 0;
                case Op::GreaterEqual:
                    return t.le(x, b) ? 1 : 0;
                case Op::NotEqual:
                    return 1;
                case Op::Equal:
                    return t.within(a, x, b) ? 2 : 0;
                case Op::Range:
                    if (t.le(a, x) && t.le(y, b)) return 2;
                    // The ranges share values when the new one encloses the stored one or has an
                    // end inside it. With 3 To 5 stored, 1 To 10 passes the first test and 4 To 9
                    // the second.
                    return (t.lt(x, a) && t.gt(y, b)) || t.within(a, x, b) || t.within(a, y, b) ? 1 : 0;
                default:
                    return 0;
            }
        case Op::Any:
            return 2;
    }
    return 0;
}

// A value that the comparison of values compares as the Double it converts to, and never fails
// on: every kind but texts, errors, Null, Currency and Decimal.
bool ComparesAsDouble(const Variant& v) {
    switch (v.Type()) {
        case VariantType::Empty:
        case VariantType::Boolean:
        case VariantType::Byte:
        case VariantType::Integer:
        case VariantType::Long:
        case VariantType::Single:
        case VariantType::Double:
        case VariantType::Date:
            return true;
        default:
            return false;
    }
}

// Keeps the Double of a single value beside it, for Compare.
void NoteNumber(CaseCondition& c) {
    c.ComparesAsNumber = c.Kind == Op::Equal && !c.Invalid && ComparesAsDouble(c.Value1);
    c.Number = c.ComparesAsNumber ? VariantOps::ToDouble(c.Value1) : 0;
}

bool IsLower(Op k) {
    return k == Op::Less || k == Op::LessEqual;
}
bool IsUpper(Op k) {
    return k == Op::Greater || k == Op::GreaterEqual;
}

// The one condition that the union of an earlier condition and a new one makes, when there is one.
bool MergeOne(CaseCondition& earlier, const CaseCondition& added) {
    // True means that the earlier condition now stands for both and the caller drops the added
    // one; false leaves the earlier one untouched.
    const Op k = earlier.Kind, n = added.Kind;
    const Variant &a = earlier.Value1, &b = earlier.Value2, &x = added.Value1, &y = added.Value2;
    auto become = [&](Op kind, const Variant& v1, const Variant& v2 = Variant()) {
        const Variant first = v1, second = v2;  // v1 or v2 may be the earlier record's own values
        earlier.Kind = kind;
        earlier.Value1 = first;
        earlier.Value2 = second;
        // The noted Double belonged to the old kind and value. Left as it was, a single value
        // widened to a range would still be compared by Compare as that one number.
        NoteNumber(earlier);
        return true;
    };
    auto any = [&] { return become(Op::Any, Variant()); };
    switch (k) {
        case Op::Less:
        case Op::LessEqual:
            if (n == Op::Less && t.gt(x, a)) return become(Op::Less, x);
            if (n == Op::LessEqual && t.ge(x, a)) return become(Op::LessEqual, x);
            // The two bounds must leave no hole: Is < 5 with Is > 5 still misses 5 and stays
            // apart, whereas Is <= 5 with Is > 5 makes Any.
            if (n == Op::Greater && (k == Op::Less ? t.lt(x, a) : t.le(x, a))) return any();
            if (n == Op::GreaterEqual && t.le(x, a)) return any();
            // A range that crosses or touches the bound moves it to the range's upper end: Is < 5
            // and 5 To 8 become Is <= 8, since the range itself brings in 5.
            if (n == Op::Range && t.le(x, a) && t.ge(y, a)) return become(Op::LessEqual, y);
            return false;
        case Op::Greater:
        case Op::GreaterEqual:
            if (n == Op::Less && (k == Op::Greater ? t.gt(x, a) : t.ge(x, a))) return any();
            if (n == Op::LessEqual && t.ge(x, a)) return any();
            if (n == Op::Greater && t.lt(x, a)) return become(Op::Greater, x);
            if (n == Op::GreaterEqual && t.le(x, a)) return become(Op::GreaterEqual, x);
            if (n == Op::Range && t.le(x, a) && t.ge(y, a)) return become(Op::GreaterEqual, x);
            return false;
        // Just one value is missing here, so a new condition that contains it completes the union
        // to Any; one that does not is left unmerged.
        case Op::NotEqual:
            switch (n) {
                case Op::Less:
                    return t.gt(x, a) && any();
                case Op::LessEqual:
                    return t.ge(x, a) && any();
                case Op::Greater:
                    return t.lt(x, a) && any();
                case Op::GreaterEqual:
                    return t.le(x, a) && any();
                case Op::NotEqual:
                    return t.ne(x, a) && any();
                case Op::Equal:
                    return t.eq(x, a) && any();
                case Op::Range:
                    return t.le(x, a) && t.ge(y, a) && any();
                default:
                    return false;
            }
        case Op::Equal:
            if (IsLower(n)) {
                if (t.gt(x, a)) return become(n, x);
                if (t.eq(x, a)) return become(Op::LessEqual, x);
                return false;
            }
            if (IsUpper(n)) {
                if (t.lt(x, a)) return become(n, x);
                if (t.eq(x, a)) return become(Op::GreaterEqual, x);
                return false;
            }
            if (n == Op::NotEqual) return t.eq(x, a) && any();
            if (n == Op::Range && t.le(x, a) && t.ge(y, a)) return become(Op::Range, x, y);
            return false;
        case Op::Range:
            if (IsLower(n)) {
                if (t.gt(x, b)) return become(n, x);
                // The bound falls inside the range, so what lies below joins up with it: 3 To 7
                // and Is < 5 make Is <= 7.
                if (t.ge(x, a)) return become(Op::LessEqual, b);
                return false;
            }
            if (IsUpper(n)) {
                if (t.lt(x, a)) return become(n, x);
                if (t.le(x, b)) return become(Op::GreaterEqual, a);
                return false;
            }
            if (n == Op::NotEqual) return t.within(a, x, b) && any();
            // A value inside the range changes nothing, yet true is returned so that the caller
            // drops it.
            if (n == Op::Equal) return t.within(a, x, b);
            if (n == Op::Range) {
                if (t.ge(x, a) && t.le(y, b)) return true;
                // Overlapping ranges become one from the smaller start to the larger end: 1 To 5
                // and 4 To 9 make 1 To 9. Neighbours such as 1 To 5 and 6 To 10 share no value and
                // stay two conditions; RangeCovered joins them for whole types.
                if (t.within(a, x, b) || t.within(a, y, b) || (t.lt(x, a) && t.gt(y, b)))
                    return become(Op::Range, t.lt(x, a) ? x : a, t.gt(y, b) ? y : b);
            }
            return false;
        case Op::Any:
            return false;
    }
    return false;
}

// The text must be a valid decimal, since the parse result is dereferenced directly; callers pass
// fixed literals. Decimal keeps every digit of the 64-bit limits, which a Double would round.
Variant Dec(std::u16string_view text) {
    return Variant::FromDecimal(*Decimal::Parse(text));
}

}  // namespace

// Stored conditions and the overflow mark are not reset here, so an object serves one Select.
void CaseCond::Init(IConstant* resolver, int32_t version) {
    VBVersion = version;
    Evaluator.Init(resolver, version);
}

int32_t CaseCond::ParseCase(std::u16string_view condition) {
    // The limit counts the conditions left after merging, not the items read.
    if (Conds_.size() >= kMaxConditions) {
        Overflowed_ = true;
        return kNoOverlap;
    }
    std::u16string_view text = condition;
    if (text.size() >= 3 && TextView::StartsWithNoCase(text, u"is ")) text = TextView::LTrim(text.substr(2));
    // Two-character operators stand first: with < tried before <=, the text <= 5 would become a
    // Less condition with the operand = 5.
    static constexpr std::pair<std::u16string_view, Op> kOperators[] = {
        {u"<=", Op::LessEqual}, {u">=", Op::GreaterEqual}, {u"<>", Op::NotEqual},
        {u">", Op::Greater},    {u"<", Op::Less},          {u"=", Op::Equal}};
    for (const auto& [op, kind] : kOperators)
        if (text.starts_with(op)) return AddCondition(kind, text.substr(op.size()), {}, false);
    // Lowered into room kept from one item to the next: every Case item that is no comparison
    // comes here, and its lowered copy served only this search.
    static thread_local std::u16string lower;
    TextView::LowerInto(text, lower);
    // The search skips string literals, so a text that contains the word is not taken for a range.
    // The position found in the lowered copy cuts the original text, which relies on lowering
    // keeping the length.
    const size_t to = TextView::FindOutsideStrings(lower, u" to ");
    if (to != std::u16string_view::npos)
        return AddCondition(Op::Range, text.substr(0, to), text.substr(to + 4), true);
    return AddCondition(Op::Equal, text, {}, false);
}

int32_t CaseCond::AddCondition(CaseOp kind, std::u16string_view text1, std::u16string_view text2,
                               bool range) {
    const Variant x = Evaluator.Evaluate(text1);
    const Variant y = range ? Evaluator.Evaluate(text2) : Variant();
    // An error or Null makes the condition invalid. It is still stored, without values, and takes
    // up a slot, but Compare, Merge and RangeCovered pass over it.
    const bool invalid = x.IsError() || y.IsError() || x.IsNull() || y.IsNull();
    // An empty range such as 5 To 1 never matches: it is not stored.
    if (kind == Op::Range && !invalid) {
        bool failed = false;
        if (Cmp(x, y, failed) > 0 && !failed) return kUseless;
    }
    // Compared before it is appended, since the condition would otherwise find itself in the list.
    // The answer is also taken before merging rewrites the earlier conditions.
    const int32_t result = invalid ? kNoOverlap : Compare(kind, x, y);
    CaseCondition record;
    record.Kind = kind;
    record.Invalid = invalid;
    if (!invalid) {
        record.Value1 = x;
        record.Value2 = y;
    }
    NoteNumber(record);
    Conds_.push_back(record);
    if (!invalid) Merge(Conds_.size() - 1);
    return result;
}

int32_t CaseCond::Compare(CaseOp kind, const Variant& x, const Variant& y) const {
    // A long Select Case lists single values, each compared with every one before it: a number
    // or a text against a stored one of its kind is answered as CompareOne answers it (2 when the
    // comparison of the values finds them equal, else 0), from the two Doubles that comparison
    // would compare, or the two texts, which compare by their units alone.
    const bool number = kind == Op::Equal && ComparesAsDouble(x);
    const bool text = kind == Op::Equal && x.IsString();
    const double xd = number ? VariantOps::ToDouble(x) : 0;
    int32_t answer = 0;
    // The strongest single answer wins; answers do not add up. With 1 To 5 and 6 To 10 stored, 4
    // To 8 gives 1, although the two together hold all its whole numbers.
    for (const CaseCondition& stored : Conds_) {
        if (stored.Invalid) continue;
        if (number && stored.ComparesAsNumber) {
            const double ad = stored.Number;
            // Two negated tests in place of == make a NaN count as equal to any number.
            answer = std::max(answer, !(xd < ad) && !(xd > ad) ? 2 : 0);
            continue;
        }
        if (text && stored.Kind == Op::Equal && stored.Value1.IsString()) {
            answer = std::max(answer, x.StringValue() == stored.Value1.StringValue() ? 2 : 0);
            continue;
        }
        answer = std::max(answer, CompareOne(stored.Kind, stored.Value1, stored.Value2, kind, x, y));
    }
    return answer;
}

bool CaseCond::Merge(size_t index) {
    if (Conds_[index].Invalid) return false;
    for (size_t i = index; i-- > 0;) {
        if (Conds_[i].Invalid) continue;
        // Two single values make no one condition (MergeOne compares nothing for them).
        if (Conds_[i].Kind == Op::Equal && Conds_[index].Kind == Op::Equal) continue;
        if (!MergeOne(Conds_[i], Conds_[index])) continue;
        Conds_.erase(Conds_.begin() + static_cast<std::ptrdiff_t>(index));
        // The widened condition may now reach another one. With 1 To 3 and 5 To 7 stored, 3 To 5
        // first turns 5 To 7 into 3 To 7, and this call joins that with 1 To 3 into 1 To 7.
        MergeAll();
        return true;
    }
    return false;
}

void CaseCond::MergeAll() {
    // Goes from the last condition down to the second, as the first has no earlier partner. A
    // successful Merge has itself run MergeAll on the shorter list, so this pass ends there; each
    // merge removes one condition, which bounds the recursion.
    for (size_t n = Conds_.size(); n >= 2; --n)
        if (Merge(n - 1)) return;
}

// Orders the valid conditions by their first value; invalid ones keep their places.
void CaseCond::SortByValue() {
    std::vector<size_t> slots;
    std::vector<CaseCondition> valid;
    for (size_t i = 0; i < Conds_.size(); ++i)
        if (!Conds_[i].Invalid) {
            slots.push_back(i);
            valid.push_back(Conds_[i]);
        }
    std::stable_sort(valid.begin(), valid.end(), [](const CaseCondition& a, const CaseCondition& b) {
        bool failed = false;
        const int r = Cmp(a.Value1, b.Value1, failed);
        return !failed && r < 0;
    });
    for (size_t i = 0; i < slots.size(); ++i) Conds_[slots[i]] = valid[i];
}

// Walks the conditions by rising first value and pushes covered upward as long as no whole number
// is skipped. For Byte it starts at -1; 0 To 100 moves it to 100, 101 To 255 to 255, and the final
// test succeeds. Without the sorting, 101 To 255 seen first would not connect and would be lost.
bool CaseCond::RangeCovered(const Variant& lowest, const Variant& highest) {
    using namespace VariantOps;
    SortByValue();
    const Variant one = Variant::FromLong(1);
    // The highest value known to be covered without a gap from the lowest value.
    Variant covered = Subtract(Int(lowest), one);
    // Unlike Cmp this lets a VBError through to CaseElse, which catches it.
    auto cmp = [](const Variant& a, const Variant& b) {
        return CompareValues(a, b, VBBuiltins::CompareMethod::Binary);
    };
    for (const CaseCondition& c : Conds_) {
        if (c.Invalid) continue;
        // An any-value condition has no value of its own, yet covers everything.
        if (c.Kind == Op::Any) return true;
        if (!c.Value1.IsNumber()) continue;
        const Variant v = Int(c.Value1);
        switch (c.Kind) {
            case Op::Less:
            case Op::LessEqual:
                if (cmp(covered, v) < 0) covered = v;
                break;
            case Op::Greater:
            case Op::GreaterEqual:
                if (cmp(covered, Subtract(v, one)) >= 0) return true;
                break;
            case Op::NotEqual:
                // Everything but v matches. If the walk has already reached v nothing is missing;
                // otherwise all up to v - 1 is covered in one step and a later condition has to
                // supply v.
                if (cmp(covered, v) >= 0) return true;
                covered = Subtract(v, one);
                break;
            case Op::Equal:
                if (cmp(covered, Subtract(v, one)) == 0) covered = v;
                break;
            case Op::Range:
                // The range may start inside the covered part or right after it. It moves the mark
                // only upward, so a range nested in an earlier one does not pull it back.
                if (cmp(covered, Subtract(v, one)) >= 0 && c.Value2.IsNumber() &&
                    cmp(covered, Int(c.Value2)) < 0)
                    covered = Int(c.Value2);
                break;
            case Op::Any:
                return true;
        }
    }
    return cmp(covered, highest) >= 0;
}

int32_t CaseCond::CaseElse(std::u16string_view typeName) {
    if (Overflowed_) return 0;
    const std::u16string name = TextView::Lower(Types::NormalizeNetTypeName(typeName));
    const bool classic = VBVersion < 8;
    try {
        if (name == u"boolean") {
            // Both values are asked for as if they were new items, and each must already be fully
            // matched. Compare stores nothing, so the list stays as it is.
            return Compare(Op::Equal, Variant::FromBoolean(true), Variant()) == 2 &&
                           Compare(Op::Equal, Variant::FromBoolean(false), Variant()) == 2
                       ? 2
                       : 0;
        }
        Variant lowest, highest;
        bool whole = true;
        auto range = [&](Variant lo, Variant hi, bool isWhole = true) {
            lowest = std::move(lo);
            highest = std::move(hi);
            whole = isWhole;
        };
        // Byte, Single and Double have the same limits in every version. Integer and Long do not,
        // so they wait for the split: Integer ends at 32767 below version 8 and at 2147483647 from
        // 8 on.
        if (name == u"byte") {
            range(Variant::FromLong(0), Variant::FromLong(255));
        } else if (name == u"single") {
            range(Variant::FromDouble(-FLT_MAX), Variant::FromDouble(FLT_MAX), false);
        } else if (name == u"double") {
            range(Variant::FromDouble(-DBL_MAX), Variant::FromDouble(DBL_MAX), false);
        } else if (classic) {
            if (name == u"integer")
                range(Variant::FromLong(-32768), Variant::FromLong(32767));
            else if (name == u"long")
                range(Variant::FromLong(std::numeric_limits<int32_t>::min()),
                      Variant::FromLong(std::numeric_limits<int32_t>::max()));
            else if (name == u"longlong" && VBVersion == 7)
                range(Dec(u"-9223372036854775808"), Dec(u"9223372036854775807"));
            else if (name == u"currency")
                range(Variant::FromCurrencyScaled(std::numeric_limits<int64_t>::min()),
                      Variant::FromCurrencyScaled(std::numeric_limits<int64_t>::max()), false);
            else
                return 0;
        } else {
            if (name == u"sbyte")
                range(Variant::FromLong(-128), Variant::FromLong(127));
            else if (name == u"short")
                range(Variant::FromLong(-32768), Variant::FromLong(32767));
            else if (name == u"ushort")
                range(Variant::FromLong(0), Variant::FromLong(65535));
            else if (name == u"integer")
                range(Variant::FromLong(std::numeric_limits<int32_t>::min()),
                      Variant::FromLong(std::numeric_limits<int32_t>::max()));
            else if (name == u"uinteger")
                range(Variant::FromLong(0), Dec(u"4294967295"));
            else if (name == u"long")
                range(Dec(u"-9223372036854775808"), Dec(u"9223372036854775807"));
            else if (name == u"ulong")
                range(Variant::FromLong(0), Dec(u"18446744073709551615"));
            else if (name == u"decimal")
                range(Dec(u"-79228162514264337593543950335"), Dec(u"79228162514264337593543950335"), false);
            else
                return 0;
        }
        if (whole) return RangeCovered(lowest, highest) ? 2 : 0;
        // These types have no next value to step to, so one stored condition must hold the full
        // span. Merging makes that possible: Is < 0 and Is >= 0 have become Any by now, which
        // Compare answers with 2.
        return Compare(Op::Range, lowest, highest) == 2 ? 2 : 0;
    } catch (const VBError&) {
        // A value that cannot be converted or compared: nothing is claimed to be missing.
        return 2;
    }
}

}  // namespace codrovan
