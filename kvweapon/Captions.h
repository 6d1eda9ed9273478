#pragma once

class QCheckBox;
class QLabel;
class QString;

// Captions stay readable in the window's fixed geometry: one wider than the room it has is
// shortened with an ellipsis and shown whole as its tooltip, never drawn over a neighbour.
// A label's room reaches to the next control on its line, or to its parent's edge.
void SetCaption(QLabel* Label, const QString& Caption);
void SetCaption(QCheckBox* Box, const QString& Caption);
