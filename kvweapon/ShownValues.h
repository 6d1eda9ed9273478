#pragma once

#include <QStringList>

// The stored values behind what a page shows, and the texts its boxes showed them as.
// A commit keeps the stored bytes of every box whose text is still the one shown.
template <class TPage> struct TShownValues {
    TPage Stored{};
    QStringList Texts;

    bool Unchanged(int Box, const QString& Text) const {
        return Box < Texts.size() && Texts[Box] == Text;
    }
};
