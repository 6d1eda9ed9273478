#pragma once

#include <functional>
#include <string>
#include <string_view>

// Whole-file reads and writes with the document's error messages.

// Hands the file's bytes to Consume in order, a piece at a time.
// Throws EFOpenError naming the full path and the system's reason.
void ReadFileInPieces(const std::string& Path,
                      const std::function<void(std::string_view Piece)>& Consume);

// Writes the pieces NextPiece returns, until it returns an empty one, to a new file
// beside the target and moves it over the target only once every byte is on disk, so a
// failure never leaves a damaged file behind.
// Throws EFCreateError naming the full path and the system's reason.
void ReplaceFileContents(const std::string& Path,
                         const std::function<std::string_view()>& NextPiece);
