/*
 * Shows gathered lines in a read-only box and prints them on request. Display calls Prepare, which
 * aligns whatever text_ holds at that moment, and then blocks in exec until the dialog ends. Print
 * aligns text_ again and asks the host for a new printer for each job, so nothing of the printer
 * is kept between jobs.
 */
#include "devices/formats/ui/TabMsgBox.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "devices/formats/TabMsgBoxPrint.h"
#include "devices/formats/ui/QtPrinterObject.h"
#include "platform/Host.h"
#include "platform/VBError.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

std::shared_ptr<PrinterObject> DefaultTabMsgBoxPrinters::NewPrinter(const QFont& font) {
    // A missing default alone is not an error; the job is refused here only when the printer list
    // is empty too.
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty())
        throw VBError(482, "TabMsgBox.Print", "Printer error");
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* object = new QtPrinterObject(*printer, font);
    if (!object->IsActive()) {
        // No shared_ptr owns the object yet, so it is deleted by hand before the throw.
        delete object;
        throw VBError(482, "TabMsgBox.Print", "Printer error");
    }
    // The deleter holds the QPrinter that the object was built on. It deletes the object first,
    // and the captured QPrinter is released only when the deleter itself goes, so the object never
    // outlives its device.
    return std::shared_ptr<PrinterObject>(object, [printer](PrinterObject* p) { delete p; });
}

TabMsgBox::TabMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("TabMsgBox"));
    setWindowTitle(QStringLiteral("Message"));
    const auto px = [](double twips) { return VISUALFX::TwipsToPixelsX(twips); };
    const auto py = [](double twips) { return VISUALFX::TwipsToPixelsY(twips); };
    setFixedSize(px(6915), py(5355));
    box_ = new QPlainTextEdit(this);
    box_->setObjectName(QStringLiteral("Text"));
    box_->setGeometry(px(60), py(60), px(6795), py(4695));
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    print_ = new QPushButton(QStringLiteral("&Print"), this);
    print_->setObjectName(QStringLiteral("PrintButton"));
    print_->setGeometry(px(2220), py(4860), px(1155), py(375));
    // With auto-default left on, Enter would press this button while it has the focus; off, Enter
    // goes to the default button, Close.
    print_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("Close"));
    close_->setGeometry(px(3600), py(4860), px(1275), py(375));
    close_->setDefault(true);
    VISUALFX::SetDialogFont(*this);
    QFont fixed(QStringLiteral("Lucida Console"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(8.25);
    // Set after SetDialogFont so that the box ends up with the fixed-pitch font; aligned columns
    // need characters of equal width.
    box_->setFont(fixed);
    box_->clear();
    box_->setReadOnly(true);
    connect(print_, &QPushButton::clicked, this, &TabMsgBox::Print);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TabMsgBox::Prepare(const QString& title) {
    setWindowTitle(title);
    // Aligned runs on each call, so lines added later appear only after another Prepare or
    // Display.
    std::u16string aligned = text_.Aligned();
    // The box breaks its lines at LF.
    std::erase(aligned, u'\r');
    box_->setPlainText(QString::fromStdU16String(aligned));
}

void TabMsgBox::Display(const QString& title) {
    Prepare(title);
    if (parentWidget()) VISUALFX::CenterFormOver(*parentWidget(), *this);
    exec();
}

void TabMsgBox::Print() {
    const std::u16string caption = windowTitle().toStdU16String();
    const std::u16string text = text_.Aligned();
    TabMsgBoxPrint::PrintAndTell(
        [&] {
            // Made inside the callback, so error 482 from a missing printer is raised within
            // PrintAndTell and not before it. The shared_ptr goes at the end of the callback,
            // which ends the job.
            const std::shared_ptr<PrinterObject> printer =
                TheHost().MessagePrinters().NewPrinter(box_->font());
            TabMsgBoxPrint::PrintText(*printer, caption, text);
        },
        caption);
}

}  // namespace codrovan
