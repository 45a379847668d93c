#include "database/XRefModule.h"

namespace codrovan::XRefModule {

void ReferenceKindAccess(int32_t kind, bool& isRead, bool& isWrite, bool strict, bool& isRealWrite) {
    isRead = isWrite = isRealWrite = false;
    switch (static_cast<ReferenceKind>(kind)) {
        case ReferenceKind::Read:
        case ReferenceKind::ReadNothing:
        case ReferenceKind::ReadPass:
        case ReferenceKind::PassByRefReadOnly:
        case ReferenceKind::AddHandlerFrom:
        case ReferenceKind::Release:
            isRead = true;
            return;
        case ReferenceKind::Write:
        case ReferenceKind::Instantiate:
        case ReferenceKind::WriteHandle:
            isWrite = isRealWrite = true;
            return;
        case ReferenceKind::Clear:
        case ReferenceKind::Allocate:
            isWrite = true;
            return;
        case ReferenceKind::ReadWrite:
        case ReferenceKind::PassByRefWrittenTo:
        case ReferenceKind::PassByRefPossibleWrite:
        case ReferenceKind::Address:
            isRead = isWrite = isRealWrite = true;
            return;
        case ReferenceKind::WriteRead:
            isWrite = isRealWrite = true;
            isRead = !strict;
            return;
        default:
            isRead = !strict;
            return;
    }
}

}  // namespace codrovan::XRefModule
