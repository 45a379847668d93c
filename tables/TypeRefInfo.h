#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

class TypeRefInfos;

// One type as the analysis refers to it: by name only, as a logical module or as an entry of
// the structure table. Immutable after Init.
class TypeRefInfo {
  public:
    TypeRefInfo() = default;
    TypeRefInfo(std::u16string_view name, TypeRefKind refType, int32_t refNr, VBVersionCode vbVersion) {
        Init(name, refType, refNr, vbVersion);
    }

    void Init(std::u16string_view name, TypeRefKind refType, int32_t refNr, VBVersionCode vbVersion);

    const std::u16string& Name() const { return name_; }
    int32_t RefNr() const { return refNr_; }
    TypeRefKind RefType() const { return refType_; }
    VBVersionCode VBVersion() const { return vbVersion_; }

    // Same type after normalisation of the names (System.Int32 equals Integer); kinds, numbers
    // and versions are not compared.
    bool IsEqual(const TypeRefInfo& other) const;
    bool WidensTo(const TypeRefInfo& otherTypeInfo) const;

    // The types this one widens to in one step, and all of them transitively.
    TypeRefInfos ListWidensTo_Work() const;
    TypeRefInfos ListWidensTo() const;
    // The same for many types while the tables stay as they are: the one-step lists met are kept
    // in the memo, as the types of a hierarchy share their bases' (each library class walks up to
    // Object through the same few).
    using WidensToMemo = std::unordered_map<std::u16string, TypeRefInfos>;
    TypeRefInfos ListWidensTo(WidensToMemo& memo) const;

    WidensToEntry ToEntry() const { return WidensToEntry{name_, refNr_, refType_}; }

  private:
    std::u16string name_;
    TypeRefKind refType_ = TypeRefKind::ByName;
    int32_t refNr_ = 0;
    VBVersionCode vbVersion_ = VBVersionCode::None;
};

// A set-like list of type references in order of first arrival; a reference whose name is
// already present (IsEqual) is not added again.
class TypeRefInfos {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    const TypeRefInfo& Item(int32_t index) const;
    bool Add(const TypeRefInfo& item);
    void Join(const TypeRefInfos& other);
    bool Contains(const TypeRefInfo& item) const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    // Each item's normalised lower-case name and its hash, in the items' order. A list holds a
    // type's few bases and interfaces, and the lists of a hierarchy are joined into one another
    // over and over: a join takes the keys made once, and a scan of the hashes finds a name
    // sooner than a set that copies every key it holds. A list of more than kScanned items (a
    // class of thousands of interfaces) finds its hashes through an index instead, so that
    // filling it stays linear.
    struct HeldKey {
        size_t hash;
        std::u16string name;
    };
    static constexpr size_t kScanned = 32;
    std::vector<TypeRefInfo> items_;
    std::vector<HeldKey> keys_;
    std::unordered_multimap<size_t, size_t> byHash_;  // hash -> index into keys_, past kScanned
    bool Holds(const HeldKey& key) const;
    void Append(const TypeRefInfo& item, HeldKey key);
};

}  // namespace codrovan
