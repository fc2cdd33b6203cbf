#pragma once
// The writing end of a FIFO, fed from a thread of its own, for the tests of
// reading special files. It never hangs a test: it opens without blocking
// (trying again until a reader comes or it is stopped), a reader that goes
// away ends it, and what went wrong is reported to the test's own thread
// instead of being asserted in the writer's.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace glintra::test {

struct FifoFeed {
    std::vector<std::string> pieces;     // written in order
    std::chrono::milliseconds pause{0};  // after each piece
    bool endless = false;                // the pieces again and again, until stopped
    bool holdOpen = false;               // once written, open and silent until stopped
};

class FifoWriter {
public:
    FifoWriter(std::string path, FifoFeed feed) : path_(std::move(path)), feed_(std::move(feed)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~FifoWriter() { Stop(); }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    // Waits until every piece has been written once; false when the writer
    // failed or `timeout` passed first (see Failure()).
    bool WaitWritten(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [this] { return written_ || ended_; });
        return written_;
    }

    // Ends the writer (closing its end) and waits for its thread.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // What went wrong, or an empty text.
    std::string Failure() const {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    bool Stopped() {
        std::lock_guard lock(mutex_);
        return stop_;
    }
    void Fail(const std::string& what) {
        std::lock_guard lock(mutex_);
        if (failure_.empty()) failure_ = what + ": " + std::strerror(errno);
    }

    void Run() {
        // A reader that went away gives EPIPE to this thread, never SIGPIPE to the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        int fd = -1;
        while (!Stopped() && (fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            if (errno != ENXIO) {  // ENXIO: no reader yet
                Fail("open " + path_);
                break;
            }
            ::usleep(1000);
        }
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            Feed(fd);
            if (feed_.holdOpen) {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stop_; });
            }
            ::close(fd);
        }
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    void Feed(int fd) {
        do {
            for (const std::string& piece : feed_.pieces) {
                if (Stopped()) return;
                for (std::size_t done = 0; done < piece.size();) {
                    const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) {
                        if (errno != EPIPE) Fail("write " + path_);
                        return;  // the reader has gone
                    }
                    done += static_cast<std::size_t>(n);
                }
                if (feed_.pause.count() > 0) std::this_thread::sleep_for(feed_.pause);
            }
            {
                std::lock_guard lock(mutex_);
                written_ = true;
            }
            changed_.notify_all();
        } while (feed_.endless);
    }

    std::string path_;
    FifoFeed feed_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false, written_ = false, ended_ = false;
    std::string failure_;
    std::thread thread_;
};

}  // namespace glintra::test
