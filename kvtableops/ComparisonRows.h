#pragma once

#include "Comparison.h"

#include <string>

// Whether the rows a comparison gives the table are those another gives: the same entries
// only the other file has, in the same order. Rows start over when they are not.
bool SameRows(const TComparison& Before, const TComparison& After);

// What differs in Change that no cell of the row shows, in words: the marker, fields after
// the layout's last one, or only the blanks between fields. "" when every difference is in
// a cell.
std::string UnmarkedDifferences(const TComparison::TChanged& Change);
