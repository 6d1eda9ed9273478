#pragma once

class QWidget;

// What assistive technology reads of the editor's window: a frame named by its caption and
// the file it holds (its windowFilePath), and its lists named by their captions, as the edits
// are, their values read as values.
void MakeFormAccessible(QWidget& Form);
