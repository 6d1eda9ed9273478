#pragma once

#include "DiskAnswers.h"

class QString;
class QWidget;

// What the disk-change question says Reload does with unsaved changes.
inline constexpr char kReloadKeepsChangesText[] =
    "Reload shows the file as it is on disk now; Undo brings your unsaved changes back.";

enum class TUnsavedAnswer { Save, Discard, Cancel };

// The message boxes both windows ask before they would drop or overwrite work.
// Save, Discard and Cancel, Save the default.
TUnsavedAnswer AskSaveChangesBox(QWidget* Parent, const QString& Title);
// Text, then Overwrite, Reload and Cancel, Cancel the default; the box says what Reload
// does to unsaved changes.
TDiskChangeAnswer AskDiskChangedBox(QWidget* Parent, const QString& Title, const QString& Text);
