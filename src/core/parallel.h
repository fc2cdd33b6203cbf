#pragma once
// Work split into parts, each on a thread of its own.
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace glintra {

// Runs work(i) for every i in [0, count): part 0 on the calling thread, the
// others on threads started for them, and returns when all are done. A part
// whose thread cannot be started runs on the calling thread instead.
template <class Work>
void ForEachPart(std::size_t count, const Work& work) {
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
