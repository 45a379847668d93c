#include "plugvale/ExporterState.h"

#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {

MainFormModel::MainFormModel()
    : connectTo_{u"Access", u"Excel", u"PowerPoint", u"Visio", u"Word"},
      connectToIndex_(0),
      outputText_(kAutomaticFolderText) {}

void MainFormModel::KeepInstalled(const std::function<bool(std::u16string_view)>& installed) {
    std::vector<std::u16string> kept;
    for (const std::u16string& name : connectTo_)
        if (installed(name)) kept.push_back(name);
    connectTo_ = std::move(kept);
    connectToIndex_ = connectTo_.empty() ? -1 : 0;
}

void MainFormModel::SetVBASource(Source source) {
    source_ = source;
    UpdateInputState();
}

void MainFormModel::SetFilename(std::u16string filename) {
    filename_ = std::move(filename);
    UpdateInputState();
}

std::u16string MainFormModel::CurrentApplication() const {
    return connectToIndex_ >= 0 ? connectTo_[size_t(connectToIndex_)] : std::u16string();
}

bool MainFormModel::SelectApplication(std::u16string_view name) {
    const std::u16string wanted = TextView::Upper(name);
    for (size_t i = 0; i < connectTo_.size(); ++i)
        if (TextView::Upper(connectTo_[i]) == wanted) {
            connectToIndex_ = int(i);
            return true;
        }
    return false;
}

void MainFormModel::SetOutputFolder(std::u16string folder) {
    outputTag_ = std::move(folder);
    if (outputTag_.empty()) {
        outputText_ = kAutomaticFolderText;
        outputColour_ = kDarkBlue;
    } else {
        outputText_ = outputTag_;
        outputColour_ = kWindowText;
    }
}

void MainFormModel::OutputDirGotFocus() {
    outputText_ = outputTag_;
    outputColour_ = kWindowText;
}

void MainFormModel::SetMultiprojectByUser(bool checked) {
    if (!multiprojectEnabled_) return;
    multiproject_ = checked;
    multiprojectTag_ = checked ? u"1" : u"0";
}

void MainFormModel::SetMultiproject(bool value) {
    UpdateInputState();
    if (multiprojectEnabled_) {
        multiproject_ = value;
        multiprojectTag_ = value ? u"1" : u"0";
    }
}

void MainFormModel::UpdateInputState() {
    if (source_ == Source::ConnectToRunning) {
        if (multiprojectEnabled_) {
            multiprojectTag_ = multiproject_ ? u"1" : u"0";
            multiprojectEnabled_ = false;
        }
        return;
    }
    bool powerPoint = false;
    const std::u16string extension = TextView::LowerAscii(Filename::GetExtension(filename_));
    for (std::u16string_view known : {u"ppt", u"pps", u"pot", u"pptm", u"ppsm", u"potm"})
        if (extension == known) powerPoint = true;
    if (!powerPoint) {
        if (!multiprojectEnabled_) multiproject_ = multiprojectTag_ == u"1";
        multiprojectEnabled_ = true;
    } else if (multiprojectEnabled_) {
        multiprojectTag_ = multiproject_ ? u"1" : u"0";
        multiprojectEnabled_ = false;
        multiproject_ = true;
    }
}

}  // namespace codrovan
