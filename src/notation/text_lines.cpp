// Lines are found with memchr in a buffer of a few longest lines, filled by
// read(2) on the stream's descriptor: a read returns what is there, so a
// line typed at a terminal is handed over as soon as it ends, and a line
// that lies whole in the buffer is handed over without a copy. fread was
// rejected because it waits for its whole count, getline because it grows
// without bound on a line of a gigabyte, getc because a call per byte costs
// more than the rest of reading a puzzle. A stream without a descriptor (a
// memory stream) is read with fread, which does not wait there.
#include "text_lines.h"

#ifdef _WIN32
#include <sys/stat.h>
#else
#include <poll.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

namespace zifra {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char CTRL_Z = '\x1A';

// Room for a longest line with its CR LF left over from one fill, and as
// much again for the next. The buffer starts smaller and grows to that only
// for long lines: most sources are small, and many are made (one a file).
constexpr std::size_t LARGEST_BUFFER_BYTES = 2 * (longest_line_bytes + 2);
constexpr std::size_t FIRST_BUFFER_BYTES = 16384;

}  // namespace

text_lines::text_lines(std::FILE* in)
    : in_(in), descriptor_(fileno(in)), buffer_(new char[FIRST_BUFFER_BYTES]), capacity_(FIRST_BUFFER_BYTES) {}

// Reads what the stream has into the free end of the buffer; 0 at its end.
std::size_t text_lines::fill() {
    char* to = buffer_.get() + end_;
    std::size_t room = capacity_ - end_;
    if (descriptor_ < 0) {
        std::size_t got = std::fread(to, 1, room, in_);
        if (got == 0 && std::ferror(in_)) failed_ = true;
        return got;
    }
#ifdef _WIN32
    // Windows's read counts in unsigned int; the buffer is far smaller.
    auto got = ::read(descriptor_, to, static_cast<unsigned>(room));
#else
    ssize_t got = ::read(descriptor_, to, room);
#endif
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal caught while the read waits (at a terminal, on a pipe) ends
    // the stream: the tool catches only the signals that ask it to stop,
    // and reading on would wait for input that may never come.
    if (errno == EINTR) return 0;
    // The stream reads once itself, meeting the same error, so that its
    // error indicator tells it as for a stream read through.
    failed_ = true;
    std::fgetc(in_);
    return 0;
}

bool text_lines::next_would_wait() const {
    if (keep_ || ended_ || descriptor_ < 0) return false;
    if (std::memchr(buffer_.get() + begin_, '\n', end_ - begin_) != nullptr) return false;
#ifdef _WIN32
    // Windows polls no pipe or console: any input but a file may wait.
    struct _stat status;
    return _fstat(descriptor_, &status) != 0 || (status.st_mode & _S_IFREG) == 0;
#else
    pollfd input{descriptor_, POLLIN, 0};
    return ::poll(&input, 1, 0) != 1;
#endif
}

// The line begun at begin_ has no line feed within the longest line: the
// rest of it goes unread into the buffer's same bytes.
void text_lines::skip_long_line() {
    too_long_ = true;
    for (;;) {
        if (const void* feed = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_)) {
            begin_ = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer_.get()) + 1;
            return;
        }
        begin_ = end_ = 0;
        std::size_t got = fill();
        if (got == 0) {
            ended_ = true;
            return;
        }
        end_ = got;
    }
}

void text_lines::grow() {
    std::size_t larger = std::min(2 * capacity_, LARGEST_BUFFER_BYTES);
    std::unique_ptr<char[]> moved(new char[larger]);
    std::memcpy(moved.get(), buffer_.get(), end_);
    buffer_ = std::move(moved);
    capacity_ = larger;
}

bool text_lines::next() {
    if (keep_) {
        keep_ = false;
        return true;
    }
    too_long_ = false;
    for (;;) {
        const char* start = buffer_.get() + begin_;
        if (const void* feed = std::memchr(start, '\n', end_ - begin_)) {
            line_ = start;
            length_ = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            begin_ += length_ + 1;
            break;
        }
        if (ended_) {
            // A 1A as the very last byte is the end mark of old DOS texts;
            // anywhere else it is a byte like any other.
            if (end_ - begin_ == 1 && *start == CTRL_Z) begin_ = end_;
            if (begin_ == end_) return false;
            line_ = start;
            length_ = end_ - begin_;
            begin_ = end_;
            break;
        }
        if (end_ - begin_ > longest_line_bytes + 1) {
            if (!long_line_start_) long_line_start_.reset(new char[longest_line_bytes]);
            std::memcpy(long_line_start_.get(), start, longest_line_bytes);
            line_ = long_line_start_.get();
            length_ = longest_line_bytes;
            skip_long_line();
            break;
        }
        std::memmove(buffer_.get(), start, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ > capacity_ / 2 && capacity_ < LARGEST_BUFFER_BYTES) grow();
        std::size_t got = fill();
        if (got == 0)
            ended_ = true;
        else
            end_ += got;
    }
    ++number_;
    if (too_long_) return true;
    if (length_ > 0 && line_[length_ - 1] == '\r') --length_;
    if (number_ == 1 && text().starts_with(BYTE_ORDER_MARK)) {
        line_ += BYTE_ORDER_MARK.size();
        length_ -= BYTE_ORDER_MARK.size();
    }
    if (length_ > longest_line_bytes) {
        too_long_ = true;
        length_ = longest_line_bytes;
    }
    return true;
}

}  // namespace zifra
