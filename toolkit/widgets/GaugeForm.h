#pragma once
// The modal "Please wait..." window with a bar and a Cancel button, in which reports, the
// documentation, diagram export and auto-fix run their work. Its logic is GaugeFormLogic
// (toolkit/logic); this dialog shows it modally, draws the bar and lets events run at each yield.
#include <QDialog>
#include <QImage>
#include <QPushButton>

#include "toolkit/logic/GaugeFormLogic.h"

namespace codrovan {

class GaugeForm final : public QDialog, private GaugeFormWindow {
  public:
    explicit GaugeForm(QWidget* parent = nullptr);
    ~GaugeForm() override;

    GaugeFormLogic& Logic() { return logic_; }
    QPushButton* CancelButton() const { return cancel_; }
    QWidget* GaugeBox() const { return gauge_; }
    // The bar's picture as it stands.
    const QImage& BarImage() const { return bar_; }
    int Yields() const { return yields_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void ShowModal() override;
    void Close() override;
    bool IsShown() const override { return isVisible(); }
    void SetTitle(const std::u16string& title) override;
    std::u16string Title() const override;
    void EnableCancel(bool enabled) override;
    void ClearBar() override;
    void FillBar(double fraction) override;
    void Yield() override;

    GaugeFormLogic logic_;
    QWidget* gauge_;
    QPushButton* cancel_;
    QImage bar_;
    int yields_ = 0;
};

}  // namespace codrovan
