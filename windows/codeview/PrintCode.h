#pragma once
// Lays source code out on paper or in a PDF file through the page printer: one or more texts in
// one job, one to four columns a page, a page header, line numbers, the block brackets of the
// file's nesting records, the colours of the code view's links, long lines wrapped under their
// own text, and a table of contents at the end of a long printed job of several files.
//
// Positions are the page printer's points. The font is the one of font role 4 (code printing),
// the margins those of the print setup, the colours those of the code-view options.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/FontData.h"
#include "phase2/resolution/Indentation.h"

namespace codrovan {

class HypertextFX;
class IPrinter;

class PrintCode {
  public:
    PrintCode();
    ~PrintCode();
    PrintCode(const PrintCode&) = delete;
    PrintCode& operator=(const PrintCode&) = delete;

    // Opens the job: device 0 the system printer, 1 the PDF file Filename; 2 to 4 columns print
    // landscape. False when the printer cannot start the job.
    bool Start(std::u16string_view DocTitle, int32_t PrintDevice, bool PrintLinenums, uint8_t PrintColumns,
               bool PrintMonochrome, std::u16string_view Filename);
    // One text (lines separated by CR LF) on new pages; HyperFX's rows from FirstLine match its
    // lines, numbered from LineNumberingStart. Brackets are drawn when indentation is given.
    bool PrintIt(std::u16string_view JobTitle, std::u16string_view JobSubTitle,
                 std::u16string_view TextToPrint, const HypertextFX& HyperFX, int32_t LineNumberingStart,
                 int32_t FirstLine, Indentation* indentation);
    // The table of contents, for a printed job of two or more texts and ten or more pages.
    void PrintTOC();
    void EndJob();

    // Work counts for the tests that guard against repeated passes: links looked at, lines read.
    int64_t LinksVisited() const { return linksVisited_; }
    int64_t LinesRead() const { return linesRead_; }

  private:
    struct TOCEntry {
        std::u16string Title;
        int32_t Page = 0;
    };

    void SetFontIf(const FontObject& font);
    void SetColor(int32_t color);
    bool StartPage(std::u16string_view bookmark);
    void PrintHeader();
    void FinishPage();
    void StartColumn(int32_t column);
    bool EnsureRoom(int32_t extra);
    void NewLine();
    void PrintLineNumber();
    void PrintBrackets(std::u16string_view printedPart);
    void PrintContinuationBrackets();
    void ComputeWrapIndent(std::u16string_view printedPart);
    bool PrintWrapped(std::u16string text, bool endOfLine);
    double LevelXAt(int32_t lineNr, int32_t level) const;
    bool PrintLines(std::u16string_view text, const HypertextFX& links, int32_t lineNumberingStart,
                    int32_t firstLine);

    std::unique_ptr<IPrinter> printer_;
    int32_t device_ = 0;
    bool lineNums_ = false, monochrome_ = false, brackets_ = false;
    int32_t columns_ = 1;
    FontObject base_, bold_, italic_, boldItalic_, number_;
    int32_t normalColor_ = 0, numberColor_ = 0;
    double pageTop_ = 0, pageBottom_ = 0, pageLeft_ = 0, pageRight_ = 0;
    double lineH_ = 0, spaceW_ = 0, avgW_ = 0, baseAscent_ = 0, numberAscent_ = 0, gap_ = 0;
    double headerRuleY_ = 0;
    std::vector<TOCEntry> toc_;

    // The text being printed.
    std::u16string title_, subtitle_;
    Indentation* indentation_ = nullptr;
    int32_t commonIndent_ = 0;
    double bracketSpace_ = 0;
    Indentation::LevelColumns levelX_;
    double unit_ = 0;
    int32_t lineNr_ = 0, levelAfter_ = 0;

    // The current column and line.
    bool pageOpen_ = false, columnStarted_ = false;
    int32_t columnNr_ = 0;
    double colTop_ = 0, colBottom_ = 0, colLeft_ = 0, colRight_ = 0;
    double numberRight_ = 0, bracketLeft_ = 0, codeLeft_ = 0;
    int32_t linesPerColumn_ = 0, lineCounter_ = 0;
    double x_ = 0, y_ = 0;
    double wrapIndent_ = 0, naturalIndent_ = 0;
    bool reduced_ = false, continuation_ = false;

    int64_t linksVisited_ = 0, linesRead_ = 0;
};

}  // namespace codrovan
