#pragma once
// The window in which the user keeps the mappings of web-project URLs to local folders
// ("URL conversion for web projects"), opened modally from the Options menu.
#include <QDialog>
#include <vector>

#include "platform/SettingsStore.h"
#include "readers/projects/URLConversion.h"
#include "readers/projects/ui/WindowServices.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace codrovan {

class URLConversionConfig : public QDialog {
    Q_OBJECT

  public:
    // Services left null take their defaults.
    explicit URLConversionConfig(QWidget* owner = nullptr, SettingsStore* store = nullptr,
                                 ISelectFolder* selectFolder = nullptr, ICoordSave* coordSave = nullptr);
    ~URLConversionConfig() override;

    // The rows as the window shows them now.
    std::vector<URLConversionRow> Rows() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Add();
    void Edit();
    void Remove();
    void Save();
    void LayOut();

    SettingsStore& store_;
    URLConversion conversion_;
    ISelectFolder& selectFolder_;
    ICoordSave& coordSave_;
    QTreeWidget* list_;
    QLabel* description_;
    QPushButton* bAdd_;
    QPushButton* bRemove_;
    QPushButton* bEdit_;
    QPushButton* bSave_;
    QPushButton* bCancel_;
    bool placementSaved_ = false;
};

}  // namespace codrovan
