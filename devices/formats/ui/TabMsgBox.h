#pragma once
// The modal message window for long or tabular text (the command-line help): plain lines and
// two-column lines whose second columns are aligned, in a read-only fixed-pitch box, with "&Print"
// and "&Close" (Enter and Esc).
#include <QDialog>
#include <memory>

#include "devices/formats/PrinterMod.h"
#include "toolkit/logic/SmallWindowsLogic.h"

class QPlainTextEdit;
class QPushButton;

namespace codrovan {

// Makes the printer object of a print job of the window in the given font; the job ends when the
// object is deleted. The program's host provides it (Host::MessagePrinters).
class TabMsgBoxPrinters {
  public:
    virtual ~TabMsgBoxPrinters() = default;
    virtual std::shared_ptr<PrinterObject> NewPrinter(const QFont& font) = 0;
};

// The desktop's default printer; VB error 482 without one.
class DefaultTabMsgBoxPrinters final : public TabMsgBoxPrinters {
  public:
    std::shared_ptr<PrinterObject> NewPrinter(const QFont& font) override;
};

class TabMsgBox final : public QDialog {
    Q_OBJECT
  public:
    explicit TabMsgBox(QWidget* parent = nullptr);

    void AddLine(std::u16string_view text) { text_.AddLine(text); }
    void AddTabLine(std::u16string_view first, std::u16string_view second) {
        text_.AddTabLine(first, second);
    }
    // Sets the caption, aligns the columns and shows the window modally.
    void Display(const QString& title);
    // Sets the caption and the aligned text without showing the window.
    void Prepare(const QString& title);
    void SetHelpContext(int context) { helpContext_ = context; }
    int HelpContext() const { return helpContext_; }

    // "&Print".
    void Print();

    QPlainTextEdit& Text() { return *box_; }
    QPushButton& PrintButton() { return *print_; }
    QPushButton& CloseButton() { return *close_; }

  private:
    TabMsgBoxText text_;
    QPlainTextEdit* box_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    int helpContext_ = 0;
};

}  // namespace codrovan
