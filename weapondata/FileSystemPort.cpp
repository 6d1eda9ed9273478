#include "FileSystemPort.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

bool SyncFile(std::FILE* File) {
#ifdef _WIN32
    return _commit(_fileno(File)) == 0;
#else
    return fsync(fileno(File)) == 0;
#endif
}

void CopyOwner([[maybe_unused]] const std::filesystem::path& From, [[maybe_unused]] std::FILE* To) {
#ifndef _WIN32
    struct stat info {};
    if (stat(From.c_str(), &info) != 0)
        return;
    // Only a privileged process may give a file away; otherwise it stays ours.
    [[maybe_unused]] const int ignored = fchown(fileno(To), info.st_uid, info.st_gid);
#endif
}
