#pragma once
// The interface of constant-value resolvers: phase 2 answers names at a code location,
// conditional compilation answers compiler constants.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/language/Variant.h"

namespace codrovan {

class IConstant {
  public:
    virtual ~IConstant() = default;
    // The value of the named constant, or an Error value whose code says why there is none.
    virtual Variant ResolveValue(std::u16string_view constantName) { return Variant(); }
    // True when the name is known at once to have no value here, with the answer ResolveValue
    // would give in `value`. Such a request is never recorded as in progress: a name that
    // resolves to nothing cannot take part in a cycle of constants. False asks ResolveValue.
    virtual bool AnswersAtOnce(std::u16string_view constantName, Variant& value) { return false; }
    // The key under which a resolution in progress is remembered to detect a cycle of constants
    // (Const A = B, Const B = A): the name in lower case. A resolver that answers at changing
    // code locations adds the location, so that one name meaning different constants at
    // different places is no cycle. Written into `key`, whose room is kept between requests.
    virtual void WriteResolutionKey(std::u16string_view constantName, std::u16string& key) const;
    // Answers from now on at another code location (as EvalWithPhase2::MakeResolver takes it), as
    // one made there would; false when this resolver cannot move, and a new one is to be made.
    virtual bool MoveTo(int32_t /*locationType*/, int32_t /*locationNr*/, int32_t /*structNr*/,
                        bool /*nonConstants*/) {
        return false;
    }
    std::u16string ResolutionKey(std::u16string_view constantName) const {
        std::u16string key;
        WriteResolutionKey(constantName, key);
        return key;
    }
};

}  // namespace codrovan
