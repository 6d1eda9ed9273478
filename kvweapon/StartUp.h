#pragma once

#include <QStringList>

class TVoVodariZoForm;

// Shows the main window and loads the file named on the command line, if any, as the
// Load button would; Arguments are the program's, its own name first, the file after an
// optional "--".
void StartEditor(TVoVodariZoForm& Form, const QStringList& Arguments);
