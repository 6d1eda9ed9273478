/*
 * Answers the TQuestions interface with real message boxes, adding the application title and the
 * fixed disk-change text.
 */
#include "Questions.h"

#include "kvweapon.h"

#include <QMessageBox>
#include <QString>

TUnsavedAnswer TQtQuestions::AskSaveChanges(QWidget* Parent) {
    return AskSaveChangesBox(Parent, QString::fromLatin1(kApplicationTitle));
}

TDiskChangeAnswer TQtQuestions::AskDiskChanged(QWidget* Parent) {
    return AskDiskChangedBox(Parent, QString::fromLatin1(kApplicationTitle),
                             QString::fromLatin1(kDiskChangedText));
}

void TQtQuestions::TellWarning(QWidget* Parent, const QString& Text) {
    // Blocks until the user dismisses the box; no answer is passed back.
    QMessageBox::warning(Parent, QString::fromLatin1(kApplicationTitle), Text);
}
