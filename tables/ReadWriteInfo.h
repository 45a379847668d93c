#pragma once
#include <cstdint>
#include <memory>

#include "vbruntime/SetOfLong.h"

namespace codrovan {

// How dead the users of an item are: 3 no users, 2 all dead, 1 all dead when exposed but unused
// procedures count as dead, 0 some user is alive or the item is used outside any procedure.
enum class ReadWriteDeadLevel : uint8_t { Alive = 0, DeadIfExposedUnused = 1, AllDead = 2, NoUsers = 3 };

// The procedures that read, write and really write one variable, field or type. Procedure 0
// stands for module-level code or an initializer.
class ReadWriteInfo {
  public:
    // Inline: the walk after phase 2 adds one source for nearly every reference.
    void Add(int32_t source, bool isRead, bool isWrite, bool isRealWrite) {
        if (isRead) readers_.Store(source);
        if (isWrite) writers_.Store(source);
        if (isRealWrite) realWriters_.Store(source);
    }
    // One empty information for every record of an analysis that has none of its own yet: most
    // identifiers a large project declares are read and written by few procedures and many by
    // none, and an empty record of three sets is 160 bytes an identifier. AddTo gives the record
    // its own before the first source goes in.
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

    const SetOfLong& Writers() const { return writers_; }
    const SetOfLong& Readers() const { return readers_; }
    const SetOfLong& RealWriters() const { return realWriters_; }

  private:
    static ReadWriteDeadLevel DeadLevel(const SetOfLong& set);

    SetOfLong writers_, readers_, realWriters_;
    bool shared_ = false;  // the empty record of SharedEmpty, never added to
};

}  // namespace codrovan
