#pragma once

#include <QUndoCommand>

class TWeaponDocument;

// One step of the session's history as the undo stack shows it: undo and redo take the
// session's history back or forth by one step, through the document, which tells the views.
class TDocumentStep : public QUndoCommand {
public:
    // Pushed right after the session made the step: the first redo has nothing to do.
    explicit TDocumentStep(TWeaponDocument& Document) : FDocument(Document) {}

    void undo() override;
    void redo() override;

private:
    TWeaponDocument& FDocument;
    bool FPushed = false;
};
