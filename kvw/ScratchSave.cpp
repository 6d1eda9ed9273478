/*
 * Lets a callback write its output to a scratch file, then reads that file back in pieces of 64
 * KiB, either into the replacement of a target file or into a stream. The TScratchFile guard lives
 * for the whole call, so the scratch file is removed even when Write or the reading throws.
 */
#include "ScratchSave.h"

#include "Document.h"
#include "Errors.h"
#include "FileAccess.h"
#include "SaveInterruption.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {
namespace fs = std::filesystem;

class TScratchFile {
public:
    TScratchFile() {
        std::random_device seed;
        FPath = fs::temp_directory_path() /
                ("kvw-" + std::to_string(seed()) + "-" + std::to_string(seed()) + ".tmp");
        // Noted before anything creates it, so an interruption never leaves it behind.
        const std::u8string path = FPath.u8string();
        FNoted.Note(std::string(path.begin(), path.end()));
    }
    ~TScratchFile() {
        const TInterruptionHold hold;
        // The error_code form reports a failed removal without throwing: this may run while an
        // exception unwinds, where a second one would end the program.
        std::error_code ignored;
        fs::remove(FPath, ignored);
        FNoted.Forget();
    }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
    TNotedFile FNoted;
};
} // namespace

void SaveThroughScratch(const std::string& Path,
                        const std::function<void(const std::string& ScratchPath)>& Write) {
    const TScratchFile scratch;
    Write(scratch.Path().string());
    std::ifstream in(scratch.Path(), std::ios::binary);
    if (!in)
        throw EKvw("the output written to " + scratch.Path().string() + " cannot be read back");
    std::string piece(1 << 16, '\0');
    try {
        // The view handed over points into piece, so it holds only until the next call; past the
        // end of the file it is empty.
        ReplaceFileContents(Path, [&]() -> std::string_view {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            if (in.bad())
                throw EKvw("the output written to " + scratch.Path().string() +
                           " cannot be read back");
            return {piece.data(), static_cast<std::size_t>(in.gcount())};
        });
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

void CopyThroughScratch(std::ostream& Out,
                        const std::function<void(const std::string& ScratchPath)>& Write) {
    const TScratchFile scratch;
    Write(scratch.Path().string());
    std::ifstream in(scratch.Path(), std::ios::binary);
    if (!in)
        throw EKvw("the output written to " + scratch.Path().string() + " cannot be read back");
    std::string piece(1 << 16, '\0');
    // A last short piece makes read fail although bytes arrived, hence gcount: 100000 bytes come
    // as 65536, then 34464, and a third read of 0 ends the loop.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        Out.write(piece.data(), in.gcount());
    if (in.bad())
        throw EKvw("the output written to " + scratch.Path().string() + " cannot be read back");
}
