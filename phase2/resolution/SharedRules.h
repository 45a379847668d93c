#pragma once
// The rules that phase 2 and the problem checks both find. Each is raised by one function of its
// owner file in phase 2 (tables/rules/Rules.def names it), which the problem checks call too: the checks
// link phase 2, phase 2 does not link them.
#include <cstdint>
#include <string_view>

#include "tables/rules/ProblemSite.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

// Where phase 2 puts a problem that names a language feature, and its text: the feature's entry of
// the feature-name table (`reference`, or -1 when the table lacks it), else the feature's name
// itself when no text is given.
ProblemSite FeatureSite(int32_t reference, int32_t fileNr, int32_t procNr, int32_t lineNr,
                        std::u16string_view feature, std::u16string_view& text);

// phase2/resolution/Phase2Statements.cpp
void RaiseDDEUnsupported(ProblemStore& store, const ProblemSite& at, int32_t value,
                         std::u16string_view text = {});
void RaiseScaleModeTwips(ProblemStore& store, const ProblemSite& at, int32_t value,
                         std::u16string_view text = {});
void RaiseDragAndDropRewrite(ProblemStore& store, const ProblemSite& at, std::u16string_view text = {});
// phase2/resolution/Phase2Calls.cpp
void RaiseReturnValueDiscarded(ProblemStore& store, const ProblemSite& at, std::u16string_view text = {});
// phase2/resolution/Phase2References.cpp
void RaisePassByRef(ProblemStore& store, const ProblemSite& at);
void RaiseEnumConstantExpected(ProblemStore& store, const ProblemSite& at, int32_t value,
                               std::u16string_view text);
// phase2/resolution/Phase2LineChecks.cpp
void RaiseVerifyAccuracy(ProblemStore& store, const ProblemSite& at, std::u16string_view accurate);

}  // namespace codrovan
