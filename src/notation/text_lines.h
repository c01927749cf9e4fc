// The lines of a stream, one at a time, for the notation readers: bytes
// without any translation but for the line end (LF or CR LF), a UTF-8
// byte-order mark at the very start and a 1A (Ctrl-Z) as the very last
// byte, which are dropped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace zifra {

// The longest line the readers look at. The longest line of a puzzle in any
// notation (625 numbers with their separators, and a solution after them)
// is a few kilobytes, so a longer line is a fault of its own; its bytes past
// this are skipped, never held.
inline constexpr std::size_t longest_line_bytes = 65536;

class text_lines {
public:
    // The stream is taken over: when it has a file descriptor, that is read
    // directly, past the stream's buffer, so nothing else may read it.
    explicit text_lines(std::FILE* in);

    // Moves to the next line; false at the end of the stream or at a read
    // error, which sets the stream's error indicator too.
    bool next();
    // Makes the next call of next() stay on the current line, for a reader
    // that met the first line of the next puzzle.
    void keep() { keep_ = true; }

    // The current line without its line end; when too long, its first
    // longest_line_bytes bytes, where the cells of a row with a long remark
    // after them stand.
    std::string_view text() const { return {line_, length_}; }
    bool too_long() const { return too_long_; }
    long number() const { return number_; }  // from 1
    bool read_failed() const { return failed_; }
    // Whether next() would wait for input: the next line is not in the
    // buffer and the stream (a terminal, a pipe) has nothing to read now.
    bool next_would_wait() const;

private:
    std::size_t fill();
    void skip_long_line();
    void grow();

    std::FILE* in_;
    int descriptor_;     // -1: read through the stream
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<char[]> long_line_start_;  // made for the first line too long
    std::size_t capacity_;
    std::size_t begin_ = 0, end_ = 0;  // the bytes of buffer_ not yet handed out
    const char* line_ = nullptr;
    std::size_t length_ = 0;
    long number_ = 0;
    bool too_long_ = false;
    bool keep_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace zifra
