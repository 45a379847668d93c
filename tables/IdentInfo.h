#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tables/Tables.h"

namespace codrovan {

class LogModInfo;

// Read-only view of one identifier of the Ident table (module level) or the LocalIdent table
// (parameters and locals).
class IdentInfo {
  public:
    IdentInfo() = default;
    IdentInfo(int32_t newIdentNr, bool isLocalIdent) { Init(newIdentNr, isLocalIdent); }

    // A number above the count of the chosen table gives a view of number 0.
    void Init(int32_t newIdentNr, bool isLocalIdent);
    int32_t Nr() const { return nr_; }
    bool IsLocal() const { return isLocal_; }
    friend bool operator==(const IdentInfo& a, const IdentInfo& b) {
        return a.nr_ == b.nr_ && a.isLocal_ == b.isLocal_;
    }

    std::u16string Name() const;
    int32_t FileNr() const;
    int32_t VBModuleNr() const;
    int32_t Dead() const;
    int32_t LogModuleNr() const;
    VBVersionCode VBVersion() const;
    codrovan::LogModInfo LogModInfo() const;
    bool IsConst() const;
    std::u16string Typename() const;
    std::u16string Datatype() const;
    std::u16string InitialValueVB() const;
    bool IsAutoInstantiate() const;
    bool IsCOMExposed() const;
    bool IsConstantValue() const;
    // The same for the record of number nr of the chosen table, at hand: the words of the values
    // that never change ask it of every record of both tables.
    static bool IsConstantValue(const IdentRecord& rec, int32_t nr, bool isLocal);

  private:
    IdentRecord Record() const;  // a copy of the whole record
    bool IsFromTypeLibrary() const;

    int32_t nr_ = 0;
    bool isLocal_ = false;
};

// Read-only view of one constant; caches its resolved value once computed.
class ConstInfo {
  public:
    ConstInfo() = default;
    ConstInfo(int32_t newIdentNr, bool isLocalIdent) { Init(newIdentNr, isLocalIdent); }

    void Init(int32_t newIdentNr, bool isLocalIdent) {
        nr_ = newIdentNr;
        isLocal_ = isLocalIdent;
    }
    int32_t Nr() const { return nr_; }
    bool IsLocal() const { return isLocal_; }

    std::u16string Name() const;
    int32_t FileNr() const;
    int32_t VBModuleNr() const;
    int32_t Dead() const;
    int32_t LogModuleNr() const;
    VBVersionCode VBVersion() const;
    std::u16string Value() const;
    std::u16string NameType() const;
    bool IsLiteral();
    bool IsString();
    bool IsNumeric() { return !IsString(); }
    std::u16string ResolvedValue();

  private:
    IdentRecord Record() const;
    void SetValueCache(std::u16string value) {
        resolvedValue_ = std::move(value);
        hasValue_ = true;
    }

    int32_t nr_ = 0;
    bool isLocal_ = false;
    std::u16string resolvedValue_;
    bool hasValue_ = false;
};

}  // namespace codrovan
