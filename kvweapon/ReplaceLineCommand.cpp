#include "ReplaceLineCommand.h"

#include <utility>

TReplaceLineCommand::TReplaceLineCommand(LineList& Lines, int Line, std::string NewLine,
                                         TChanged Changed)
    : FLines(Lines), FLine(Line), FOldLine(Lines.Get(Line)), FNewLine(std::move(NewLine)),
      FChanged(std::move(Changed)) {}

void TReplaceLineCommand::undo() {
    FLines.Put(FLine, FOldLine);
    FChanged(FLine);
}

void TReplaceLineCommand::redo() {
    FLines.Put(FLine, FNewLine);
    if (FPushed)
        FChanged(FLine);
    FPushed = true;
}
