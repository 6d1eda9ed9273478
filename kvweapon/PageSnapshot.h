#pragma once

#include <QList>
#include <QStringList>

#include <string>

// The texts and check states of a page's controls at one moment.
struct TPageSnapshot {
    QStringList Texts;
    QList<bool> Checks;
    bool operator==(const TPageSnapshot&) const = default;
};

// The entry a page shows: the name it was shown by and what the show put there.
struct TShownEntry {
    bool Valid = false;
    std::string Name;
    TPageSnapshot Values;
};
