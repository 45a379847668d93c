/*
 * Answers the report layer by combining the rules in DazavazMenus with the current state of
 * StdOutModule and the font settings. Selecting a device ends in the ShowDevice callback and a
 * finished file in ShowReportFile; a callback that is not set is skipped. A reset works out the
 * next device from the current one and selects it through Viewer.
 */
#include "windows/main/ui/DazavazReportHost.h"

#include "devices/formats/FontData.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "reports/Report.h"
#include "toolkit/logic/FontLogic.h"
#include "windows/main/DazavazMenus.h"

namespace codrovan {

void DazavazReportHost::OnDeviceSelect(ReportDevice NewDevice) {
    const DazavazMenus::DeviceMark mark = DazavazMenus::DeviceSelectMark(
        static_cast<int32_t>(NewDevice), static_cast<int32_t>(StdOutModule::GetFileType()));
    if (ShowDevice) ShowDevice(mark.Item, mark.Bitmap);
}

void DazavazReportHost::OnDeviceReset(bool& Handled) {
    const DazavazMenus::DeviceResetChoice next =
        DazavazMenus::DeviceReset(static_cast<int32_t>(StdOutModule::GetStdOutDevice()),
                                  static_cast<int32_t>(StdOutModule::GetFileType()));
    // The folder is passed only when the chosen device asks for it; otherwise the text is empty.
    Viewer::SelectReportDevice(static_cast<ReportDevice>(next.Device),
                               static_cast<ReportFileType>(next.FileType),
                               next.ReportFolder ? Report::GetReportDirectory(false) : std::u16string());
    Handled = true;
}

void DazavazReportHost::OnReportFileWritten(std::u16string_view Filename, ReportFileType) {
    std::u16string text = StdOutModule::ReportTexts().SavedMessage;
    // Only the first %1 is replaced, in a copy of the message. A message without it is shown as it
    // stands.
    if (const size_t at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, Filename);
    if (ShowReportFile) ShowReportFile(text);
}

void DazavazReportHost::RequireReportFile(std::u16string_view Folder, ReportFileType Filetype,
                                          std::u16string& Filename) {
    // Filename is both the suggestion going in and the result coming out.
    Filename = Report::ChooseReportFile(Folder, Filename, Filetype);
}

void DazavazReportHost::RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                                        float& FontDefaultSize) {
    const FontSettings::FontRole role = DazavazMenus::ReportFontRole(FontUse);
    Fontname = FontSettings::Fontname(role);
    FontCharset = FontSettings::FontCharset(role);
    FontDefaultSize = static_cast<float>(FontSettings::FontSize(role));
    // The character set of the font the system gives, which may differ from the one asked for.
    FontData font;
    // If the font cannot be set, the role's character set stays.
    if (font.SetFont2(Fontname, FontDefaultSize, false, false, false, false, FontCharset))
        FontCharset = font.CharSet();
}

}  // namespace codrovan
