#pragma once
// Reader of VB 5/6 project groups (".vbg"):
//
//     VBGROUP 5.0
//     StartupProject=App\App.vbp
//     Project=Lib\Lib.vbp
//
// Lines end at CR LF only; the header must be the first line. Keys compare without regard to
// case and blanks around keys and values do not matter. A missing project is asked about when
// reading interactively (skip or stop) and left out silently otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "readers/projects/IProjGroupModify.h"
#include "readers/projects/IProjGroupRead.h"

namespace codrovan {

class VBGRead final : public IProjGroupRead, public IProjGroupModify {
  public:
    // IProjGroupRead
    std::vector<int32_t> GetDazavazDependencies(int32_t dazavazNr) override;
    int32_t GetSolutionItems(std::vector<std::u16string>& filename) override;
    ProjGroupReadResult Read(const std::u16string& projGroupFilename, bool interactive) override;
    int32_t GetDazavazs(std::vector<std::u16string>& dazavazFilename, int32_t& startUpDazavaz) override;
    int32_t GetConfigs(std::vector<std::u16string>& configName) override;
    std::u16string GetDazavazGUID(int32_t dazavazNr) override;
    VBVersionCode GetVBVersion() override;

    // IProjGroupModify
    void ChangeDazavazFilename(const std::u16string& oldAbsoluteFilename,
                               const std::u16string& newFilename) override;
    void ChangeSolutionItemFilename(const std::u16string& oldAbsoluteFilename,
                                    const std::u16string& newFilename) override;
    std::u16string GetFileContents() override;

    // Reads with the interactive flag of the last interface Read (false at first).
    ProjGroupReadResult Read(const std::u16string& projGroupFilename);

  private:
    enum class AddResult { Added, Skipped, Cancelled };
    bool Parse();
    AddResult AddDazavaz(const std::u16string& value, bool startUp, int32_t lineNumber);

    std::u16string groupFolder_;
    std::u16string fileText_;
    std::u16string groupFilename_;
    bool interactive_ = false;
    std::vector<std::u16string> dazavazPaths_;
    // The line each project was named on (the header is line 1).
    std::vector<int32_t> dazavazLines_;
    int32_t startUpDazavaz_ = 0;
};

}  // namespace codrovan
