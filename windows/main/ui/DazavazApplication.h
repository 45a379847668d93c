#pragma once
// The program's application object. Commands catch their own errors (toolkit/widgets/CommandGuard.h); an
// error that still escapes one reaches the event loop, where Qt cannot carry it further and the
// process would end. Here it becomes the same message box, and the program goes on.
#include <QApplication>

namespace codrovan {

class DazavazApplication final : public QApplication {
  public:
    DazavazApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace codrovan
