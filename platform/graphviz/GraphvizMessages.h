#pragma once
// Graphviz reports errors and warnings through one process-wide hook. While an object of this
// class lives, the hook appends every message to the caller's text instead of the standard error
// stream; the hook and level that were there before come back afterwards. Only this library's
// sources use it.
#include <graphviz/cgraph.h>

#include <string>

namespace codrovan {

class CaptureGraphvizMessages {
  public:
    explicit CaptureGraphvizMessages(std::string& target)
        : previousTarget_(Target()), previousHook_(agseterrf(Append)), previousLevel_(agseterr(AGWARN)) {
        Target() = &target;
    }
    ~CaptureGraphvizMessages() {
        Target() = previousTarget_;
        agseterrf(previousHook_);
        agseterr(previousLevel_);
    }
    CaptureGraphvizMessages(const CaptureGraphvizMessages&) = delete;
    CaptureGraphvizMessages& operator=(const CaptureGraphvizMessages&) = delete;

  private:
    static std::string*& Target() {
        static std::string* target = nullptr;
        return target;
    }
    static int Append(char* text) {
        if (Target() != nullptr && text != nullptr) *Target() += text;
        return 0;
    }

    std::string* previousTarget_;
    agusererrf previousHook_;
    agerrlevel_t previousLevel_;
};

}  // namespace codrovan
