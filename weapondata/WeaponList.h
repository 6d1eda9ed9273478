#pragma once

#include "LineList.h"

// Whether the lines hold a weapon list at all: without the end marker a file lists no
// entry, and is most likely no weapon file (a program, an empty file, another text).
bool HasWeaponList(const LineList& Lines);

// What a window says when it opens a file without one.
inline constexpr char kNoWeaponListText[] =
    "This file has no weapon list: no line \"ENDWEAPONDATA\" ends one, so no entry is shown. "
    "It may not be a weapon file.";
