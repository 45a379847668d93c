#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vbruntime/SetOfLong.h"

namespace codrovan {

// How dead the users of an item are: 3 no users, 2 all dead, 1 all dead when exposed but unused
// procedures count as dead, 0 some user is alive or the item is used outside any procedure.
enum class ReadWriteDeadLevel : uint8_t { Alive = 0, DeadIfExposedUnused = 1, AllDead = 2, NoUsers = 3 };

// The procedures that read, write and really write one variable, field or type. Procedure 0
// stands for module-level code or an initializer. Each procedure is kept once with the uses it
// made: three sets of their own held the same few procedures three times over, and this record is
// made for nearly every module-level name of an analysis. The answers below do not depend on the
// order the procedures came in.
class ReadWriteInfo {
  public:
    // Inline: the walk after phase 2 adds one source for nearly every reference, most often the
    // procedure of the reference before.
    void Add(int32_t source, bool isRead, bool isWrite, bool isRealWrite) {
        const auto uses = static_cast<uint8_t>((isRead ? kRead : 0) | (isWrite ? kWrite : 0) |
                                               (isRealWrite ? kRealWrite : 0));
        if (uses == 0) return;
        if (!users_.empty() && users_.back().source == source) {
            users_.back().uses |= uses;
            return;
        }
        AddOther(source, uses);
    }
    // One empty information for every record of an analysis that has none of its own yet: most
    // identifiers a large project declares are read and written by few procedures and many by
    // none. AddTo gives the record its own before the first source goes in.
    static std::shared_ptr<ReadWriteInfo> SharedEmpty();
    static void AddTo(std::shared_ptr<ReadWriteInfo>& info, int32_t source, bool isRead, bool isWrite,
                      bool isRealWrite) {
        if (info->shared_) info = std::make_shared<ReadWriteInfo>();
        info->Add(source, isRead, isWrite, isRealWrite);
    }
    bool IsShared() const { return shared_; }

    ReadWriteDeadLevel AllUsersDead() const;
    bool ReadOnlyExpected(int32_t logModuleNr, bool isShared) const;
    ReadWriteDeadLevel RealWritersDead() const;
    ReadWriteDeadLevel WritersDead() const;
    ReadWriteDeadLevel ReadersDead() const;

    // The procedures of one kind of use, in the order each was first added.
    SetOfLong Writers() const { return UsersOf(kWrite); }
    SetOfLong Readers() const { return UsersOf(kRead); }
    SetOfLong RealWriters() const { return UsersOf(kRealWrite); }

  private:
    static constexpr uint8_t kRead = 1, kWrite = 2, kRealWrite = 4;
    // A procedure used by hundreds of procedures is looked up in an index beyond this many.
    static constexpr size_t kSearchedUpTo = 16;
    struct User {
        int32_t source = 0;
        uint8_t uses = 0;
    };
    void AddOther(int32_t source, uint8_t uses);
    SetOfLong UsersOf(uint8_t uses) const;
    // Alive when one of the procedures with any of the uses is alive or is procedure 0, else the
    // least dead level among them; NoUsers when there is none.
    ReadWriteDeadLevel DeadLevel(uint8_t uses) const;

    std::vector<User> users_;
    // The sources in the order of users_, numbered from 1; made only for a long list.
    std::unique_ptr<SetOfLong> index_;
    bool shared_ = false;  // the empty record of SharedEmpty, never added to
};

}  // namespace codrovan
