/*
 * Gives tests paths to their data files, line lists built straight from text, and the outcome of a
 * save as one string to compare.
 */
#pragma once

#include "../TestFolder.h"

#include "Errors.h"
#include "LineList.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kvtest {
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

inline fs::path DataFile(const std::string& name) {
    return fs::path(KV_TEST_DATA_DIR) / "weapondata" / name;
}

inline LineList Make(std::string_view text) {
    LineList list;
    list.SetText(text);
    return list;
}

// The message of the EFCreateError a save throws, or what happened instead.
inline std::string SaveError(const LineList& List, const fs::path& Path) {
    // Handlers are tried in order, so the specific one stands first: std::exception ahead of it
    // would take any error derived from that class.
    try {
        List.SaveToFile(Utf8(Path));
    } catch (const EFCreateError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    } catch (...) {
        return "other error";
    }
    return "saved";
}
} // namespace kvtest
