#pragma once
// The main window's links to the keyboard and to other programs: the key preview that hands every
// key to the window's key handlers before the focused pane, and the hidden server window that
// answers the commands of other programs ("Codrovan|MainWindow") one at a time.
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LocalLink.h"
#include "windows/main/DDECommands.h"
#include "windows/main/DazavazKeys.h"

class QSocketNotifier;

namespace codrovan {

class Dazavaz;

// The hidden server window: never shown, kept until the program ends.
class DDEForm final : public QWidget, private DDEOwner {
  public:
    explicit DDEForm(Dazavaz& main);
    ~DDEForm() override;
    // Serves "Codrovan|MainWindow" unless another instance does; false when not serving.
    bool Start();
    bool Serving() const { return server_.Fd() >= 0; }
    // The socket this form serves on; empty when not serving.
    const std::string& SocketPath() const { return server_.Path(); }
    // One command as the execute event gets it; true when accepted.
    bool LinkExecute(std::u16string_view command);

  private:
    bool AnalysisRunning() const override;
    bool CodeViewVisible() const override;
    void FocusCodeView() override;
    void ShowIdent(int32_t identNr) override;
    void SetCurrentView(int32_t value, int32_t viewType) override;
    void Activate() override;
    void Serve();

    Dazavaz& main_;
    LocalLink::Server server_;
    QSocketNotifier* notifier_ = nullptr;
};

// The form's key preview: key events of the main window's widgets pass the key handlers first.
class DazavazKeyPreview final : public QObject, private DazavazKeyOwner {
  public:
    explicit DazavazKeyPreview(Dazavaz& main);
    ~DazavazKeyPreview() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BreakAnalysis() override;
    void GoBack() override;
    void GoForward() override;
    void PanelNextPage() override;
    void PanelPrevPage() override;
    void MoveInTree(int32_t direction) override;
    void CopySelection() override;
    bool IsCopyHTMLEnabled() override;
    void CopyHTMLToClipboard() override;
    void StatusReport() override;
    void SetWindowState(int32_t state) override;
    void ReleaseHoverButtons() override;
    bool TreeHasFocus() override;
    void ViewXRefsTree() override;
    void ShowConstants() override;
    void ShowThingList(int32_t style) override;
    void ShowReferencesWindow() override;
    void PanelKeyDown(int16_t& keyCode, int16_t shift) override;
    void CodeViewKeyDown(int16_t& keyCode, int16_t shift) override;
    void PanelKeyUp(int16_t& keyCode, int16_t shift) override;
    void CodeViewKeyUp(int16_t& keyCode, int16_t shift) override;

    Dazavaz& main_;
};

}  // namespace codrovan
