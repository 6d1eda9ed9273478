#pragma once

#include "LineList.h"

#include <ostream>

// The file as text for git's textconv, so that git diff shows every change a commit makes
// to it, an inserted line as one added line. Each line of the file gives one line, ended by
// LF. An entry shows each field as meaning=value ("marker", the layout's names, numbers for
// fields beyond it), separated by the line's own blanks; every other line (comments, blank
// lines, all from the end marker on) shows as it is. Bytes show as their Windows-1252
// characters in UTF-8; control characters and C1 controls as \xHH and "\" as "\\", so that
// no two lines look alike and none can steer a terminal.
void WriteGitView(const LineList& Lines, std::ostream& Out);
