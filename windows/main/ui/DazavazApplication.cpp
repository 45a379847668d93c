#include "windows/main/ui/DazavazApplication.h"

#include "toolkit/widgets/CommandGuard.h"

namespace codrovan {

bool DazavazApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The last stop of an error that no command caught: the program goes on.
        ReportCommandError(error);
    }
    return false;
}

}  // namespace codrovan
