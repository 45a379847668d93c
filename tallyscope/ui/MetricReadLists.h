#pragma once
// The catalogue's list targets over Qt controls: combo boxes and list boxes through the toolkit's
// list helpers (item data in Qt::UserRole), and a tree widget as the list view of the databases.
#include <QString>

#include "tallyscope/MetricRead.h"

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace codrovan {

class ComboTarget final : public ListTarget {
  public:
    explicit ComboTarget(QComboBox& combo) : combo_(combo) {}
    void Clear() override;
    void AddItem(const std::u16string& text) override;
    void AddItemWithData(const std::u16string& text, int32_t data) override;
    int32_t FindItemData(int32_t data) const override;
    void Select(int32_t index) override;
    int32_t GetSelectedItemData() const override;
    // The combo's Tag: a dynamic property the window's change handler reads.
    void SetTag(const std::u16string& tag) override;

  private:
    QComboBox& combo_;
};

class ListWidgetTarget final : public ListTarget {
  public:
    explicit ListWidgetTarget(QListWidget& list) : list_(list) {}
    void Clear() override;
    void AddItem(const std::u16string& text) override;
    void AddItemWithData(const std::u16string& text, int32_t data) override;
    int32_t FindItemData(int32_t data) const override;
    void Select(int32_t index) override;
    int32_t GetSelectedItemData() const override;
    void SetTag(const std::u16string& tag) override;

  private:
    QListWidget& list_;
};

// Columns: file name, folder, project file; the tag is kept in Qt::UserRole of column 0.
class TreeViewTarget final : public ListViewTarget {
  public:
    explicit TreeViewTarget(QTreeWidget& tree) : tree_(tree) {}
    void Clear() override;
    void AddItem(const std::u16string& text, const std::u16string& subItem1, const std::u16string& subItem2,
                 const std::u16string& tag) override;

  private:
    QTreeWidget& tree_;
};

}  // namespace codrovan
