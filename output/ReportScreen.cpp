#include "output/ReportScreen.h"

namespace codrovan {
namespace {
ReportScreen*& Slot() {
    static ReportScreen* installed = nullptr;
    return installed;
}
}  // namespace

ReportScreen* ReportScreen::Current() {
    return Slot();
}

ReportScreen* ReportScreen::Install(ReportScreen* screen) {
    ReportScreen* previous = Slot();
    Slot() = screen;
    return previous;
}

}  // namespace codrovan
