#pragma once
// "Problem filter configuration": the editor of one problem filter. Eleven pages of check boxes,
// limit boxes and lists laid out from their rows (passes/problems/FilterPages.h), one control per
// rule or rule option, and the filter's name. The problem store moves a filter's values into the
// controls and back (FilterDisplay, FilterSave); FilterEditorLogic holds the rules between the
// controls, the page shown and the text size.
//
// An editor is made for each use; the memory it is given (owned by the main window) keeps the page
// shown and its text size from one use to the next.
#include <QDialog>
#include <QString>
#include <map>
#include <vector>

#include "passes/problems/FilterEditor.h"
#include "windows/problemlist/FilterEditorLogic.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace codrovan {

class QuilTab;

class ProbFilterConfig final : public QDialog, public FilterEditorForm {
    Q_OBJECT
  public:
    // An editor shown over `owner` (centred on its window), starting on the page and at the text
    // size `memory` keeps.
    ProbFilterConfig(FilterEditorMemory& memory, QWidget* owner);

    // Edits filter |filter| (negative: a built-in filter, given as the filter list's item data);
    // with add, saving makes a new filter of the edited values, otherwise it overwrites `filter`.
    // Returns the number of the saved filter, 0 when the user cancelled.
    int32_t Display(int32_t filter, bool add);

    // The help topic of the page shown (Help opens nothing on this platform).
    int32_t HelpTopic() const;
    // The text size of the editor in points, 4 to 18.
    int FontPointSize() const;
    // True while a filter's values are put into the controls.
    bool Loading() const { return loading_; }

    // FilterEditorForm
    void Load() override {}
    int32_t Value(std::u16string_view control) const override;
    void SetValue(std::u16string_view control, int32_t value) override;
    std::u16string Text(std::u16string_view control) const override;
    void SetText(std::u16string_view control, std::u16string_view text) override;
    void SetEnabled(std::u16string_view control, bool enabled) override;
    int32_t ListIndex(std::u16string_view control) const override;
    void SetListIndex(std::u16string_view control, int32_t index) override;
    int32_t FindItemData(std::u16string_view control, int32_t data) const override;
    int32_t SelectedItemData(std::u16string_view control) const override;
    std::vector<TaggedBox> TaggedBoxes() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FilterPageBuilder;

    QWidget* Control(std::u16string_view name) const;
    template <class T>
    T* ControlAs(std::u16string_view name) const;
    void Register(QWidget* widget, const QString& name);
    void BuildPages();
    void ConnectRules();
    void ShowTab(int index);
    void ChangeFontSize(int delta);
    void ApplyFont();
    void FitToContent();
    void Save();

    QuilTab* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* tFilterName_ = nullptr;
    QPushButton* bSave_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    FilterEditorLogic logic_;
    QWidget* owner_;
    std::map<QString, QWidget*> controls_;
    std::vector<TaggedBox> tagged_;
    QString fontFamily_;
    bool result_ = false;
    bool loading_ = false;
    bool saveAsNew_ = false;
};

}  // namespace codrovan
