// A merge of three weapon files as a command would make it, for the benchmarks beside GNU
// diff3 -m: MergeFiles BASE MINE THEIRS OUT reads the three, merges them with the core's
// merge and writes the lines (each conflict as MINE has it) to OUT with CR LF. Exit 0 when
// clean, 1 with conflicts, 2 on errors.
#include "EntryMerge.h"
#include "TextLines.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: MergeFiles BASE MINE THEIRS OUT\n");
        return 2;
    }
    try {
        TTextLines base, mine, theirs;
        base.LoadFromFile(argv[1]);
        mine.LoadFromFile(argv[2]);
        theirs.LoadFromFile(argv[3]);
        const TMergeResult merged = MergeTextLines(base, mine, theirs);
        std::FILE* out = std::fopen(argv[4], "wb");
        if (!out)
            return 2;
        // Written in pieces of about a megabyte, never as one copy of it all.
        std::string piece;
        const auto flush = [&] {
            std::fwrite(piece.data(), 1, piece.size(), out);
            piece.clear();
        };
        merged.VisitLines(TMergeSide::Mine, [&](std::string_view Line) {
            piece += Line;
            piece += "\r\n";
            if (piece.size() >= (1 << 20))
                flush();
        });
        flush();
        if (std::fclose(out) != 0)
            return 2;
        return merged.Clean() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
