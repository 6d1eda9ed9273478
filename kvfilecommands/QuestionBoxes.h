#pragma once

#include "DiskAnswers.h"
#include "EntryDiff.h"

#include <optional>
#include <string>
#include <vector>

class QString;
class QWidget;

// The words both windows use for a file another program changed, in the status bar and in
// the question a save asks then, and what the question says Reload does with unsaved changes.
inline constexpr char kDiskChangedText[] = "The file has changed on disk since it was loaded.";
inline constexpr char kReloadKeepsChangesText[] =
    "Overwrite writes your version over it. Reload merges the file on disk with your unsaved "
    "changes, keeping both (a field changed in both is yours to choose); Undo takes the "
    "reload back. Cancel writes nothing.";

enum class TUnsavedAnswer { Save, Discard, Cancel };

// The message boxes both windows ask and tell with, titled Title.
// Save, Discard and Cancel, Save the default.
TUnsavedAnswer AskSaveChangesBox(QWidget* Parent, const QString& Title);
// Overwrite, Reload and Cancel, Cancel the default; the box says what Reload does to unsaved
// changes.
TDiskChangeAnswer AskDiskChangedBox(QWidget* Parent, const QString& Title);
// A reload's conflicts in the conflicts dialog: the values chosen, nullopt when cancelled.
std::optional<std::vector<std::string>>
SettleReloadConflictsBox(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts);
// Something the user should know that stops nothing.
void TellWarningBox(QWidget* Parent, const QString& Title, const QString& Text);
