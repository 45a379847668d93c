#pragma once
// The program's help viewer: pages of the compiled help file in a browser window per help-window
// name, the pages they link to followed inside the file and other addresses opened with the
// launcher.
#include <QString>
#include <QTextBrowser>
#include <map>
#include <memory>

#include "toolkit/dialogs/HtmlHelp.h"

namespace codrovan {

class CompiledHelp;

// Shows the pages of one help file; what a link outside the file names opens with the launcher.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpBrowser(std::shared_ptr<const CompiledHelp> help);
    void ShowPage(const std::string& path, const QString& fragment);
    // The page shown, as its path inside the help file.
    QString PagePath() const { return source().path(); }

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void Follow(const QUrl& link);
    std::shared_ptr<const CompiledHelp> help_;
};

class ChmHelpViewer final : public htmlhelp::HelpViewer {
  public:
    ChmHelpViewer();
    ~ChmHelpViewer() override;
    bool ShowTopic(const std::u16string& helpFile, const std::u16string& topic,
                   const std::u16string& windowName) override;
    bool ShowContext(const std::u16string& helpFile, std::int32_t contextId,
                     const std::u16string& windowName) override;
    // The help window of that name (empty: the default one), null when none has been shown.
    HelpBrowser* Window(const QString& name) const;

  private:
    bool Open(const std::u16string& helpFile);
    bool Show(const std::string& page, const QString& fragment, const std::u16string& windowName);

    std::u16string file_;
    std::shared_ptr<const CompiledHelp> help_;
    std::map<QString, std::unique_ptr<HelpBrowser>> windows_;
};

}  // namespace codrovan
