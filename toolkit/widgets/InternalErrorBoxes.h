#pragma once
// The internal errors of a program reach the user of its windows: while an InternalErrorBoxes
// lives, the first internal error of each place opens a box through the given prompts, queued to
// the application's event loop (an error is recorded inside a catch block, maybe in another
// thread), listing what came with it. Each program that shows windows holds one for as long as
// they may show; the batch modes that open no window hold none, so their faults go to standard
// error only.
#include <memory>

namespace codrovan {

class InternalErrorNotice;
class UserPrompts;

class InternalErrorBoxes {
  public:
    // prompts must outlive this object.
    explicit InternalErrorBoxes(UserPrompts& prompts);
    ~InternalErrorBoxes();
    InternalErrorBoxes(const InternalErrorBoxes&) = delete;
    InternalErrorBoxes& operator=(const InternalErrorBoxes&) = delete;

  private:
    // Shared with the queued boxes, which may run after a later error was noted.
    std::shared_ptr<InternalErrorNotice> notice_;
    std::shared_ptr<bool> alive_;
};

}  // namespace codrovan
