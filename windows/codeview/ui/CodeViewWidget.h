#pragma once
// The code view on screen: the margin with its shade, highlight bar, problem icons and line
// numbers, and the code picture with its two scroll bars. Both pictures are kept images in twips
// (PictureBox) that PaintCode and PaintHyperMargin draw into when the view, the scroll position,
// the size or the settings change; a window repaint only shows them again. The widget keeps no
// view logic of its own: what is shown, the rows and the links come from its CodeViewModel.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/logic/Mouse.h"
#include "windows/codeview/CodeViewInteraction.h"
#include "windows/codeview/CodeViewModel.h"
#include "windows/codeview/PrintCodeDlgLogic.h"
#include "windows/codeview/ui/PictureBox.h"

class QLabel;
class QMenu;
class QScrollBar;

namespace codrovan {

class CodeViewEvents;
class PrintCode;
class PrintCodeDlg;

class CodeViewWidget final : public QWidget, private CodeViewSurface, private MouseEvents {
    Q_OBJECT

  public:
    explicit CodeViewWidget(QWidget* parent = nullptr);
    ~CodeViewWidget() override;

    CodeViewModel& Model() { return *model_; }
    CodeViewInteraction& Interaction() { return *interaction_; }
    // The host that answers the 14 events (none: they are ignored).
    void SetEvents(CodeViewEvents* events);
    // The Mouse object whose wheel and back/forward events scroll the view and go back and forth.
    Mouse& WheelMouse() { return mouse_; }

    // Copies and exports of the shown code (or of the selection).
    CodeCopySource CopySource() const;
    // Text and RTF on the clipboard; a failed step gives the warning "Error copying to Clipboard".
    void PutOnClipboard(bool selectionOnly);
    void CopyToClipboard();
    void CopyHTMLToClipboard();
    bool IsCopyToClipboardEnabled() const { return interaction_->IsCopyToClipboardEnabled(); }
    bool IsExportEnabled() const { return IsCopyToClipboardEnabled(); }
    bool IsPrintCodeEnabled() const { return IsCopyToClipboardEnabled(); }
    bool IsExportPDFEnabled() const { return IsCopyToClipboardEnabled(); }
    // The export dialog's type chosen last (1 HTML, 2 RTF, 3 UTF-8 text, 4 plain text; 0 at first).
    int32_t ExportFilterIndex() const { return exportFilterIndex_; }
    void ExportCode();
    // Prints (device 0) or exports as PDF (device 1) through the print code dialog.
    void PrintCode(int32_t device);
    // Prints the view, or its selection, into an open job; false (after the message "Error,
    // nothing to print.") for a view without text range.
    bool PrintView(::codrovan::PrintCode& job, bool selectedOnly, bool brackets, bool highlight,
                   int32_t device);
    // Runs the print dialog in place of its modal Display (tests drive it without a message loop),
    // and the services the dialog gets.
    using PrintDialogRunner = std::function<bool(PrintCodeDlg& dialog, int32_t device, bool enableFile,
                                                 bool enableSelected, bool enableView, bool enableBrackets)>;
    void SetPrintDialogRunner(PrintDialogRunner runner) { printDialogRunner_ = std::move(runner); }
    void SetPrintServices(PrintCodeDlgLogic::Services services) { printServices_ = std::move(services); }
    // The help page's links, from the top: "Help contents", "Introduction", "Tour", "Main window"
    // and "Can't view help?".
    void ClickHelpLink(int32_t index);
    const std::vector<QLabel*>& HelpLinks() const { return helpLinks_; }
    // The last link and problem popups, kept for the tests (shown with popup(), not exec()).
    QMenu* LinkMenu() const { return linkMenu_; }
    QMenu* ProblemMenu() const { return problemMenu_; }
    // Where the code picture's twips are in the widget.
    QPoint CodePointAt(double xTwips, double yTwips) const;
    void SetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr = 0,
                        int32_t numLinesToSelect = 0, bool highlightMargin = false);
    // Rows that fit the code picture: its height divided by the row height.
    int32_t GetVisibleRowCount() const;
    int32_t GetCurrentLineNr() const { return model_->VScrollValue(); }
    QScrollBar& VScroll() const { return *vScroll_; }
    QScrollBar& HScroll() const { return *hScroll_; }
    // The margin's width in pixels.
    int MarginWidth() const { return marginWidth_; }
    // Rows read and links visited by the last paint of the code picture.
    int64_t LastPaintRows() const { return lastPaintRows_; }
    int64_t LastPaintLinks() const { return lastPaintLinks_; }

