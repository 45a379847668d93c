#pragma once
// What a program's windows tell their user of the internal errors of the program: each place's first
// internal error is shown once, in one box for all that came together (a fault repeated on every
// line or every paint opens no box after the first), with the place and the text the record keeps.
// The window queues the box when the first of them comes (an internal error is recorded inside a
// catch block, maybe in another thread) and asks for the text when the box opens.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/InternalError.h"

namespace codrovan {

class InternalErrorNotice {
  public:
    // Notes an internal error; true when a box must be queued (none is pending yet).
    bool Add(const InternalError::Entry& entry);
    // The text of the box for the errors noted since the last one, each line "Internal error in
    // PLACE: TEXT"; empty when there is nothing new to show.
    std::u16string TakeText();

  private:
    std::mutex lock_;
    std::set<std::string> shownPlaces_;
    std::vector<InternalError::Entry> pending_;
    bool queued_ = false;
};

}  // namespace codrovan
