#pragma once
// The program's application object. An error that escapes a command of a window (a menu item, a
// button, a key) reaches the event loop; Qt cannot carry it further and the process would end.
// Here it becomes a message box, as a VB program's unhandled error in an event does, and the
// program goes on.
#include <QApplication>
#include <exception>

namespace codrovan {

class DazavazApplication final : public QApplication {
  public:
    DazavazApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;

    // The message box of an error that ended a command.
    static void ReportUnhandled(const std::exception& error);
};

}  // namespace codrovan
