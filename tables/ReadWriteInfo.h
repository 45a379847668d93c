#pragma once
#include <cstdint>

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
};

}  // namespace codrovan
