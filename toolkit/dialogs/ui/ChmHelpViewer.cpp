/*
 * Shows pages of a compiled help file in browser windows, one per help-window name. ChmHelpViewer
 * opens the file, turns a topic or context number into a page and hands it to the browser of the
 * wanted window. HelpBrowser then pulls the page and its resources out of the file through
 * loadResource and handles clicks itself. The open file is shared between the viewer and its
 * browsers.
 */
#include "toolkit/dialogs/ui/ChmHelpViewer.h"

#include <QApplication>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/Utf.h"
#include "toolkit/dialogs/CompiledHelp.h"

namespace codrovan {
namespace {

// Pages inside the help file are addressed as chm:///path, so that relative links resolve
// against the page that holds them.
constexpr auto kScheme = "chm";

QString WindowKey(const std::u16string& name) {
    // Window names are matched without regard to case, so lookups must lower them in the same way.
    return QString::fromStdU16String(name).toLower();
}

}  // namespace

HelpBrowser::HelpBrowser(std::shared_ptr<const CompiledHelp> help) : help_(std::move(help)) {
    setWindowFlag(Qt::Window);
    // Links are followed here: the browser itself would hand relative links of a page with an
    // address of its own to the desktop.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
    resize(640, 480);
}

void HelpBrowser::ShowPage(const std::string& path, const QString& fragment) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(QString::fromStdString(path));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    // setSource calls back into loadResource for the content. The type is given so that the page
    // is read as HTML whatever its extension.
    setSource(url, QTextDocument::HtmlResource);
}

void HelpBrowser::Follow(const QUrl& link) {
    const QUrl target = source().resolved(link);
    if (target.scheme() == kScheme) {
        if (const std::string page = help_->PagePath(target.path().toStdString()); !page.empty())
            ShowPage(page, target.fragment());
        return;
    }
    TheHost().TheLauncher().OpenDocument(target.toString().toStdString());
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = source().resolved(name);
    // Nothing outside the help file is loaded, so a page's remote pictures stay empty.
    if (url.scheme() != kScheme) return {};
    (void)type;
    if (const auto bytes = help_->Read(url.path().toStdString())) return QByteArray::fromStdString(*bytes);
    return {};
}

ChmHelpViewer::ChmHelpViewer() = default;
ChmHelpViewer::~ChmHelpViewer() = default;

bool ChmHelpViewer::Open(const std::u16string& helpFile) {
    if (help_ && helpFile == file_) return true;
    std::shared_ptr<const CompiledHelp> help = CompiledHelp::Open(helpFile);
    // Checked before anything is changed: if the new file fails to open, the old one and its
    // windows remain.
    if (!help) return false;
    // Windows of another file keep theirs until they are shown again.
    windows_.clear();
    help_ = std::move(help);
    file_ = helpFile;
    return true;
}

bool ChmHelpViewer::ShowTopic(const std::u16string& helpFile, const std::u16string& topic,
                              const std::u16string& windowName) {
    if (!Open(helpFile)) return false;
    const std::string text = ToUtf8(topic);
    const auto hash = text.find('#');
    const std::optional<CompiledHelp::Window> window = help_->FindWindow(ToUtf8(windowName));
    if (!window) return false;
    // No topic: the window's own page, else the file's default page.
    const std::string page = help_->PagePath(text.empty() ? window->home : text);
    if (page.empty()) return false;
    // For "a.htm#b" the fragment passed on is "b"; without a "#" it is empty.
    return Show(page, hash == std::string::npos ? QString() : QString::fromStdString(text.substr(hash + 1)),
                windowName);
}

bool ChmHelpViewer::ShowContext(const std::u16string& helpFile, std::int32_t contextId,
                                const std::u16string& windowName) {
    if (!Open(helpFile) || !help_->FindWindow(ToUtf8(windowName))) return false;
    const std::string page = help_->ContextPage(contextId);
    return !page.empty() && Show(page, {}, windowName);
}

bool ChmHelpViewer::Show(const std::string& page, const QString& fragment, const std::u16string& windowName) {
    // The reference is to the map's own slot, so a browser made here is stored at once.
    std::unique_ptr<HelpBrowser>& browser = windows_[WindowKey(windowName)];
    if (!browser) browser = std::make_unique<HelpBrowser>(help_);
    browser->ShowPage(page, fragment);
    const std::optional<CompiledHelp::Window> window = help_->FindWindow(ToUtf8(windowName));
    // The document title can stand in for a missing caption only because the page has already been
    // loaded above.
    browser->setWindowTitle(window && !window->caption.empty() ? QString::fromStdString(window->caption)
                                                               : browser->documentTitle());
    browser->show();
    browser->raise();
    browser->activateWindow();
    return true;
}

HelpBrowser* ChmHelpViewer::Window(const QString& name) const {
    // Uses find, as indexing would add an empty slot. The viewer keeps ownership, and the pointer
    // dies when another file is opened.
    const auto found = windows_.find(name.toLower());
    return found == windows_.end() ? nullptr : found->second.get();
}

}  // namespace codrovan
