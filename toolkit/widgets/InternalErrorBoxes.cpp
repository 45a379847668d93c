/*
 * Installs a handler that notes each internal error and queues a box to the application's thread,
 * and removes the handler on destruction. The handler and the queued calls share ownership of the
 * notice and the alive flag and never touch this object, so a call still queued when it is
 * destroyed finds the flag false and returns.
 */
#include "toolkit/widgets/InternalErrorBoxes.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "toolkit/logic/InternalErrorNotice.h"

namespace codrovan {

InternalErrorBoxes::InternalErrorBoxes(UserPrompts& prompts)
    : notice_(std::make_shared<InternalErrorNotice>()), alive_(std::make_shared<bool>(true)) {
    std::shared_ptr<InternalErrorNotice> notice = notice_;
    std::shared_ptr<bool> alive = alive_;
    UserPrompts* shownBy = &prompts;
    InternalError::SetShowHandler([notice, alive, shownBy](const InternalError::Entry& entry) {
        QCoreApplication* application = QCoreApplication::instance();
        // Add comes first, so an error is noted even when there is no application to show it.
        if (!notice->Add(entry) || application == nullptr) return;
        QMetaObject::invokeMethod(
            application,
            [notice, alive, shownBy] {
                // A box queued while the windows were closing is not shown after them.
                if (!*alive) return;
                const std::u16string text = notice->TakeText();
                if (!text.empty())
                    shownBy->MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Internal error");
            },
            Qt::QueuedConnection);
    });
}

InternalErrorBoxes::~InternalErrorBoxes() {
    *alive_ = false;
    InternalError::SetShowHandler(nullptr);
}

}  // namespace codrovan
