// Lines are copied byte by byte with getc_unlocked into one buffer of fixed
// size: a refill of the stream's buffer takes what a read returns, so a
// line typed at a terminal is handed over as soon as it ends. fread was
// rejected for that reason (it waits for its whole count), getline because
// it grows without bound on a line of a gigabyte.
#include "text_lines.h"

namespace zifra {

namespace {

int fetch_byte(std::FILE* in) { return getc_unlocked(in); }

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

// One byte more than the longest line, for the CR of its CR LF.
constexpr std::size_t BUFFER_BYTES = longest_line_bytes + 1;

text_lines::text_lines(std::FILE* in) : in_(in), buffer_(BUFFER_BYTES, '\0') {}

bool text_lines::next() {
    if (keep_) {
        keep_ = false;
        return true;
    }
    if (ended_) return false;
    int c = fetch_byte(in_);
    if (c == EOF) {
        ended_ = true;
        return false;
    }
    length_ = 0;
    too_long_ = false;
    char* out = buffer_.data();
    while (c != '\n' && c != EOF) {
        if (length_ < BUFFER_BYTES)
            out[length_++] = static_cast<char>(c);
        else
            too_long_ = true;
        c = fetch_byte(in_);
    }
    if (c == EOF) ended_ = true;
    ++number_;
    if (length_ > 0 && out[length_ - 1] == '\r' && !too_long_) --length_;
    if (length_ > longest_line_bytes) {
        too_long_ = true;
        length_ = longest_line_bytes;
    }
    if (number_ == 1 && text().starts_with(BYTE_ORDER_MARK)) {
        buffer_.erase(0, BYTE_ORDER_MARK.size());
        buffer_.resize(BUFFER_BYTES, '\0');
        length_ -= BYTE_ORDER_MARK.size();
    }
    return true;
}

}  // namespace zifra
