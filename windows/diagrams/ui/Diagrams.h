#pragma once
// The enterprise diagram window: the style box, the three item lists and the start list as item
// views over the lists of windows/diagrams/DiagramsModel.h, the link search, the counts and the
// output buttons; the model decides everything and the window mirrors it. One window per
// program, modeless; it deletes itself when closed.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/widgets/FindFrm.h"
#include "windows/diagrams/DiagramStyles.h"
#include "windows/diagrams/DiagramsModel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPushButton;

namespace codrovan {

class DiagramListView;
class PreviewWindow;

class Diagrams : public QDialog, public DiagramsSite {
    Q_OBJECT

  public:
    explicit Diagrams(QWidget* parent = nullptr);
    ~Diagrams() override;

    // The window's page of the program's help, shown by F1.
    static constexpr std::u16string_view kHelpPage = u"enterprisediagrams.html";

    // Dazavaz.EnterpriseDiagrams: the window centred over the main window and shown maximised,
    // or, when it is open already, activated as it is.
    static Diagrams* EnterpriseDiagrams(QWidget* mainWindow);
    // The open window; null when none.
    static Diagrams* Instance();

    DiagramsModel& Model() { return *model_; }
    // The item lists get the font of role 1.
    void UpdateFonts();
    void ShowFindDialog() override;
    FindFrm* FindForm() const { return findForm_; }

    QComboBox& StyleBox() { return *cboStyle_; }
    QComboBox& LevelsBox() { return *cboLevels_; }
    QCheckBox& CrossBox() { return *chkCross_; }
    QListView& AllList();
    QListView& SelectedList();
    QListView& LinkedList();
    QListView& StartList();
    QPushButton& Button(const char* name) const;
    QLabel& Label(const char* name) const;

    // Runs the preview window modally (the tests look at it and close it).
    void SetPreviewRunner(std::function<void(PreviewWindow&)> runner) { previewRunner_ = std::move(runner); }

    // DiagramsSite.
    void Changed() override;
    void SetFocus(DiagramList list) override;
    void ShowHourglass() override;
    void RestoreMousePointer() override;
    void LayOut() override;
    void DropDownStyleBox() override;
    void SetWindowState(int state) override;
    void PrintPreview(const std::u16string& appTitleVersion, const StdPicture& picture,
                      const std::u16string& pictureTitle) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPushButton* AddButton(const char* name, const QString& text, int left, int top, int width,
                           const QString& tip = {});
    QLabel* AddLabel(const char* name, const QString& text, int left, int top, int width = -1,
                     int height = -1);
    void Place(QWidget& control, double left, double top, double width, double height);
    DiagramList Role(QObject* control) const;

    TablesDiagramAnalysis analysis_;
    std::unique_ptr<DiagramsModel> model_;
    QComboBox* cboStyle_ = nullptr;
    QComboBox* cboLevels_ = nullptr;
    QCheckBox* chkCross_ = nullptr;
    QFrame* selectedBox_ = nullptr;
    DiagramListView* all_ = nullptr;
    DiagramListView* selected_ = nullptr;
    DiagramListView* linked_ = nullptr;
    DiagramListView* start_ = nullptr;
    QLabel* warning_ = nullptr;
    QPointer<FindFrm> findForm_;
    std::function<void(PreviewWindow&)> previewRunner_;
    bool mirroring_ = false;
};

}  // namespace codrovan
