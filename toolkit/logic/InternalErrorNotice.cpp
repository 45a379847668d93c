/*
 * Collects errors under one lock and hands them out as a single text. A true from Add obliges the
 * caller to arrange a TakeText call, because only TakeText clears queued_.
 */
#include "toolkit/logic/InternalErrorNotice.h"

#include "platform/Utf.h"

namespace codrovan {

bool InternalErrorNotice::Add(const InternalError::Entry& entry) {
    std::lock_guard<std::mutex> guard(lock_);
    // The place stays in the set after TakeText, so a later error there is dropped even when its
    // text differs.
    if (!shownPlaces_.insert(entry.Where).second) return false;
    pending_.push_back(entry);
    if (queued_) return false;
    queued_ = true;
    return true;
}

std::u16string InternalErrorNotice::TakeText() {
    std::lock_guard<std::mutex> guard(lock_);
    queued_ = false;
    if (pending_.empty()) return {};
    std::u16string text =
        pending_.size() == 1 ? u"The program met an internal error:" : u"The program met internal errors:";
    for (const InternalError::Entry& entry : pending_)
        text += u"\r\nInternal error in " + FromUtf8(entry.Where) + u": " + FromUtf8(entry.Text);
    text += u"\r\n\r\nWhat it shows may be incomplete.";
    pending_.clear();
    return text;
}

}  // namespace codrovan
