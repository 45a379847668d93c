#pragma once
// The workers of the phase-1 loop: while the loop fills the tables from one file, a few threads
// read, decode and normalise the next files (FileModule::PrepareContents), at most a window of
// files ahead, so that memory does not grow with the input. The loop takes each file's text in
// file order and offers it to the file's reader; the tables are filled by the loop alone, as
// they would be without workers. The pool belongs to one run of the loop: it ends with it.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tables/FileModule.h"

namespace codrovan {

class Phase1Prefetch {
  public:
    using Prepare = std::function<FileModule::PreparedContents(const FileModule::ContentsRequest&)>;

    // workers threads (at least one) preparing up to window files (at least one) not taken yet,
    // each with prepare, which must touch no state of the analysis.
    Phase1Prefetch(int32_t workers, size_t window, Prepare prepare = FileModule::PrepareContents);
    // Waits for the files being prepared; what nobody took goes.
    ~Phase1Prefetch();
    Phase1Prefetch(const Phase1Prefetch&) = delete;
    Phase1Prefetch& operator=(const Phase1Prefetch&) = delete;

    // Room for one more file in the window.
    bool HasRoom() const;
    // Queues file fileNr, to be prepared after the files queued before it. Files are queued in
    // rising numbers.
    void Submit(int32_t fileNr, FileModule::ContentsRequest request);
    // The prepared text of file fileNr, once its worker is done; nothing when it was not queued.
    // Files queued before it and not taken are dropped. An exception of the preparation comes in
    // the result's Failure, for the file's load to throw.
    std::optional<FileModule::PreparedContents> Take(int32_t fileNr);

  private:
    struct Job {
        int32_t fileNr = 0;
        FileModule::ContentsRequest request;
        bool started = false;
        bool done = false;
        FileModule::PreparedContents result;
    };
    void Work();

    Prepare prepare_;
    size_t window_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<Job>> jobs_;  // in file order; a worker keeps its job alive
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace codrovan
