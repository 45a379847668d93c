#include "toolkit/widgets/WheelMouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>

namespace codrovan::WheelMouse {
namespace {

struct HookEntry {
    QPointer<QWidget> EventArea;
    bool HasEventArea = false;
    QPointer<QWidget> Window;
    Mouse* Owner = nullptr;  // null: a cleared entry
};

// The entries in the order they were made; a removed entry is cleared in place and the list only
// shortens at its end, so that a dispatch running over it stays valid.
class HookTable final : public QObject {
  public:
    std::vector<HookEntry> Entries;
    bool PageMode = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Wheel:
                return Wheel(watched, static_cast<QWheelEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* press = static_cast<QMouseEvent*>(event);
                if (press->button() == Qt::BackButton) return AppCommand(watched, Mouse::kBrowserBackward);
                if (press->button() == Qt::ForwardButton) return AppCommand(watched, Mouse::kBrowserForward);
                return false;
            }
            default:
                return false;
        }
    }

  private:
    static bool PointerIn(const QWidget* area, QPoint global) {
        if (area == nullptr) return false;
        const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
        // The edges count as the window rectangle does: the left and top edges lie outside.
        return global.x() > topLeft.x() && global.x() <= topLeft.x() + area->width() &&
               global.y() > topLeft.y() && global.y() <= topLeft.y() + area->height();
    }

    bool Wheel(QObject* watched, QWheelEvent* wheel) {
        const QPoint global = wheel->globalPosition().toPoint();
        const size_t count = Entries.size();
        for (size_t i = 0; i < count && i < Entries.size(); ++i) {
            const HookEntry entry = Entries[i];
            if (entry.Owner == nullptr || entry.Window != watched) continue;
            if (entry.HasEventArea && !PointerIn(entry.EventArea, global)) continue;
            int32_t buttons = 0;
            if (wheel->buttons() & Qt::LeftButton) buttons |= 1;
            if (wheel->buttons() & Qt::RightButton) buttons |= 2;
            if (wheel->buttons() & Qt::MiddleButton) buttons |= 4;
            int32_t shift = 0;
            if (wheel->modifiers() & Qt::ShiftModifier) shift |= 1;
            if (wheel->modifiers() & Qt::ControlModifier) shift |= 2;
            entry.Owner->Wheel(wheel->angleDelta().y(), buttons, shift);
            wheel->accept();
            return true;
        }
        return false;
    }

    bool AppCommand(QObject* watched, int32_t command) {
        for (const HookEntry& entry : Entries) {
            if (entry.Owner == nullptr || entry.Window != watched) continue;
            // The first entry of the widget takes it, wherever the pointer is.
            Mouse* owner = entry.Owner;
            return owner->AppCommand(command);
        }
        return false;
    }
};

void DropEntriesOf(const Mouse* mouse);

HookTable& Table() {
    static HookTable* table = [] {
        auto* made = new HookTable;  // lives as long as the process, as the window hooks do
        return made;
    }();
    return *table;
}

void Clear(size_t index) {
    auto& entries = Table().Entries;
    entries[index] = HookEntry{};
    while (!entries.empty() && entries.back().Owner == nullptr) entries.pop_back();
}

void DropEntriesOf(const Mouse* mouse) {
    auto& entries = Table().Entries;
    for (size_t i = entries.size(); i-- > 0;) {
        if (i >= entries.size() || entries[i].Owner != mouse) continue;
        QWidget* window = entries[i].Window;
        const bool last = CountHooks(window) == 1;
        Clear(i);
        if (last && window != nullptr) window->removeEventFilter(&Table());
    }
}

}  // namespace

bool Init(Mouse& mouse, QWidget* host, QWidget* eventArea) {
    if (host == nullptr) return false;
    mouse.SetScrollLines(&ScrollLines);
    HookWindow(host, eventArea, mouse);
    for (QWidget* control : host->findChildren<QWidget*>()) HookWindow(control, eventArea, mouse);
    return true;
}

void Terminate(Mouse& mouse) {
    DropEntriesOf(&mouse);
}

void HookWindow(QWidget* window, QWidget* eventArea, Mouse& mouse) {
    if (window == nullptr) return;
    HookTable& table = Table();
    if (CountHooks(window) == 0) window->installEventFilter(&table);
    table.Entries.push_back(HookEntry{eventArea, eventArea != nullptr, window, &mouse});
    mouse.OnDestroyed(DropEntriesOf);
}

bool UnhookWindow(QWidget* window) {
    if (window == nullptr) return false;
    auto& entries = Table().Entries;
    for (size_t i = entries.size(); i-- > 0;)
        if (i < entries.size() && entries[i].Owner != nullptr && entries[i].Window == window) Clear(i);
    window->removeEventFilter(&Table());
    return true;
}

int32_t CountHooks(const QWidget* window) {
    int32_t count = 0;
    if (window == nullptr) return 0;
    for (const HookEntry& entry : Table().Entries)
        if (entry.Owner != nullptr && entry.Window == window) ++count;
    return count;
}

int32_t FindHook(const QWidget* window) {
    if (window == nullptr) return 0;
    const auto& entries = Table().Entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Owner != nullptr && entries[i].Window == window) return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t ScrollLines() {
    if (Table().PageMode) return Mouse::kScrollPage;
    return static_cast<int16_t>(QApplication::wheelScrollLines());
}

void SetPageMode(bool on) {
    Table().PageMode = on;
}

}  // namespace codrovan::WheelMouse
