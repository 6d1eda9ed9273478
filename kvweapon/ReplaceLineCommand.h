#pragma once

#include "LineList.h"

#include <QUndoCommand>

#include <functional>
#include <string>

// One commit's change to one line of the document: undo puts the line's old bytes back,
// redo the new ones. Lines are only ever replaced, never inserted or removed, so the
// line's index stays valid for as long as the document does.
class TReplaceLineCommand : public QUndoCommand {
public:
    // Told the line's index after each undo and redo that follows the first redo, which
    // the commit that pushes the command shows itself.
    using TChanged = std::function<void(int Line)>;

    TReplaceLineCommand(LineList& Lines, int Line, std::string NewLine, TChanged Changed);

    void undo() override;
    void redo() override;

private:
    LineList& FLines;
    int FLine;
    std::string FOldLine;
    std::string FNewLine;
    TChanged FChanged;
    bool FPushed = false;
};
