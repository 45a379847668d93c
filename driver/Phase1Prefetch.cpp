#include "driver/Phase1Prefetch.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace codrovan {

Phase1Prefetch::Phase1Prefetch(int32_t workers, size_t window, Prepare prepare)
    : prepare_(std::move(prepare)), window_(std::max<size_t>(window, 1)) {
    const int32_t count = std::max<int32_t>(workers, 1);
    threads_.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

Phase1Prefetch::~Phase1Prefetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool Phase1Prefetch::HasRoom() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() < window_;
}

void Phase1Prefetch::Submit(int32_t fileNr, FileModule::ContentsRequest request) {
    auto job = std::make_shared<Job>();
    job->fileNr = fileNr;
    job->request = std::move(request);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
}

std::optional<FileModule::PreparedContents> Phase1Prefetch::Take(int32_t fileNr) {
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && jobs_.front()->fileNr < fileNr) jobs_.pop_front();
    if (jobs_.empty() || jobs_.front()->fileNr != fileNr) return std::nullopt;
    std::shared_ptr<Job> job = jobs_.front();
    finished_.wait(lock, [&job] { return job->done; });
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
