/*
 * Moves the session's history one step per undo or redo and hands the returned line to the
 * callback, letting the push's own redo pass.
 */
#include "ReplaceLineCommand.h"

#include <utility>

TReplaceLineCommand::TReplaceLineCommand(TEditSession& Session, TChanged Changed)
    : FSession(Session), FChanged(std::move(Changed)) {}

void TReplaceLineCommand::undo() {
    FChanged(FSession.Undo());
}

void TReplaceLineCommand::redo() {
    if (FPushed)
        FChanged(FSession.Redo());
    FPushed = true;
}
