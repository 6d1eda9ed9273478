#pragma once

class QTableView;

// The table's views as a screen reader sees them: Qt's own table interface, except that each
// cell says whether it can be edited (a cell the entry's layout lacks, or an entry only the
// other file has, is read-only; a greyed cell is also unavailable), which Qt's cells never
// say. Call before the view's accessible interface is first asked for.
void MarkEntryTableForAccessibility(QTableView& View);
