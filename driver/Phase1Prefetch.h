#pragma once
// The workers of the phase-1 loop: while the loop fills the tables from one file, a few threads
// read, decode and normalise the next files (FileModule::PrepareContents), at most a window of
// files ahead and at most the bytes the cap of the whole input has room for, so that memory does
// not grow with the input nor with the size of its files. The loop takes each file's text in
// file order and offers it to the file's reader; the tables are filled by the loop alone, as
// they would be without workers. The pool belongs to one run of the loop: it ends with it.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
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
    // Starts one worker thread; throws std::system_error when the system has no thread to give
    // (a test seam: the default starts a std::thread).
    using StartThread = std::function<std::thread(std::function<void()>)>;

    // workers threads (at least one) preparing up to window files (at least one) not taken yet,
    // each with prepare, which must touch no state of the analysis. Workers the system cannot
    // start are done without: with none started the prefetch has no room, and the loop reads
    // every file on its own thread.
    Phase1Prefetch(
        int32_t workers, size_t window,
        Prepare prepare =
            [](const FileModule::ContentsRequest& request) { return FileModule::PrepareContents(request); },
        StartThread startThread = {});
    // Waits for the files being prepared; what nobody took goes.
    ~Phase1Prefetch();
    Phase1Prefetch(const Phase1Prefetch&) = delete;
    Phase1Prefetch& operator=(const Phase1Prefetch&) = delete;

    // Room for one more file of bytes in the window: a file more than the window holds, one that
    // would take the files queued and not taken past the window's bytes (unless none is queued),
    // and one whose bytes with theirs are more than room (what the cap of the whole input has
    // left) have none. Never room without a worker.
    bool HasRoom(int64_t bytes = 0, int64_t room = std::numeric_limits<int64_t>::max()) const;
    // The most bytes of files queued and not taken (by their sizes on disk); no bound unless set.
    void LimitWindowBytes(int64_t bytes);
    // Whether the files queued and not taken are at most half the window, in number and in bytes:
    // a loop that queues files in batches queues the next one then.
    bool HalfEmpty() const;
    // The workers started.
    size_t Workers() const { return threads_.size(); }
    // Queues file fileNr of bytes (its size on disk), to be prepared after the files queued before
    // it. Files are queued in rising numbers. With wake false no worker is woken for it: Wake
    // wakes them once for the batch queued so.
    void Submit(int32_t fileNr, FileModule::ContentsRequest request, int64_t bytes = 0, bool wake = true);
    void Wake();
    // The prepared text of file fileNr, once its worker is done; nothing when it was not queued.
    // Files queued before it and not taken are dropped. An exception of the preparation comes in
    // the result's Failure, for the file's load to throw.
    std::optional<FileModule::PreparedContents> Take(int32_t fileNr);

  private:
    struct Job {
        int32_t fileNr = 0;
        int64_t bytes = 0;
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
    int64_t bytesQueued_ = 0;                // of the jobs in jobs_
    int64_t windowBytes_ = std::numeric_limits<int64_t>::max();
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace codrovan
