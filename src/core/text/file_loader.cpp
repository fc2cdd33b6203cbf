#include "core/text/file_loader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/files/app_rules.h"
#include "core/text/errors.h"
#include "core/text/line_scan.h"
#include "core/text/parallel.h"

namespace glintra {

std::string AbsolutePath(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        std::vector<char> cwd(4096);
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) {
                cwd.assign(1, '\0');
                break;
            }
            cwd.resize(cwd.size() * 2);
        }
        std::string base = cwd.data();
        full = base + (base.empty() || base.back() != '/' ? "/" : "") + path;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    if (parts.empty()) return "/";
    std::string out;
    for (const auto& p : parts) {
        out += '/';
        out += p;
    }
    if (full.back() == '/') out += '/';
    return out;
}

namespace {

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
    throw EFOpenError("Cannot open file \"" + AbsolutePath(path) + "\". " + SystemErrorText(error));
}

[[noreturn]] void ThrowCapacity() { throw EOutOfMemo("Text exceeds memo capacity"); }

using Clock = std::chrono::steady_clock;

// A large buffer starts on a page boundary, and each slice of it is faulted
// in by one call just before it is read into (MADV_POPULATE_WRITE), instead
// of a fault for every 4 KiB page inside read(): reading 100 MiB from the cache
// takes about a fifth less. Transparent huge pages (MADV_HUGEPAGE) were faster
// still in a loop but made a fresh launch slower and erratic (a 1 GiB file
// took three times as long to show), so they are not asked for. The file is
// read, never mapped: a mapped file that shrinks while it is shown would kill
// the program on the next touch of a page past its new end.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignedFrom = 1u << 20;
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older systems refuse it, and the pages fault as before
#endif

void FreePlain(char* p) { delete[] p; }
void FreeAligned(char* p) { ::operator delete[](p, std::align_val_t{kPage}); }

TextBuffer::HeldBytes Allocate(std::size_t size) {
    if (size < kAlignedFrom) return TextBuffer::HeldBytes(new char[size], FreePlain);
    return TextBuffer::HeldBytes(static_cast<char*>(::operator new[](size, std::align_val_t{kPage})), FreeAligned);
}

// Faults in the pages of [p, p + n) of a buffer from Allocate at once.
void Populate(char* p, std::size_t n) {
    if (n < kAlignedFrom) return;
    char* const begin = p - (reinterpret_cast<std::uintptr_t>(p) & (kPage - 1));
    ::madvise(begin, static_cast<std::size_t>(p + n - begin), MADV_POPULATE_WRITE);
}

// A growable byte buffer that never value-initialises what it allocates.
struct Bytes {
    TextBuffer::HeldBytes data;
    std::size_t size = 0;
    std::size_t cap = 0;

    explicit Bytes(std::size_t initial) : data(Allocate(std::max<std::size_t>(initial, 1))), cap(std::max<std::size_t>(initial, 1)) {}
    void Grow() {
        const std::size_t bigger = cap * 2;
        TextBuffer::HeldBytes grown = Allocate(bigger);
        std::memcpy(grown.get(), data.get(), size);
        data = std::move(grown);
        cap = bigger;
    }
};

// In slices: the first zero ends the text, so a huge file of zeros (a sparse
// one) costs one slice of memory rather than its size.
constexpr std::size_t kReadSlice = 16u << 20;

// A large regular file is read by several threads at once, each taking the
// next piece in turn: from the cache, reading is bound by the page faults and
// the copy one core can do, and four cores read 100 MiB in a third of the
// time of one.
constexpr std::size_t kPiece = 4u << 20;
constexpr std::size_t kReadInParallelFrom = 32u << 20;

struct Pieces {
    std::size_t size = 0;  // bytes read without a gap from the start
    std::size_t zero = 0;  // the first zero byte (or zero unit) among them, or `size`
};

// Reads [from, from + size) of `fd` into `buffer` (from Allocate) in pieces,
// and finds the first zero byte, or with `units` the first zero UTF-16 unit
// (`from` is then at an even offset). No piece past a zero or a short read
// already met is begun, so a sparse file of zeros costs a piece a thread.
Pieces ReadPieces(int fd, char* buffer, std::size_t from, std::size_t size, bool units) {
    const std::size_t pieces = (size + kPiece - 1) / kPiece;
    std::vector<std::size_t> got(pieces, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> end{size};  // nothing past here is needed
    const auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < pieces; i = next.fetch_add(1)) {
            // Pieces are taken in order: once one starts past the end, all later ones do.
            const std::size_t start = i * kPiece;
            if (start > end.load(std::memory_order_relaxed)) break;
            const std::size_t n = std::min(kPiece, size - start);
            char* const at = buffer + from + start;
            Populate(at, n);
            std::size_t done = 0;
            while (done < n) {
                const ssize_t r = ::pread(fd, at + done, n - done, static_cast<off_t>(from + start + done));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) break;  // the sequential read after this meets the end or the error again
                done += static_cast<std::size_t>(r);
            }
            got[i] = done;
            std::size_t stop = done < n ? start + done : size;
            if (units) {
                const std::size_t zero = FindZeroUnit(buffer, from + start, from + start + done);
                if (zero + 1 < from + start + done) stop = zero - from;
            } else if (const void* zero = std::memchr(at, 0, done)) {
                stop = start + static_cast<std::size_t>(static_cast<const char*>(zero) - at);
            }
            for (std::size_t was = end.load(); stop < was && !end.compare_exchange_weak(was, stop);) {
            }
        }
    };
    ForEachPart(PartsFor(pieces), [&](std::size_t) { work(); });
    Pieces read;
    for (std::size_t i = 0; i < pieces; ++i) {
        read.size += got[i];
        if (got[i] < std::min(kPiece, size - i * kPiece)) break;
    }
    read.zero = std::min(end.load(), read.size);
    return read;
}

}  // namespace

