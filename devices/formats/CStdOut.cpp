/*
 * Turns each question of the report layer into one handler event: a local gets the default answer,
 * the handler may overwrite it by reference, and what stands afterwards is returned. Without a
 * handler the default goes back unchanged, so a caller needs no test for a missing host.
 * Notifications have no answer and simply do nothing then.
 */
#include "devices/formats/CStdOut.h"

namespace codrovan {

// With no handler, or one that leaves the event alone, the answer is 20 pages.
uint8_t CStdOut::GetTOCMinPages() {
    uint8_t minimum = 20;
    if (handler_) handler_->RequireTOCMinPages(minimum);
    return minimum;
}

std::u16string CStdOut::GetEndText(int16_t ReportStyle) {
    std::u16string endText;
    if (handler_) handler_->RequireEndText(ReportStyle, endText);
    return endText;
}

void CStdOut::DeviceSelect(ReportDevice NewDevice) {
    if (handler_) handler_->OnDeviceSelect(NewDevice);
}

std::u16string CStdOut::GetSubtitle() {
    std::u16string subTitle;
    if (handler_) handler_->RequireReportSubtitle(subTitle);
    return subTitle;
}

bool CStdOut::DeviceReset() {
    bool handled = false;
    if (handler_) handler_->OnDeviceReset(handled);
    return handled;
}

void CStdOut::RunViewer(std::u16string_view Filename, ReportFileType Filetype) {
    if (handler_) handler_->RunViewer(Filename, Filetype);
}

// Numbered is taken by value, so the handler edits this copy and the caller's string keeps its
// text; an emptied copy is returned empty.
std::u16string CStdOut::ReportFile(std::u16string_view Folder, ReportFileType Filetype,
                                   std::u16string Numbered) {
    if (handler_) handler_->RequireReportFile(Folder, Filetype, Numbered);
    return Numbered;
}

void CStdOut::ReportFileWritten(std::u16string_view Filename, ReportFileType Filetype) {
    if (handler_) handler_->OnReportFileWritten(Filename, Filetype);
}

void CStdOut::RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                              float& FontDefaultSize) {
    if (handler_) handler_->RequireFontData(FontUse, Fontname, FontCharset, FontDefaultSize);
}

void CStdOut::RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right) {
    if (handler_) handler_->RequirePageMargins(Top, Bottom, Left, Right);
}

std::u16string CStdOut::GetCSS() {
    std::u16string css;
    if (handler_) handler_->RequireCSS(css);
    return css;
}

}  // namespace codrovan
