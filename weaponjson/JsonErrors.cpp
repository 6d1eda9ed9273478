/*
 * Cuts the library's bracketed prefix off an exception's message; a message without one is
 * returned whole.
 */
#include "JsonErrors.h"

#include <string_view>

std::string JsonErrorText(const std::exception& Error) {
    std::string_view text = Error.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 1: ..."
    if (text.starts_with("[json.exception.")) {
        const std::size_t end = text.find("] ");
        // A prefix that never closes stays in the text.
        if (end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    return std::string(text);
}
