// What loading a text costs in memory, counted exactly: this test replaces the
// global operator new and delete, so the figures do not depend on the
// allocator, the sanitizers or the machine.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

#include "core/text/errors.h"
#include "core/text/file_loader.h"
#include "temp_dir.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
// While set, every allocation of at least this many bytes fails: a machine
// out of memory.
std::atomic<std::size_t> g_failFrom{0};

// Each block carries its size in front of it, so that unsized deletes count too.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    if (g_failFrom && size >= g_failFrom) throw std::bad_alloc();
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = g_live += size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {}
    return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    g_live -= *static_cast<std::size_t*>(block);
    std::free(block);
}

// Over-aligned blocks (the read buffer of a large file) keep their size just
// below the aligned start, in the room of one alignment step.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_failFrom && size >= g_failFrom) throw std::bad_alloc();
    const auto step = static_cast<std::size_t>(align);
    void* block = std::aligned_alloc(step, (size + 2 * step - 1) / step * step);
    if (!block) throw std::bad_alloc();
    char* p = static_cast<char*>(block) + step;
    reinterpret_cast<std::size_t*>(p)[-1] = size;
    const std::size_t live = g_live += size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {}
    return p;
}

void ReleaseAligned(void* p, std::align_val_t align) noexcept {
    if (!p) return;
    g_live -= reinterpret_cast<std::size_t*>(p)[-1];
    std::free(static_cast<char*>(p) - static_cast<std::size_t>(align));
}

}  // namespace

void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p, std::align_val_t align) noexcept { ReleaseAligned(p, align); }
void operator delete[](void* p, std::align_val_t align) noexcept { ReleaseAligned(p, align); }
void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ReleaseAligned(p, align); }
void operator delete[](void* p, std::size_t, std::align_val_t align) noexcept { ReleaseAligned(p, align); }
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace glintra;

struct Cost {
    bool refused = false;
    std::size_t peak = 0;  // bytes held at the worst moment, beyond what was held before
};

Cost LoadCost(const std::string& path, std::uint64_t capacity) {
    Cost cost;
    const std::size_t before = g_live;
    g_peak = before;
    try {
        const TextBuffer text = LoadTextFile(path, capacity);
    } catch (const EOutOfMemo&) {
        cost.refused = true;
    }
    cost.peak = g_peak - before;
    return cost;
}

}  // namespace

// A text of nothing but line breaks is the dearest to index: a line for every
// byte. It costs its bytes and one index entry a line, and a text too long is
// refused before its index is built.
TEST(TextMemory, lineBreaksCostTheirBytesAndOneIndexEntryEach) {
    const test::TempDir dir("glintra-textmem");
    constexpr std::size_t kBytes = 4 << 20;
    struct Case {
        const char* name;
        std::string unit;  // repeated to kBytes
        std::size_t lines;
        std::uint64_t length;  // joined by CR LF
    };
    const Case cases[] = {
        {"lf", "\n", kBytes + 1, 2 * kBytes},
        {"cr", "\r", kBytes + 1, 2 * kBytes},
        {"crlf", "\r\n", kBytes / 2 + 1, kBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        while (bytes.size() < kBytes) bytes += c.unit;
        const std::string path = dir.File(std::string(c.name) + ".nfo");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes = std::string();

        const std::size_t held = kBytes + 4 * c.lines;  // the bytes, and an entry a line
        const Cost fits = LoadCost(path, c.length);
        EXPECT_FALSE(fits.refused);
        EXPECT_LE(fits.peak, held + 4096);
        const Cost tooLong = LoadCost(path, c.length - 1);
        EXPECT_TRUE(tooLong.refused);
        EXPECT_LE(tooLong.peak, kBytes + 4096) << "the index was built before the refusal";
        std::printf("%s: %.2f bytes a byte at the peak\n", c.name, static_cast<double>(fits.peak) / kBytes);
        ::unlink(path.c_str());
    }
}

// No memory for a text the view could take is no memory, not a text too
// long: the error says which.
TEST(TextMemory, noMemoryForATextIsToldAsNoMemory) {
    const test::TempDir dir("glintra-textmem");
    const std::string path = dir.File("line.nfo");
    const std::string bytes(std::size_t{1} << 20, 'x');
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    g_failFrom = 64 << 10;
    bool noMemory = false, capacity = false;
    try {
        const TextBuffer text = LoadTextFile(path, std::uint64_t{1} << 30);
    } catch (const std::bad_alloc&) {
        noMemory = true;
    } catch (const EOutOfMemo&) {
        capacity = true;
    }
    g_failFrom = 0;
    EXPECT_TRUE(noMemory);
    EXPECT_FALSE(capacity) << "no memory was told as \"Text exceeds memo capacity\"";
    // A text that is too long is still told so.
    EXPECT_THROW(LoadTextFile(path, 1000), EOutOfMemo);
}
