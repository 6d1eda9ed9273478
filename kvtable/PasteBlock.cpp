/*
 * Splits text into rows and cells, dropping a carriage return before each line break; empty text
 * gives no rows, and a blank line between others gives a row of one empty cell.
 */
#include "PasteBlock.h"

std::vector<QStringList> ParsePasteBlock(const QString& Text) {
    std::vector<QStringList> rows;
    QStringList lines = Text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}
