/*
 * Gives fixed wording for four file failures, matching the English messages of common POSIX
 * systems.
 */
#include "SystemTexts.h"

namespace kvtest {
std::string NoSuchFileText() {
    return "No such file or directory";
}
std::string NoSuchFolderText() {
    return "No such file or directory";
}
std::string NotAFolderText() {
    return "Not a directory";
}
std::string ReadFolderText() {
    return "Is a directory";
}
} // namespace kvtest
