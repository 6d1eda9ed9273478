#pragma once

#include "EditSession.h"

#include <QUndoCommand>

#include <functional>

// The window's face of one step of the session's history (the step, one replaced line, is
// the session's): undo and redo take the session's history back or forth by it. Lines are
// only ever replaced, never inserted or removed, so the step's line stays valid for as long
// as the document does.
class TReplaceLineCommand : public QUndoCommand {
public:
    // Told the line's index after each undo and redo that follows the push, which the
    // commit that made the step shows itself.
    using TChanged = std::function<void(int Line)>;

    // Pushed right after the session made the step: the first redo has nothing to do.
    TReplaceLineCommand(TEditSession& Session, TChanged Changed);

    void undo() override;
    void redo() override;

private:
    TEditSession& FSession;
    TChanged FChanged;
    bool FPushed = false;
};