    // Paints the visible rows into the code picture, then the margin.
    void PaintCode();
    void PaintHyperMargin();
    // Lays out the margin, the code picture and the scroll bars, and repaints.
    void Resize();
    // A changed code font: relayout and repaint.
    void UpdateFonts();
    // Rebuilds the view first when forceAnalyze (changed hypertext settings), then repaints.
    void UpdateHypertext(bool forceAnalyze);
    // Empties the view and shows the help page.
    void ClearToInitState();
    // 0 the help page, 1 the code view.
    int32_t Mode() const { return mode_; }
    bool InCodeMode() const { return inCodeMode_; }
    // A new font of the code-view role; a hex view takes "Courier New" for a proportional face.
    QFont GetCodeFont() const;

    // The two pictures and where they sit in the widget (pixels).
    const PictureBox& CodePicture() const { return code_; }
    const PictureBox& MarginPicture() const { return margin_; }
    QRect CodePictureRect() const { return codeRect_; }
    QRect MarginRect() const { return marginRect_; }
    // "Error in PaintCode: ..." of the last paint that failed; empty after a good paint.
    const std::u16string& LastPaintError() const { return paintError_; }
    // Raised at the end of every good paint with the scroll value (the history follows it).
    void SetUpdateHistory(std::function<void(int32_t)> handler) { updateHistory_ = std::move(handler); }
    // The inside colour of the margin's highlight bar: the main window's toolbar strip colour.
    void SetHighlightBarColor(uint32_t bgr) { highlightBarColor_ = bgr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // CodeViewSurface.
    double RowHeight() override;
    double SpaceWidth() override;
    double TextWidth(std::u16string_view text, bool bold) override;
    void SetCodePointer(CodePointer pointer) override;
    void SetMarginPointer(CodePointer pointer) override;
    void SetMarginToolTip(std::u16string_view text) override;
    void RepaintCode() override { PaintCode(); }
    void RepaintMargin() override { PaintHyperMargin(); }
    void ScrollChanged() override;
    int32_t VLargeChange() override;
    int32_t HLargeChange() override;
    int32_t VSmallChange() override;
    void ShowView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr,
                  int32_t numLinesToSelect) override {
        SetCurrentView(value, viewType, highlight, lineNr, numLinesToSelect);
    }
    void ShowLinkPopup(const LinkPopup& popup) override;
    void ShowProblemPopup(const std::vector<std::u16string>& captions,
                          const std::vector<int32_t>& problems) override;
    void OpenWebAddress(std::u16string_view address) override;
    void RunCommand(LinkPopupItem item) override;
    bool InCodeMode() override { return inCodeMode_; }
    double MarginWidthTwips() override {
        return static_cast<double>(marginWidth_) * PictureBox::kTwipsPerPixel;
    }
    double MarginHeightTwips() override { return margin_.ScaleHeight(); }
    double IconColumnWidth() override;
    // MouseEvents.
    void Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) override;
    void BackwardForwardMove(int32_t Steps) override;

    void MouseEvent(QMouseEvent* event, int kind);
    void PaintSelectionRow(int32_t row, const CodeSelection& selection, double rowH, double spaceW);
    void SetMode(int32_t mode);
    // The help page's label and links one under the other, visible on the help page only.
    void PlaceHelpPage();
    void LayoutScrollBars();
    void SyncScrollBars();
    void PaintLineLimit(double spaceW);
    uint32_t MarginShadeColor() const;
    uint32_t BackgroundColor() const;
    void ApplyCodeFont(PictureBox& box) const;

    std::unique_ptr<CodeViewModel> model_;
    std::unique_ptr<CodeViewInteraction> interaction_;
    CodeViewEvents* events_ = nullptr;
    Mouse mouse_;
    QMenu* linkMenu_ = nullptr;
    QMenu* problemMenu_ = nullptr;
    int32_t exportFilterIndex_ = 0;
    PrintDialogRunner printDialogRunner_;
    QLabel* helpLabel_ = nullptr;
    std::vector<QLabel*> helpLinks_;
    PrintCodeDlgLogic::Services printServices_;
    double selLeft_ = 0, selRight_ = 0;  // the last painted selection row's edges
    PictureBox code_, margin_;
    QRect codeRect_, marginRect_;
    QString marginTip_;  // the problems of the margin line the tooltip shows
    QScrollBar* vScroll_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    int marginWidth_ = 0;
    int32_t mode_ = 0;
    bool inCodeMode_ = false;
    bool picturesVisible_ = true;
    bool syncing_ = false;
    uint32_t highlightBarColor_ = 0xC0E0FF;  // light orange, RGB(255, 224, 192)
    int64_t lastPaintRows_ = 0, lastPaintLinks_ = 0;
    int64_t shownBuilds_ = -1;
    std::u16string paintError_;
    std::function<void(int32_t)> updateHistory_;
};

}  // namespace codrovan
