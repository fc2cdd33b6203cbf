#pragma once
// Work split into parts, each on a thread of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace glintra {

// Parts for work that could use `wanted` of them: no more than the cores,
// and at most eight, past which a pass over memory gains nothing more.
inline std::size_t PartsFor(std::size_t wanted) {
    constexpr std::size_t kMostParts = 8;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({wanted, cores, kMostParts}));
}

// Where the parts run: part 0 on the calling thread and each other on a thread
// of its own, or every part in turn on the calling thread. The results are the
// same; the second spares the threads to callers of many small texts, such as
// the tests of the joins.
enum class PartThreads : std::uint8_t { Own,
                                        Calling };

// Runs work(i) for every i in [0, count) and returns when all are done. A part
// whose thread cannot be started runs on the calling thread instead.
template <class Work>
void ForEachPart(std::size_t count, const Work& work, PartThreads threads = PartThreads::Own) {
    if (threads == PartThreads::Calling) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::vector<std::thread> helpers;
    std::size_t started = 1;
    for (; started < count; ++started) {
        try {
            helpers.emplace_back([&work, started] { work(started); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (count > 0) work(std::size_t{0});
    for (std::size_t i = started; i < count; ++i) work(i);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace glintra
