#pragma once
// Test doubles of what the type rules ask of other subsystems: a name resolution that reports the
// targets a case lists for a text, and view services that answer the objectness of a type and
// infer the types of identifiers as the program does.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "phase2/semantics/NameResolution.h"
#include "phase2/semantics/TypeInference.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/language/IConstant.h"
#include "vbruntime/TextView.h"

namespace codrovan::testing {

class FakeNameResolution final : public NameResolution {
  public:
    struct Target {
        ResolvedKind kind;
        int32_t nr;
        std::u16string nextCode;
    };
    FakeNameResolution() { NameResolution::Install(this); }
    ~FakeNameResolution() override { NameResolution::Install(nullptr); }

    // The targets the resolution of the text reports, in order; texts not listed fail.
    void Answer(std::u16string text, std::vector<Target> targets) {
        answers_[std::move(text)] = std::move(targets);
    }

    bool ResolveTargets(std::u16string_view code, LocationKind kind, int32_t nr, int32_t, bool, int32_t,
                        Listener& listener) override {
        calls.push_back({std::u16string(code), kind, nr});
        const auto found = answers_.find(std::u16string(TextView::Trim(code)));
        if (found == answers_.end()) return false;
        for (const Target& target : found->second)
            listener.TargetResolved(target.kind, target.nr, target.nextCode);
        return true;
    }
    std::unique_ptr<IConstant> ConstantsAt(LocationKind, int32_t) override { return nullptr; }

    struct Call {
        std::u16string code;
        LocationKind kind;
        int32_t nr;
    };
    std::vector<Call> calls;

  private:
    std::map<std::u16string, std::vector<Target>> answers_;
};

class TypeRulesViewServices final : public IViewServices {
  public:
    TypeRulesViewServices() : previous_(ViewServices::Wired()) { ViewServices::Set(this); }
    ~TypeRulesViewServices() override { ViewServices::Set(previous_); }

    // Records and intrinsic value types are values, String and everything else references.
    Objectness GetObjectness(TypeRefKind kind, int32_t, std::u16string_view lowerName,
                             VBVersionCode version) override {
        if (lowerName != u"string" && (kind == TypeRefKind::Struct || Types::IsValueType(lowerName, version)))
            return Objectness::Value;
        return Objectness::ObjectReference;
    }
    std::u16string GetIdentTypeName(int32_t identNr, bool isLocal) override {
        return TypeInference::GetIdentTypeName(identNr, isLocal);
    }

  private:
    IViewServices* previous_;
};

}  // namespace codrovan::testing
