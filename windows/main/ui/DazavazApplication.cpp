#include "windows/main/ui/DazavazApplication.h"

#include "toolkit/widgets/CommandGuard.h"

namespace codrovan {

bool DazavazApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The last stop of an error that no command caught: the program goes on.
        ReportCurrentCommandError("DazavazApplication.notify");
    }
    return false;
}

}  // namespace codrovan
