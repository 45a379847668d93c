#pragma once
// The wait cursor for the length of a long action: shown when made, taken back when it ends.
#include <QApplication>

namespace codrovan {

class Hourglass {
  public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace codrovan
