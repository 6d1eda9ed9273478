/*
 * Tells whether two comparisons give the table the same extra rows, and words the differences that
 * have no column.
 */
#include "ComparisonRows.h"

#include "Text1252.h"

bool SameRows(const TComparison& Before, const TComparison& After) {
    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
        const auto& before = Before.OnlyThere(list);
        const auto& after = After.OnlyThere(list);
        if (before.size() != after.size())
            return false;
        // Only the other file's line numbers are compared; a changed InsertAt or MovedFrom still
        // counts as the same rows.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].TheirLine != after[i].TheirLine)
                return false;
    }
    return true;
}

namespace {
std::string Quoted(const std::string& Bytes) {
    if (Bytes.empty())
        return "none";
    std::string text(1, '"');
    text += Utf8From1252(Bytes);
    text += '"';
    return text;
}
} // namespace

std::string UnmarkedDifferences(const TComparison::TChanged& Change) {
    if (Change.Fields.empty())
        return "only the blanks between fields differ";
    std::string words;
    for (const TFieldChange& field : Change.Fields) {
        // A field with a Meaning is left to its cell.
        if (field.Field.Meaning)
            continue;
        if (!words.empty())
            words += "; ";
        // Field 40 going from 2 to empty reads: field 40 is "2" here, none there.
        words += field.Field.Number == 1 ? std::string("the marker")
                                         : "field " + std::to_string(field.Field.Number);
        words += " is " + Quoted(field.Old) + " here, " + Quoted(field.New) + " there";
    }
    return words;
}
