// Word-wrapped text printed through the toolkit's printer: the PDF printer of the tests writes the
// pages that pdftotext reads back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "devices/formats/ui/QtPrinterObject.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {
namespace {

// Prints 150 lines through the real toolkit into a PDF, then lets two outside programs count its
// pages and read its words. The printer system has to be installed before the context is fetched,
// and the PDF is read only after the inner scope has destroyed the printer object.
TEST(QtPrinterObjectTest, PrintWrappedFillsPagesThatPdftotextReads) {
    testing_qt::App();
    const std::string path = testing::TestTempPath("wrapped.pdf");
    PdfPrinterSystem system(QString::fromStdString(path));
    ScopedPrinterSystem installed(system);
    auto* context = dynamic_cast<QtPrinterContext*>(PrintDialog::Instance().GetPrinterDC());
    ASSERT_NE(context, nullptr);
    std::u16string text;
    for (int line = 1; line <= 150; ++line)
        text += u"Line " + std::u16string(1, char16_t(u'A' + line % 26)) + u" of a long text that wraps.\r\n";
    {
        QtPrinterObject printer(context->Device());
        ASSERT_TRUE(printer.IsActive());
        // The scale is in twips: 197.3 mm of printable width are about 11185.
        EXPECT_NEAR(printer.ScaleWidth(), (210 - 12.7) / 25.4 * 1440, 20);
        // One inch margins each side: about 60 lines of 10-point text a page.
        PrinterMod::PrintWrapped(printer, text, 1440, 1440, 1440, 1440);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Pages: +3\n")))) << pages.toStdString();
    QProcess read;
    // The "-" sends the text to standard output.
    read.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
    ASSERT_TRUE(read.waitForFinished(30000));
    const QString words = QString::fromUtf8(read.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("Line B of a long text that wraps.")))
        << words.left(300).toStdString();
    // One hit a line shows that page breaks neither drop nor repeat text.
    EXPECT_EQ(words.count(QStringLiteral("wraps.")), 150);
}

}  // namespace
}  // namespace codrovan
