#include "tables/TypeRefInfo.h"

#include "platform/VBError.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/modVBModule.h"

namespace codrovan {

namespace {

// The normal name lowered, made in one string: every type a widening list holds is keyed so.
std::u16string Key(std::u16string_view name) {
    std::u16string key;
    Types::LowerNormalNetTypeNameInto(name, key);
    return key;
}

VBVersionCode FileVersion(int32_t fileNr) {
    return Files()[Files().IsValid(fileNr) ? fileNr : 0].VBVersion;
}

// Holds the visit mark of a logical module for the length of one step; the mark goes on every
// way out.
class MarkGuard {
  public:
    explicit MarkGuard(int32_t logModuleNr) : nr_(LogModules().IsValid(logModuleNr) ? logModuleNr : 0) {
        if (nr_ == 0) return;
        if (LogModules()[nr_].Mark) {
            busy_ = true;
            return;
        }
        LogModules()[nr_].Mark = true;
        owner_ = true;
    }
    ~MarkGuard() {
        if (owner_) LogModules()[nr_].Mark = false;
    }
    MarkGuard(const MarkGuard&) = delete;
    MarkGuard& operator=(const MarkGuard&) = delete;
    bool Busy() const { return busy_; }

  private:
    int32_t nr_;
    bool busy_ = false, owner_ = false;
};

}  // namespace

void TypeRefInfo::Init(std::u16string_view name, TypeRefKind refType, int32_t refNr,
                       VBVersionCode vbVersion) {
    name_ = std::u16string(name);
    refType_ = refType;
    refNr_ = refNr;
    vbVersion_ = vbVersion;
}

bool TypeRefInfo::IsEqual(const TypeRefInfo& other) const {
    return Key(name_) == Key(other.name_);
}

bool TypeRefInfo::WidensTo(const TypeRefInfo& otherTypeInfo) const {
    return ViewServices::Get().IsWideningConversion(ToEntry(), otherTypeInfo.ToEntry(), vbVersion_, false);
}

template <class Use>
void TypeRefInfo::EachWidensTo_Work(Use&& use) const {
    const MarkGuard guard(refType_ == TypeRefKind::LogModule ? refNr_ : 0);
    if (guard.Busy()) return;
    if (!ViewServices::Get().GetArraySuffix(name_, vbVersion_).empty() ||
        Types::IsNullableType(name_, vbVersion_))
        return;
    if (refType_ == TypeRefKind::Struct) {
        if (Structs().IsValid(refNr_) && Structs()[refNr_].Kind == StructKind::Enum)
            use(TypeRefInfo(StructMod::GetUnderlyingType(refNr_), TypeRefKind::ByName, 0, vbVersion_));
        return;
    }
    if (refType_ != TypeRefKind::LogModule || !LogModules().IsValid(refNr_)) return;

    const LogModInfo module(refNr_);
    const LogModInfos bases = module.InheritsInfos();
    if (bases.Count() > 0) {
        for (const LogModInfo& base : bases) use(base.TypeRefInfo());
    } else {
        const std::u16string single = module.InheritsSingleName();
        if (!single.empty()) use(TypeRefInfo(single, TypeRefKind::ByName, 0, vbVersion_));
    }
    for (const LogModInfo& implemented : module.ImplementsInfos()) use(implemented.TypeRefInfo());
    const LogModuleRecord& rec = LogModules()[refNr_];
    for (size_t i = 0; i < rec.ImplementsNames.size(); ++i) {
        const int32_t implNr = i < rec.ImplementsModules.size() ? rec.ImplementsModules[i] : 0;
        if (implNr != 0 && LogModules().IsValid(implNr)) {
            const int32_t mainVB = LogModules()[implNr].MainVBModule;
            const int32_t fileNr = VBModules().IsValid(mainVB) ? VBModules()[mainVB].File : 0;
            use(TypeRefInfo(modVBModule::LogModuleQualifiedName(implNr), TypeRefKind::LogModule, implNr,
                            FileVersion(fileNr)));
        } else {
            use(TypeRefInfo(rec.ImplementsNames[i], TypeRefKind::ByName, 0, vbVersion_));
        }
    }
    for (const ProcInfo& op : module.GetWideningCTypeInfos()) {
        const ProcRecord& proc = Procs()[Procs().IsValid(op.Nr()) ? op.Nr() : 0];
        use(TypeRefInfo(op.ReturnTypename(), proc.ReturnRefKind, proc.ReturnRefNr, FileVersion(proc.FileNr)));
    }
}

TypeRefInfos TypeRefInfo::ListWidensTo_Work() const {
    TypeRefInfos list;
    EachWidensTo_Work([&list](const TypeRefInfo& item) { list.Add(item); });
    return list;
}

TypeRefInfos TypeRefInfo::ListWidensTo() const {
    TypeRefInfos list = ListWidensTo_Work();
    // Breadth first; a name enters the list once, so the walk ends on cyclic input.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const TypeRefInfo item = list.Item(i);
        list.Join(item.ListWidensTo_Work());
    }
    return list;
}

