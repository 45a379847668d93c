#pragma once
// Rewriting interface of group and solution files, used to write a corrected copy of the analysed
// projects elsewhere: the project and solution-item paths are changed in the kept text of the file
// (each at most once, found by the absolute path Read gave it) and the text is saved by the caller.
#include <string>

namespace codrovan {

class IProjGroupModify {
  public:
    virtual ~IProjGroupModify() = default;

    // Makes the reference to the project at `oldAbsoluteFilename` name `newFilename` (written as
    // given, usually relative to the folder of the new file); nothing when no project has that path.
    virtual void ChangeDazavazFilename(const std::u16string& /*oldAbsoluteFilename*/,
                                       const std::u16string& /*newFilename*/) {}
    // The same for a solution item.
    virtual void ChangeSolutionItemFilename(const std::u16string& /*oldAbsoluteFilename*/,
                                            const std::u16string& /*newFilename*/) {}
    // The kept text with every change made so far.
    virtual std::u16string GetFileContents() { return {}; }
};

}  // namespace codrovan
