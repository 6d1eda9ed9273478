/*
 * Forwards undo and redo to the document, except the redo that push itself calls.
 */
#include "DocumentStep.h"

#include "WeaponDocument.h"

void TDocumentStep::undo() {
    FDocument.StepBack();
}

void TDocumentStep::redo() {
    if (FPushed)
        FDocument.StepForward();
    FPushed = true;
}