TextFile TextFile::Open(const std::string& path) {
    // Non-blocking, so that a FIFO without a writer opens at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) ThrowOpenError(path, errno);
    TextFile file(fd, path, true, 0);
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowOpenError(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);
    // A regular file of size 0 may still have content (/proc, /sys), and some
    // of those never end or block (/proc/kmsg): with no size to go by, it is
    // read as a special file is, within the time limit.
    file.regular_ = S_ISREG(st.st_mode) && st.st_size > 0;
    file.size_ = file.regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (file.regular_) {
        // A regular file reads as usual; only the special ones stay non-blocking.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return file;
}

TextFile::TextFile(TextFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), regular_(other.regular_), size_(other.size_) {
    other.fd_ = -1;
}

TextFile::~TextFile() {
    if (fd_ >= 0) ::close(fd_);
}

TextBuffer TextFile::Read(std::uint64_t capacity, EncodingChoice encoding, AutoRule rule) {
    // No memory for a text the view could take stays std::bad_alloc, told as
    // "Out of memory": "Text exceeds memo capacity" is for a text too long.
    return ReadAll(capacity, encoding, rule);
}

TextBuffer TextFile::ReadAll(std::uint64_t capacity, EncodingChoice encoding, AutoRule rule) {
    // The bytes a text of `capacity` characters can take: one each in a
    // single-byte page, two in UTF-16, up to three in UTF-8 (and a mark).
    std::uint64_t limit = capacity;
    if (encoding == EncodingChoice::Utf16) limit = 2 * capacity + 3;
    else if (encoding == EncodingChoice::Auto || encoding == EncodingChoice::Utf8) limit = 3 * capacity + 3;
    limit = std::min<std::uint64_t>(limit, std::numeric_limits<std::uint32_t>::max());
    // One byte beyond the size shows whether a regular file grew meanwhile; a
    // text longer than the limit is an error, so more is never read.
    const std::uint64_t wanted = regular_ && size_ > 0 ? std::min(size_, limit + 1) + 1 : 64 * 1024;
    Bytes bytes(static_cast<std::size_t>(wanted));
    // A large file's start, read in parallel, comes first in the loop below
    // as one read whose zero byte is already sought; the loop goes on from
    // where it ended.
    Pieces ahead;
    // [from, the buffer's last byte) read in pieces, when that is large; the
    // descriptor is left where they end.
    const auto readAhead = [&](std::size_t from, bool units) {
        if (!regular_ || bytes.cap - 1 - from < kReadInParallelFrom) return false;
        ahead = ReadPieces(fd_, bytes.data.get(), from, bytes.cap - 1 - from, units);
        if (::lseek(fd_, static_cast<off_t>(from + ahead.size), SEEK_SET) < 0) ThrowOpenError(path_, errno);
        return ahead.size > 0;
    };
    readAhead(0, false);
    sauce_ = regular_ ? ReadSauce(fd_, size_) : std::nullopt;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStreamReadLimitMs);
    bool utf16 = false;       // reading on past zero bytes, up to a zero unit
    bool cut = false;         // the text ended at a zero byte before the file did
    std::size_t scanned = 0;  // bytes of a UTF-16 text searched for a zero unit
    // Auto reads on past zero bytes it may repair: a MacBinary file up to the
    // end of its data fork, zeros before line breaks up to the first zero
    // that stands anywhere else (the text then ends at the first zero).
    bool repairing = false;
    std::optional<std::uint64_t> macEnd;
    std::size_t firstZero = 0, checked = 0;
    for (;;) {
        if (bytes.size == bytes.cap) bytes.Grow();
        // A large UTF-16 text goes on past its zero bytes: the rest is read in
        // pieces too, its zero unit sought on the way.
        const bool aheadUnits = utf16 && ahead.size == 0 && bytes.size % 2 == 0 && readAhead(bytes.size, true);
        const bool fromAhead = ahead.size > 0;
        const std::size_t aheadZero = ahead.zero;
        const std::size_t slice = std::min(bytes.cap - bytes.size, kReadSlice);
        if (!fromAhead) Populate(bytes.data.get() + bytes.size, slice);
        const ssize_t n = fromAhead ? static_cast<ssize_t>(std::exchange(ahead.size, 0)) : ::read(fd_, bytes.data.get() + bytes.size, slice);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A special file with nothing to give now: wait for it, but only
                // within the overall limit.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0) break;
                pollfd p{fd_, POLLIN, 0};
                ::poll(&p, 1, static_cast<int>(left));
                continue;
            }
            ThrowOpenError(path_, errno);
        }
        if (n == 0) break;
        // The text ends at the first zero byte: nothing after it is needed, and a
        // device that never ends (/dev/zero) stops here. UTF-16 has zero bytes
        // in its characters and ends at the first zero unit instead.
        const char* chunk = bytes.data.get() + bytes.size;
        if (!utf16 && !repairing) {
            const void* zero = nullptr;
            if (!fromAhead)
                zero = std::memchr(chunk, 0, static_cast<std::size_t>(n));
            else if (aheadZero < static_cast<std::size_t>(n))
                zero = chunk + aheadZero;
            if (zero) {
                const std::size_t zeroAt = bytes.size + static_cast<std::size_t>(static_cast<const char*>(zero) - chunk);
                const std::string_view held(bytes.data.get(), bytes.size + static_cast<std::size_t>(n));
                if (!ReadsPastZero(held, encoding, rule)) {
                    if (encoding == EncodingChoice::Auto) {
                        macEnd = MacBinaryDataEnd(held);
                        repairing = macEnd || ZeroBeforeBreak(held, zeroAt, false);
                    }
                    if (!repairing) {
                        bytes.size = zeroAt;
                        cut = true;
                        break;
                    }
                    // Read on; this chunk is checked below as the rest is.
                    firstZero = zeroAt;
                    checked = zeroAt;
                } else {
                    utf16 = true;
                }
            }
        }
        if (repairing) {
            bytes.size += static_cast<std::size_t>(n);
            const std::string_view held(bytes.data.get(), bytes.size);
            if (macEnd) {
                if (bytes.size >= *macEnd) {
                    cut = !regular_ || size_ > *macEnd;
                    bytes.size = static_cast<std::size_t>(*macEnd);
                    break;
                }
            } else {
                bool loose = false;
                for (std::size_t z = held.find('\0', checked); z != std::string_view::npos && !loose; z = held.find('\0', z + 1))
                    loose = !ZeroBeforeBreak(held, z, false);
                if (loose) {
                    bytes.size = firstZero;
                    cut = true;
                    break;
                }
                checked = bytes.size - std::min<std::size_t>(bytes.size, 3);
            }
            if (bytes.size > limit) ThrowCapacity();
            if (!regular_ && Clock::now() >= deadline) break;
            continue;
        }
        const std::size_t chunkStart = bytes.size;
        bytes.size += static_cast<std::size_t>(n);
        if (utf16) {
            std::size_t zero;
            if (aheadUnits)
                zero = aheadZero < static_cast<std::size_t>(n) ? chunkStart + aheadZero : bytes.size;
            else
                zero = FindZeroUnit(bytes.data.get(), scanned, bytes.size);
            if (zero < bytes.size) {
                bytes.size = zero;
                break;
            }
            scanned = bytes.size & ~std::size_t{1};
        }
        if (bytes.size > limit) ThrowCapacity();
        if (!regular_ && Clock::now() >= deadline) break;
    }
    if (bytes.size > limit) ThrowCapacity();
    if (sauce_ && sauce_->textEnd < bytes.size) {
        // The record is no text under any encoding: what is held is all there is.
        bytes.size = static_cast<std::size_t>(sauce_->textEnd);
        cut = false;
    }
    return TextBuffer::Adopt(std::move(bytes.data), bytes.size, !utf16 && !repairing, capacity, encoding, rule, cut);
}

TextBuffer LoadTextFile(const std::string& path, std::uint64_t capacity, EncodingChoice encoding, AutoRule rule) {
    return TextFile::Open(path).Read(capacity, encoding, rule);
}

std::optional<FileBytes> ReadRegularFile(const std::string& path, std::size_t bound, std::uint64_t least,
                                         std::uint64_t most) {
    const auto fits = [&](const struct stat& st) {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        return S_ISREG(st.st_mode) && size >= least && size <= most;
    };
    // Looked at before it is opened: opening a FIFO would meet its writer.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !fits(before)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !fits(st)) return std::nullopt;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), bound));
    // Not zeroed first: the read fills every byte kept.
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(wanted, 1)), 0};
    while (bytes.size < wanted) {
        const ssize_t n = ::read(fd, bytes.data.get() + bytes.size, wanted - bytes.size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowOpenError(path, errno);
        if (n == 0) break;  // the file shrank meanwhile
        bytes.size += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace glintra
