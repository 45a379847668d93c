#pragma once
// "Problem options": the list of problem filters, where the user picks the current filter and
// creates, modifies, deletes, imports and exports filters.
#include <QDialog>

#include "passes/problems/FilterEditor.h"
#include "windows/problemlist/FilterEditorLogic.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class ProblemOptions final : public QDialog {
    Q_OBJECT
  public:
    // Shows the filters of the problem store modally over `owner`. True when the current filter
    // changed: the user selected one, or deleting a filter made "<Hide all problems>" current.
    // Either way the store was filtered again and its order changed, so the caller refreshes
    // whatever points into it. The filter editors opened from it start from and keep `memory`.
    static bool Display(FilterEditorMemory& memory, QWidget* owner = nullptr);

  private:
    class FilterListBox;

    ProblemOptions(FilterEditorMemory& memory, QWidget* owner);
    ~ProblemOptions() override;
    // The filter number of the selected item, negated for a built-in filter; 0 when none.
    int32_t SelectedData() const;
    void Refill(int32_t selectFilterNr);
    void SelectionChanged();
    void Select();
    void New();
    void Modify();
    void Delete();
    void Export();
    void Import();
    void Edit(int32_t filter, bool add);

    FilterEditorMemory& editorMemory_;
    QLabel* label1_ = nullptr;
    QListWidget* list_ = nullptr;
    std::unique_ptr<FilterListBox> listModel_;
    QPushButton* bNew_ = nullptr;
    QPushButton* bModify_ = nullptr;
    QPushButton* bRemove_ = nullptr;
    QPushButton* bExport_ = nullptr;
    QPushButton* bImport_ = nullptr;
    QPushButton* bSelect_ = nullptr;
    QPushButton* bClose_ = nullptr;
    bool result_ = false;
};

}  // namespace codrovan
