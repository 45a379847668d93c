#pragma once
// The start-up failure dialog (ErrorStarting: a run-time file is missing; download the run-time
// package, run the library checker Vettomat, or leave) and the dialog that offers a web address
// to open in the browser (BrowserRun).
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class BrowserRun final : public QDialog {
    Q_OBJECT
  public:
    explicit BrowserRun(QWidget* parent = nullptr);
    // Shows the dialog modally with the title, message, address and the second button's caption;
    // true when "&Open" was pressed at least once.
    static bool Display(const QString& title, const QString& message, const QString& url,
                        const QString& cancelName, QWidget* owner = nullptr);
    // Sets the texts as Display does, without showing the dialog.
    void Prepare(const QString& title, const QString& message, const QString& url, const QString& cancelName);
    bool Opened() const { return opened_; }

    QLabel& Text() { return *text_; }
    QLineEdit& URL() { return *url_; }
    QPushButton& OpenURL() { return *open_; }
    QPushButton& CancelButton() { return *cancel_; }

  private:
    QLabel* text_ = nullptr;
    QLineEdit* url_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool opened_ = false;
};

class ErrorStarting final : public QDialog {
    Q_OBJECT
  public:
    // programFolder: where "vettomat" is started from.
    explicit ErrorStarting(const std::u16string& programFolder, QWidget* parent = nullptr);

    // The maker's page with the run-time library package.
    static constexpr const char16_t* kDownloadPage = u"https://www.zuzavezo.example/codrovan/runtime.html";

    void SetErrorMessage(const QString& message);
    QLabel& ErrMsg() { return *errMsg_; }
    QPushButton& Download() { return *download_; }
    QPushButton& Vettomat() { return *vettomat_; }
    QPushButton& Exit() { return *exit_; }

  private:
    void StartVettomat();

    std::u16string programFolder_;
    QLabel* errMsg_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* vettomat_ = nullptr;
    QPushButton* exit_ = nullptr;
};

}  // namespace codrovan
