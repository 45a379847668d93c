#pragma once
// The drawing operations of the Visio export: the application, pages set up, shapes dropped from
// masters with their texts and widths, connectors glued between two shapes, and the line
// measuring of shape texts. The application is the Visio XML drawing writer (VisioDrawing.h),
// which stands in for Visio's automation on this system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vbruntime/CString.h"
#include "windows/diagrams/VisioDrawing.h"

namespace codrovan {

// What the export reaches as Visio: its version and its documents.
class VisioApplication {
  public:
    // The drawings are Visio 2003 XML files, the format of version 11.
    std::u16string Version = u"11.0";
    // A new document from the template; null with the error's description when it cannot be made.
    std::unique_ptr<VisioDocument> DocumentsAdd(const std::u16string& templatePath,
                                                std::u16string& error) const {
        return VisioDocument::FromTemplate(templatePath, error);
    }
};

namespace VisioConnect {

inline constexpr char16_t kFailedToRun[] = u"Failed to run Visio. Start Visio manually and try again.";

// The application, or a CString holding the message to show. The writer is always there and of
// version 11, so the version range is met by any range that holds 11.
std::variant<std::shared_ptr<VisioApplication>, CString> StartVisio(bool Invisible, std::int32_t MaxVersion,
                                                                    std::int32_t MinVersion);
// The whole number part of the version text, "," read as ".".
std::int32_t GetVisioVersion(const VisioApplication& App);
std::int32_t GetVisioVersion(std::u16string_view VersionText);
void SetupVisioPage(VisioPage& Page);
// Drops the master (the document's first when the page's document lacks it) with the text; a Name
// names the shape, else it keeps the name the drawing gives it. The width grows to 2 inches for a
// longest line of more than 30 characters, to 3 inches for more than 50. None when nothing could
// be dropped.
VisioShape* DropShape(VisioPage& Page, std::u16string_view MasterName, const std::u16string& Text,
                      std::optional<std::int32_t> Name);
// Joins the shapes named FromID and ToID with a connector of the master. False, with nothing made,
// when no shape is named FromID; a missing ToID shape is made as a "Statements" shape "?".
// Connectors keep the drawing's own names ("Link.7"), so that they never take the name of a node.
bool AddConnector(VisioPage& Page, std::int32_t FromID, std::int32_t ToID, std::u16string_view MasterName,
                  const std::u16string& Text, bool SendToBack);
const VisioMaster* GetMaster(VisioPage& Page, std::u16string_view MasterName);
std::int32_t LongestLineLength(std::u16string_view Text);
// The line from Start (1-based) to the next CR LF, NextStart after that CR LF; without one, the
// rest and NextStart = length + 1.
std::u16string NextLine(std::u16string_view Text, std::int32_t Start, std::int32_t& NextStart);

}  // namespace VisioConnect

}  // namespace codrovan
