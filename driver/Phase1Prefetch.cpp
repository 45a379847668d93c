/*
 * Runs a pool of threads over one queue of jobs kept in file order. Submit appends a job, a worker
 * marks the first unstarted one and prepares it outside the lock, and Take waits for the front job
 * and moves its result out. A job stays queued, and its bytes counted, until Take removes it, so
 * finished but untaken files still fill the window. One mutex guards the queue, the byte counts
 * and the job flags.
 */
#include "driver/Phase1Prefetch.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace codrovan {

Phase1Prefetch::Phase1Prefetch(int32_t workers, size_t window, Prepare prepare, StartThread startThread)
    : prepare_(std::move(prepare)), window_(std::max<size_t>(window, 1)) {
    if (!startThread) startThread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    const int32_t count = std::max<int32_t>(workers, 1);
    threads_.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        try {
            threads_.push_back(startThread([this] { Work(); }));
        } catch (const std::system_error&) {
            // The system has no more threads to give: the workers started do the work, and with
            // none the loop reads every file itself, as with one worker asked for.
            break;
        }
    }
}

Phase1Prefetch::~Phase1Prefetch() {
    {
        // Set under the mutex, so a worker between testing its condition and going to sleep cannot
        // miss the notification and leave join waiting for ever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool Phase1Prefetch::HasRoom(int64_t bytes, int64_t room) const {
    if (threads_.empty()) return false;
    std::lock_guard lock(mutex_);
    // Subtracting from the limits avoids the overflow that adding to a limit of the int64 maximum
    // would cause. With 100 window bytes and 80 queued, a file of 30 must wait; with nothing
    // queued even one of 300 passes, if room allows it.
    return jobs_.size() < window_ && bytes <= room - bytesQueued_ &&
           (jobs_.empty() || bytes <= windowBytes_ - bytesQueued_);
}

void Phase1Prefetch::LimitWindowBytes(int64_t bytes) {
    std::lock_guard lock(mutex_);
    windowBytes_ = std::max<int64_t>(bytes, 0);
}

bool Phase1Prefetch::HalfEmpty() const {
    std::lock_guard lock(mutex_);
    // Integer halves: a window of 5 is half empty at 2 jobs, a window of 1 only at none.
    return jobs_.size() <= window_ / 2 && bytesQueued_ <= windowBytes_ / 2;
}

void Phase1Prefetch::Wake() {
    queued_.notify_all();
}

void Phase1Prefetch::Submit(int32_t fileNr, FileModule::ContentsRequest request, int64_t bytes, bool wake) {
    auto job = std::make_shared<Job>();
    job->fileNr = fileNr;
    job->bytes = bytes;
    job->request = std::move(request);
    {
        std::lock_guard lock(mutex_);
        bytesQueued_ += bytes;
        jobs_.push_back(std::move(job));
    }
    if (wake) queued_.notify_one();
}

std::optional<FileModule::PreparedContents> Phase1Prefetch::Take(int32_t fileNr) {
    std::unique_lock lock(mutex_);
    // A dropped job may still be in preparation; the worker's own shared pointer keeps it valid
    // until it is finished.
    while (!jobs_.empty() && jobs_.front()->fileNr < fileNr) {
        bytesQueued_ -= jobs_.front()->bytes;
        jobs_.pop_front();
    }
    if (jobs_.empty() || jobs_.front()->fileNr != fileNr) return std::nullopt;
    std::shared_ptr<Job> job = jobs_.front();
    // Needs a worker that is awake: a batch submitted with wake false needs Wake before this wait.
    finished_.wait(lock, [&job] { return job->done; });
    bytesQueued_ -= job->bytes;
    jobs_.pop_front();
    return std::move(job->result);
}

void Phase1Prefetch::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] {
                return stopping_ || std::any_of(jobs_.begin(), jobs_.end(),
                                                [](const std::shared_ptr<Job>& j) { return !j->started; });
            });
            if (stopping_) return;
            job = *std::find_if(jobs_.begin(), jobs_.end(),
                                [](const std::shared_ptr<Job>& j) { return !j->started; });
            // Marked under the same lock that found it, so no two workers prepare one file.
            job->started = true;
        }
        FileModule::PreparedContents result;
        try {
            result = prepare_(job->request);
        } catch (...) {
            // Out of memory or a fault: the file's load throws it, where it would have happened
            // without workers.
            // Nothing here may allocate: the request moves, it is not copied.
            result.Failure = std::current_exception();
            result.Request = std::move(job->request);
        }
        {
            std::lock_guard lock(mutex_);
            job->result = std::move(result);
            job->done = true;
        }
        finished_.notify_all();
    }
}

}  // namespace codrovan
