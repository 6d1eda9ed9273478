#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A block of cells as a spreadsheet copies it: rows end with a line break (a last one is
// optional), cells are separated by tabs.
std::vector<QStringList> ParsePasteBlock(const QString& Text);
