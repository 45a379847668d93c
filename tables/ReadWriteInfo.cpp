#include "tables/ReadWriteInfo.h"

#include <algorithm>

#include "tables/ProcInfo.h"
#include "tables/Tables.h"

namespace codrovan {

std::shared_ptr<ReadWriteInfo> ReadWriteInfo::SharedEmpty() {
    auto info = std::make_shared<ReadWriteInfo>();
    info->shared_ = true;
    return info;
}

ReadWriteDeadLevel ReadWriteInfo::DeadLevel(const SetOfLong& set) {
    auto level = ReadWriteDeadLevel::NoUsers;
    for (int32_t procNr : set.Values()) {
        if (procNr == 0) return ReadWriteDeadLevel::Alive;
        const ProcInfo proc(procNr);
        if (proc.IsDead(false))
            level = std::min(level, ReadWriteDeadLevel::AllDead);
        else if (proc.IsDead(true))
            level = std::min(level, ReadWriteDeadLevel::DeadIfExposedUnused);
        else
            return ReadWriteDeadLevel::Alive;
    }
    return level;
}

ReadWriteDeadLevel ReadWriteInfo::AllUsersDead() const {
    return DeadLevel(readers_.Union(writers_));
}
ReadWriteDeadLevel ReadWriteInfo::RealWritersDead() const {
    return DeadLevel(realWriters_);
}
ReadWriteDeadLevel ReadWriteInfo::WritersDead() const {
    return DeadLevel(writers_);
}
ReadWriteDeadLevel ReadWriteInfo::ReadersDead() const {
    return DeadLevel(readers_);
}

bool ReadWriteInfo::ReadOnlyExpected(int32_t logModuleNr, bool isShared) const {
    if (writers_.Count() == 0) return false;
    const ProcRole wanted = isShared ? ProcRole::SharedConstructor : ProcRole::Constructor;
    for (int32_t procNr : writers_.Values()) {
        if (procNr == 0) continue;
        if (!Procs().IsValid(procNr)) return false;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.LogModuleNr != logModuleNr || proc.Role != wanted) return false;
    }
    return true;
}

}  // namespace codrovan
