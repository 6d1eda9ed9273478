#pragma once

class QString;
class QWidget;

enum class TUnsavedAnswer { Save, Discard, Cancel };
enum class TDiskChangeAnswer { Overwrite, Reload, Cancel };

// The message boxes both windows ask before they would drop or overwrite work.
// Save, Discard and Cancel, Save the default.
TUnsavedAnswer AskSaveChangesBox(QWidget* Parent, const QString& Title);
// Text, then Overwrite, Reload and Cancel, Cancel the default.
TDiskChangeAnswer AskDiskChangedBox(QWidget* Parent, const QString& Title, const QString& Text);
