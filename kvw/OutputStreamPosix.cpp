#include "OutputStream.h"

#include "Document.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The descriptor a name stands for, as the shell and the system spell them; -1 for a name
// that is none.
int NamedDescriptor(std::string_view Path) {
    if (Path == "-" || Path == "/dev/stdout")
        return 1;
    if (Path == "/dev/stderr")
        return 2;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!Path.starts_with(folder))
            continue;
        const std::string_view number = Path.substr(folder.size());
        int descriptor = -1;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), descriptor);
        if (error == std::errc() && end == number.data() + number.size() && !number.empty())
            return descriptor;
    }
    return -1;
}

[[noreturn]] void Fail(const std::string& Path, int Error) {
    throw EKvw("cannot write to " + QuotedPath(Path) + ": " + std::strerror(Error));
}

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}
} // namespace

std::optional<TStreamTarget> OutputStreamOf(const std::string& Path) {
    // The descriptor itself, not the file opened anew through its name: a file the shell
    // opened to append to is appended to, one it writes is written on where it stands, and
    // a pipe is one.
    if (const int descriptor = NamedDescriptor(Path); descriptor >= 0) {
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0)
            Fail(Path, errno);
        if ((flags & O_ACCMODE) == O_RDONLY)
            Fail(Path, EBADF);
        return TStreamTarget{descriptor, false};
    }
    struct stat info {};
    if (stat(Path.c_str(), &info) != 0)
        return std::nullopt; // a new file, or one the save names the reason for
    if (S_ISREG(info.st_mode)) {
        // Replacing the file a descriptor writes into would leave its writer on a file
        // nobody sees: the result goes through the descriptor, where it stands.
        for (const int descriptor : {1, 2}) {
            struct stat open {};
            if (fstat(descriptor, &open) == 0 && SameFile(open, info))
                return TStreamTarget{descriptor, false};
        }
        return std::nullopt;
    }
    if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISSOCK(info.st_mode))
        return std::nullopt; // a folder or a disk, which the save refuses
    // Opened as it is: no truncation, nothing created.
    const int descriptor = open(Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        Fail(Path, errno);
    return TStreamTarget{descriptor, true};
}

bool WritesInto(int Descriptor, const std::string& Path) {
    struct stat open {};
    struct stat named {};
    return fstat(Descriptor, &open) == 0 && S_ISREG(open.st_mode) &&
           stat(Path.c_str(), &named) == 0 && SameFile(open, named);
}

void CloseStream(int Descriptor) {
    close(Descriptor);
}

bool ShowsUtf8(int Descriptor) {
    if (!isatty(Descriptor))
        return false;
    // The user's locale, asked without making it the program's: number formats and the
    // like stay as the program expects them.
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
    freelocale(locale);
    return utf8;
}

bool WriteConsoleText(int, std::string_view) {
    return false;
}
