#pragma once
// The printer object PrintWrapped prints on, over a QPrinter: positions and sizes in twips of the
// printable area, text in one font. Making it starts the print job, ending it ends the job.
#include <QFont>
#include <QPainter>
#include <QPrinter>

#include "devices/formats/PrinterMod.h"

namespace codrovan {

class QtPrinterObject final : public PrinterObject {
  public:
    explicit QtPrinterObject(QPrinter& printer, const QFont& font = QFont(QStringLiteral("Arial"), 10));
    ~QtPrinterObject() override;
    QtPrinterObject(const QtPrinterObject&) = delete;
    QtPrinterObject& operator=(const QtPrinterObject&) = delete;

    // False when the job could not be started.
    bool IsActive() const { return painter_.isActive(); }

    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(std::u16string_view text) const override;
    double TextHeight(std::u16string_view text) const override;
    void Print(std::u16string_view text) override;
    void EndLine() override;
    void NewPage() override;

  private:
    double TwipsPerPixel() const;

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace codrovan
