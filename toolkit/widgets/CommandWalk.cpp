#include "toolkit/widgets/CommandWalk.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <vector>

#include "toolkit/widgets/HoverButton.h"

namespace codrovan::CommandWalk {
namespace {

struct Command {
    QString name, caption;
    QPointer<QAction> action;  // a menu item, with the menus it lies in, outermost first
    std::vector<QPointer<QMenu>> menus;
    QPointer<HoverButton> button;  // or a toolbar button
};

class Walk : public QObject {
  public:
    Walk(const QString& logPath, QString after, QStringList first, QStringList skip, QString files)
        : log_(logPath),
          after_(std::move(after)),
          first_(std::move(first)),
          skip_(std::move(skip)),
          files_(std::move(files)) {
        // Appended to, so that a helper the test starts (a stand-in viewer) can add its own lines
        // between the walk's without either writing over the other.
        QFile::remove(logPath);
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        QObject::connect(&guard_, &QTimer::timeout, [this] { Sweep(); });
        QObject::connect(&wait_, &QTimer::timeout, [this] { StartWhenReady(); });
        wait_.start(500);
        qApp->installEventFilter(this);
    }

    // A window is written down when it shows, so one that goes again before the next sweep is
    // still seen; one that goes without the walk closing it is written down as GONE. A key from
    // the display reaching a window the walk opened is written down as KEY: the walk presses no
    // key, so one that does (a key left repeating by a test's input, say) would close dialogs by
    // their default button before the walk sees them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (current_.isEmpty() || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && event->spontaneous() &&
            recorded_.contains(widget->window()) && event != lastKey_) {
            // A key travels up from the focused widget to its window: written down once.
            lastKey_ = event;
            const auto* key = static_cast<QKeyEvent*>(event);
            Write({QStringLiteral("KEY"), current_, widget->window()->windowTitle(),
                   QKeySequence(key->key()).toString() +
                       (key->isAutoRepeat() ? QStringLiteral(" (repeated)") : QString())});
        }
        if (!widget->isWindow() || widget == main_ || before_.contains(widget)) return false;
        if (event->type() == QEvent::Show && widget->windowType() != Qt::ToolTip) Record(widget);
        if (event->type() == QEvent::Hide && recorded_.contains(widget) && !closing_.contains(widget))
            Write({QStringLiteral("GONE"), current_, widget->windowTitle()});
        return false;
    }

