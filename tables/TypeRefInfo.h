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

    WidensToEntry ToEntry() const { return WidensToEntry{name_, refNr_, refType_}; }

  private:
    friend class WidensToWalk;
    // Hands each type this one widens to in one step to `use`, in order and with the repeats
    // that a list leaves out: a walk numbers them as they come rather than collect them first.
    template <class Use>
    void EachWidensTo_Work(Use&& use) const;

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

// What ListWidensTo answers, in its order, for many types while the tables stay as they are.
// The types of a hierarchy share their bases' one-step lists (each library class walks up to
// Object through the same few), so every type met in a list is numbered once by what its one
// step reads (its name, kind, number and version), with its one-step list kept as numbers and
// its list key numbered too: a type's walk then joins numbers and marks, not names.
class WidensToWalk {
  public:
    std::vector<WidensToEntry> EntriesOf(const TypeRefInfo& type);

  private:
    struct Node {
        TypeRefInfo info;
        int32_t key = 0;            // the number of the list key of its name
        bool stepped = false;       // its one-step list was read
        std::vector<int32_t> step;  // the nodes of its one-step list, in order
    };
    // The node of the type, made with the number of its list key when new.
    int32_t NodeOf(const TypeRefInfo& info, int32_t listKey);
    // The nodes of the type's one-step list, in place of what `step` held; Step keeps them in
    // the node.
    void StepOf(const TypeRefInfo& info, std::vector<int32_t>& step);
    void Step(int32_t node);

    std::vector<Node> nodes_;
    std::unordered_map<std::u16string, int32_t> byStepKey_;  // what the one step reads -> node
    std::unordered_map<std::u16string, int32_t> byListKey_;  // list key -> its number
    std::vector<uint32_t> seen_;  // by list key number: the walk that last took the key
    uint32_t walk_ = 0;
    std::vector<uint32_t> stepped_;  // by list key number: the one-step list that last took it
    uint32_t steps_ = 0;
    std::vector<int32_t> list_;  // the walk's nodes, kept for the next type's walk
    std::u16string scratch_;
    std::u16string keyScratch_;
};

}  // namespace codrovan
