#pragma once

#include <QStringList>

class TVoVodariZoForm;

// What the editor sets up in its application before the window exists: its name and
// version, and one thread, started at once, for the drawing work Qt would otherwise share
// among a thread per processor.
void SetUpEditorApplication();

// Shows the main window and loads the file named on the command line, if any, as the
// Load button would; Arguments are the program's, its own name first, the file after an
// optional "--".
void StartEditor(TVoVodariZoForm& Form, const QStringList& Arguments);