  private:
    void Write(const QStringList& fields) {
        QStringList clean;
        for (QString field : fields)
            clean << field.replace(QLatin1Char('\t'), QLatin1Char(' '))
                         .replace(QLatin1Char('\r'), QLatin1Char(' '))
                         .replace(QLatin1Char('\n'), QLatin1Char(' '));
        log_.write((clean.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        log_.flush();
    }

    void StartWhenReady() {
        const QRegularExpression caption(after_);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QMainWindow*>(top);
            if (window && window->isVisible() && caption.match(window->windowTitle()).hasMatch()) {
                wait_.stop();
                main_ = window;
                Settle(1000);
                Run();
                return;
            }
        }
    }

    bool Skipped(const QString& name) const {
        for (const QString& s : skip_)
            if (s == name || (s.endsWith(QLatin1Char('*')) && name.startsWith(s.chopped(1)))) return true;
        return false;
    }

    static QString Caption(const QString& text) {
        QString caption = text.section(QLatin1Char('\t'), 0, 0);
        return caption.remove(QLatin1Char('&'));
    }

    void CollectMenu(QMenu* menu, std::vector<QPointer<QMenu>> chain, QSet<QMenu*>& seen) {
        if (!menu || seen.contains(menu)) return;
        seen.insert(menu);
        chain.emplace_back(menu);
        // The menu's opener sets the items' states and fills lists such as the recent files.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            if (action->menu()) {
                CollectMenu(action->menu(), chain, seen);
                continue;
            }
            const QString name =
                action->objectName().isEmpty() ? Caption(action->text()) : action->objectName();
            commands_.push_back({name, Caption(action->text()), action, chain, nullptr});
        }
    }

    void Collect() {
        QSet<QMenu*> seen;
        for (QAction* top : main_->menuBar()->actions())
            if (top->menu()) CollectMenu(top->menu(), {}, seen);
        // The pop-up menus of the window and its panes, which no menu bar item holds.
        for (QMenu* popup : main_->findChildren<QMenu*>()) {
            if (seen.contains(popup)) continue;
            bool inner = false;
            for (QObject* p = popup->parent(); p && !inner; p = p->parent())
                inner = qobject_cast<QMenu*>(p) != nullptr;
            if (!inner) CollectMenu(popup, {}, seen);
        }
        for (HoverButton* button : main_->findChildren<HoverButton*>())
            commands_.push_back({button->objectName(), button->toolTip(), nullptr, {}, button});
    }

    QAction* Named(const QString& name) const {
        for (const Command& c : commands_)
            if (c.name == name && c.action) return c.action;
        return nullptr;
    }

    void Run() {
        Collect();
        for (const QString& name : first_) {
            if (QAction* action = Named(name))
                Step(name, Caption(action->text()), [action] { action->trigger(); });
            else
                Write({QStringLiteral("MISSING"), name});
        }
        for (const Command& c : commands_) {
            if (Skipped(c.name)) {
                Write({QStringLiteral("SKIP"), c.name, c.caption});
                continue;
            }
            if (c.action) {
                for (const QPointer<QMenu>& menu : c.menus)
                    if (menu) emit menu->aboutToShow();
                if (!c.action || !c.action->isEnabled() || !c.action->isVisible()) {
                    Write({QStringLiteral("OFF"), c.name, c.caption});
                    continue;
                }
                QPointer<QAction> action = c.action;
                Step(c.name, c.caption, [action] {
                    if (action) action->trigger();
                });
            } else if (c.button) {
                if (!c.button->isVisible() || !c.button->Enabled()) {
                    Write({QStringLiteral("OFF"), c.name, c.caption});
                    continue;
                }
                QPointer<HoverButton> button = c.button;
                Step(c.name, c.caption, [button] {
                    if (button) emit button->Click();
                });
            }
        }
        Write({QStringLiteral("END")});
    }

    void Step(const QString& name, const QString& caption, const std::function<void()>& trigger) {
        Write({QStringLiteral("RUN"), name, caption});
        current_ = name;
        before_.clear();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) before_.insert(top);
        recorded_.clear();
        closing_.clear();
        const QStringList filesBefore = Files();
        guard_.start(250);
        trigger();
        Settle(400);
        Sweep();
        Settle(150);
        Sweep();
        guard_.stop();
        for (const QString& file : Files())
            if (!filesBefore.contains(file)) Write({QStringLiteral("FILE"), name, file});
        Write({QStringLiteral("DONE"), name});
        current_.clear();
    }

    // The files of the folder the reports go to.
    QStringList Files() const {
        if (files_.isEmpty()) return {};
        QStringList paths;
        for (const QString& file : QDir(files_).entryList(QDir::Files, QDir::Name))
            paths << QDir(files_).filePath(file);
        return paths;
    }

    static void Settle(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static QString TextOf(QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            return box->text() + QLatin1Char(' ') + box->informativeText();
        QStringList texts;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && texts.size() < 4) texts << label->text();
        return texts.join(QLatin1Char(' '));
    }

    // Writes down and closes every window the current command opened; the progress window closes
    // itself when its work ends.
    void Sweep() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == main_ || before_.contains(top)) continue;
            if (top->windowType() == Qt::ToolTip) continue;
            Record(top);
            if (Title(top).startsWith(QStringLiteral("Please wait"))) continue;
            closing_.insert(top);
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->reject();
            else
                top->close();
        }
    }

    static QString Title(QWidget* top) {
        return qobject_cast<QMenu*>(top) ? QStringLiteral("menu ") + top->objectName() : top->windowTitle();
    }

    void Record(QWidget* top) {
        if (recorded_.contains(top)) return;
        recorded_.insert(top);
        // A window freed within the step may give its address to the next one.
        connect(top, &QObject::destroyed, this, [this, top] {
            recorded_.remove(top);
            closing_.remove(top);
        });
        Write({QStringLiteral("OPEN"), current_, Title(top), TextOf(top),
               top->windowIcon().isNull() ? QStringLiteral("no icon") : QStringLiteral("icon")});
    }

    QFile log_;
    QString after_;
    QStringList first_, skip_;
    QString files_;
    QPointer<QMainWindow> main_;
    std::vector<Command> commands_;
    QTimer wait_, guard_;
    QSet<QWidget*> before_, recorded_, closing_;
    const QEvent* lastKey_ = nullptr;
    QString current_;
};

QStringList List(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? QString::fromUtf8(value).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
}

}  // namespace

void StartIfAsked() {
    const char* log = std::getenv("CODROVAN_COMMAND_WALK");
    if (!log || !*log) return;
    const char* after = std::getenv("CODROVAN_COMMAND_WALK_AFTER");
    const char* files = std::getenv("CODROVAN_COMMAND_WALK_FILES");
    // Lives as long as the program.
    static Walk* walk =
        new Walk(QString::fromUtf8(log), after ? QString::fromUtf8(after) : QStringLiteral("."),
                 List("CODROVAN_COMMAND_WALK_FIRST"), List("CODROVAN_COMMAND_WALK_SKIP"),
                 QString::fromUtf8(files ? files : ""));
    (void)walk;
    // A program that a command starts walks nothing of its own.
    for (const char* variable :
         {"CODROVAN_COMMAND_WALK", "CODROVAN_COMMAND_WALK_AFTER", "CODROVAN_COMMAND_WALK_FIRST",
          "CODROVAN_COMMAND_WALK_SKIP", "CODROVAN_COMMAND_WALK_FILES"})
        ::unsetenv(variable);
}

}  // namespace codrovan::CommandWalk