namespace {

// Everything the one step reads of a type: its name, kind, number and version.
void StepKey(const TypeRefInfo& info, std::u16string& key) {
    key = info.Name();
    key += u'\0';
    key += static_cast<char16_t>(static_cast<int32_t>(info.RefType()));
    key += static_cast<char16_t>(static_cast<int32_t>(info.VBVersion()));
    key += static_cast<char16_t>(static_cast<uint32_t>(info.RefNr()) & 0xFFFF);
    key += static_cast<char16_t>(static_cast<uint32_t>(info.RefNr()) >> 16);
}

}  // namespace

int32_t WidensToWalk::NodeOf(const TypeRefInfo& info, int32_t listKey) {
    StepKey(info, scratch_);
    const auto [found, isNew] = byStepKey_.try_emplace(scratch_, static_cast<int32_t>(nodes_.size()));
    if (isNew) nodes_.push_back(Node{info, listKey, false, {}});
    return found->second;
}

void WidensToWalk::StepOf(const TypeRefInfo& info, std::vector<int32_t>& step) {
    // The one step's types come one by one and are numbered by their list keys: a key taken
    // before in this step is left out, as the list leaves out a name it holds.
    step.clear();
    const uint32_t steps = ++steps_;
    info.EachWidensTo_Work([&](const TypeRefInfo& item) {
        Types::LowerNormalNetTypeNameInto(item.Name(), keyScratch_);
        const auto [key, keyIsNew] =
            byListKey_.try_emplace(keyScratch_, static_cast<int32_t>(byListKey_.size()));
        if (keyIsNew) {
            seen_.push_back(0);
            stepped_.push_back(0);
        }
        uint32_t& taken = stepped_[static_cast<size_t>(key->second)];
        if (taken == steps) return;
        taken = steps;
        step.push_back(NodeOf(item, key->second));
    });
}

void WidensToWalk::Step(int32_t node) {
    if (nodes_[static_cast<size_t>(node)].stepped) return;
    // The step makes the nodes of its types as they come, which may move this node's type: the
    // step reads a copy of it.
    const TypeRefInfo info = nodes_[static_cast<size_t>(node)].info;
    std::vector<int32_t> step;
    StepOf(info, step);
    Node& done = nodes_[static_cast<size_t>(node)];
    done.step = std::move(step);
    done.stepped = true;
}

std::vector<WidensToEntry> WidensToWalk::EntriesOf(const TypeRefInfo& type) {
    // Most types are no other's base, interface or widening target: a type met before shares
    // its node's one-step list, any other reads its own without becoming a node.
    std::vector<int32_t>& list = list_;
    StepKey(type, scratch_);
    if (const auto known = byStepKey_.find(scratch_); known != byStepKey_.end()) {
        const int32_t node = known->second;  // the step may grow the index
        Step(node);
        list = nodes_[static_cast<size_t>(node)].step;
    } else {
        StepOf(type, list);
    }
    ++walk_;
    for (const int32_t nr : list) seen_[static_cast<size_t>(nodes_[static_cast<size_t>(nr)].key)] = walk_;
    // Breadth first; a name enters the list once, so the walk ends on cyclic input.
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t item = list[i];
        Step(item);
        for (const int32_t next : nodes_[static_cast<size_t>(item)].step) {
            uint32_t& seen = seen_[static_cast<size_t>(nodes_[static_cast<size_t>(next)].key)];
            if (seen == walk_) continue;
            seen = walk_;
            list.push_back(next);
        }
    }
    std::vector<WidensToEntry> entries;
    entries.reserve(list.size());
    for (const int32_t nr : list) entries.push_back(nodes_[static_cast<size_t>(nr)].info.ToEntry());
    return entries;
}

const TypeRefInfo& TypeRefInfos::Item(int32_t index) const {
    if (index < 1 || index > Count()) throw VBError(9, "TypeRefInfos.Item", "Subscript out of range");
    return items_[static_cast<size_t>(index - 1)];
}

bool TypeRefInfos::Holds(const HeldKey& key) const {
    if (!byHash_.empty()) {
        const auto [first, last] = byHash_.equal_range(key.hash);
        for (auto it = first; it != last; ++it)
            if (keys_[it->second].name == key.name) return true;
        return false;
    }
    for (const HeldKey& held : keys_)
        if (held.hash == key.hash && held.name == key.name) return true;
    return false;
}

void TypeRefInfos::Append(const TypeRefInfo& item, HeldKey key) {
    items_.push_back(item);
    keys_.push_back(std::move(key));
    if (keys_.size() == kScanned + 1) {
        for (size_t i = 0; i < keys_.size(); ++i) byHash_.emplace(keys_[i].hash, i);
    } else if (keys_.size() > kScanned + 1) {
        byHash_.emplace(keys_.back().hash, keys_.size() - 1);
    }
}

bool TypeRefInfos::Contains(const TypeRefInfo& item) const {
    std::u16string name = Key(item.Name());
    const size_t hash = std::hash<std::u16string>{}(name);
    return Holds(HeldKey{hash, std::move(name)});
}

bool TypeRefInfos::Add(const TypeRefInfo& item) {
    std::u16string name = Key(item.Name());
    const size_t hash = std::hash<std::u16string>{}(name);
    HeldKey key{hash, std::move(name)};
    if (Holds(key)) return false;
    Append(item, std::move(key));
    return true;
}

void TypeRefInfos::Join(const TypeRefInfos& other) {
    for (size_t i = 0; i < other.items_.size(); ++i)
        if (!Holds(other.keys_[i])) Append(other.items_[i], other.keys_[i]);
}

}  // namespace codrovan
