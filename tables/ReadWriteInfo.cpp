/*
 * Collects which procedures use an item and how, and judges from that whether its users are dead
 * or its writes are confined to a constructor. Each source has one entry in users_, whose bits
 * gather its kinds of use. The questions filter the entries by a mask of those bits, and an entry
 * counts when it has any bit of the mask.
 */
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

void ReadWriteInfo::AddOther(int32_t source, uint8_t uses) {
    if (!index_) {
        for (User& user : users_)
            if (user.source == source) {
                user.uses |= uses;
                return;
            }
        // The smallest heap block holds this many anyway.
        if (users_.empty()) users_.reserve(3);
        users_.push_back({source, uses});
        if (users_.size() > kSearchedUpTo) {
            // Built when the 17th user arrives, in list order, so that number n in the index is
            // users_[n - 1]. From then on both must grow together.
            index_ = std::make_unique<SetOfLong>();
            for (const User& user : users_) index_->Store(user.source);
        }
        return;
    }
    const int32_t count = index_->Count();
    const int32_t nr = index_->Store(source);
    // A number within the old count means a known source: 5 of 17 updates users_[4], while 18 is
    // new and is appended.
    if (nr <= count) {
        users_[static_cast<size_t>(nr - 1)].uses |= uses;
        return;
    }
    users_.push_back({source, uses});
}

SetOfLong ReadWriteInfo::UsersOf(uint8_t uses) const {
    SetOfLong set;
    for (const User& user : users_)
        if (user.uses & uses) set.Store(user.source);
    return set;
}

ReadWriteDeadLevel ReadWriteInfo::DeadLevel(uint8_t uses) const {
    // Starts at the highest level and only goes down: users at AllDead and DeadIfExposedUnused
    // together give DeadIfExposedUnused.
    auto level = ReadWriteDeadLevel::NoUsers;
    for (const User& user : users_) {
        if (!(user.uses & uses)) continue;
        if (user.source == 0) return ReadWriteDeadLevel::Alive;
        const ProcInfo proc(user.source);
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
    return DeadLevel(kRead | kWrite);
}
ReadWriteDeadLevel ReadWriteInfo::RealWritersDead() const {
    return DeadLevel(kRealWrite);
}
ReadWriteDeadLevel ReadWriteInfo::WritersDead() const {
    return DeadLevel(kWrite);
}
ReadWriteDeadLevel ReadWriteInfo::ReadersDead() const {
    return DeadLevel(kRead);
}

bool ReadWriteInfo::ReadOnlyExpected(int32_t logModuleNr, bool isShared) const {
    const ProcRole wanted = isShared ? ProcRole::SharedConstructor : ProcRole::Constructor;
    bool written = false;
    for (const User& user : users_) {
        if (!(user.uses & kWrite)) continue;
        written = true;
        if (user.source == 0) continue;
        if (!Procs().IsValid(user.source)) return false;
        const ProcRecord& proc = Procs()[user.source];
        if (proc.LogModuleNr != logModuleNr || proc.Role != wanted) return false;
    }
    // False without any write. Writes by procedure 0 are accepted, so an item written only there
    // gives true.
    return written;
}

}  // namespace codrovan
