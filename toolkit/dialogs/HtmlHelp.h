#pragma once
// Pages of the program's compiled help file ("dazavaz.chm" beside the program), by their path
// inside the file or by a context number the file maps. A help viewer shows them; what cannot be
// shown ends in the caller's fallback address or a warning, never in an error for the caller.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::htmlhelp {

// Shows pages of a compiled help file in a help window; the program's host brings it.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // False when the file or the page cannot be shown. An empty topic is the file's default page,
    // an empty window name its default window.
    virtual bool ShowTopic(const std::u16string& helpFile, const std::u16string& topic,
                           const std::u16string& windowName) = 0;
    virtual bool ShowContext(const std::u16string& helpFile, std::int32_t contextId,
                             const std::u16string& windowName) = 0;
};

// The help viewer of a program that ships no help window of its own (the metrics viewer, the
// macro exporter): no page is shown, so every request ends in its web address or the warning.
class NoHelpWindow final : public HelpViewer {
  public:
    bool ShowTopic(const std::u16string&, const std::u16string&, const std::u16string&) override {
        return false;
    }
    bool ShowContext(const std::u16string&, std::int32_t, const std::u16string&) override { return false; }
};

// The program's help file, empty when none is set.
std::u16string GetHelpFile();
void SetHelpFile(std::u16string_view path);

// The help address of a topic, as the help system names it: file + "::/" + topic + ">" + window.
std::u16string TopicAddress(std::u16string_view helpFile, std::u16string_view topic,
                            std::u16string_view windowName);

void ShowHelpTopic(std::u16string_view topic, std::u16string_view windowName = {},
                   std::u16string_view fallbackURL = {});
void ShowHelpContext(std::int32_t contextId, std::u16string_view windowName = {});

// The program's general help: the page "www/" + page of the help file, with its copy on the web
// site as fallback.
void ShowProgramHelp(std::u16string_view page, std::u16string_view windowName = {});

}  // namespace codrovan::htmlhelp
