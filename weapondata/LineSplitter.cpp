#include "LineSplitter.h"

#include <algorithm>
#include <cstring>

namespace {
// The first Wanted in [From, To), or To.
const char* FindChar(const char* From, const char* To, char Wanted) {
    if (From == To)
        return To;
    const void* found = std::memchr(From, Wanted, static_cast<std::size_t>(To - From));
    return found ? static_cast<const char*>(found) : To;
}
} // namespace

void TLineSplitter::Feed(std::string_view Piece) {
    if (Piece.empty())
        return;
    const char* start = Piece.data();
    const char* const end = start + Piece.size();
    if (FAfterCr && start != end && *start == '\n')
        ++start;
    FAfterCr = false;
    // The next CR and the next LF are each searched for again only once passed, so the
    // text is scanned once whichever break it uses.
    const char* nextCr = FindChar(start, end, '\r');
    const char* nextLf = FindChar(start, end, '\n');
    while (start != end) {
        if (nextCr < start)
            nextCr = FindChar(start, end, '\r');
        if (nextLf < start)
            nextLf = FindChar(start, end, '\n');
        const char* const lineEnd = std::min(nextCr, nextLf);
        if (lineEnd == end) {
            FPartial.append(start, lineEnd);
            return;
        }
        if (FPartial.empty()) {
            FSink(std::string_view(start, static_cast<std::size_t>(lineEnd - start)));
        } else {
            FPartial.append(start, lineEnd);
            FSink(FPartial);
            FPartial.clear();
        }
        start = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (start == end)
                FAfterCr = true;
            else if (*start == '\n')
                ++start;
        }
    }
}

void TLineSplitter::Finish() {
    if (!FPartial.empty())
        FSink(FPartial);
    FPartial.clear();
    FAfterCr = false;
}
