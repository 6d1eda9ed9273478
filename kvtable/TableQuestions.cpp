#include "TableQuestions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString kFileFilter = QStringLiteral("Weapon files (*.dat);;All files (*)");
}

TTableAnswer TQtTableQuestions::AskSaveChanges(QWidget* Parent) {
    QMessageBox box(QMessageBox::Warning, Parent ? Parent->windowTitle() : QString(),
                    QStringLiteral("The weapon file has unsaved changes."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box.setInformativeText(QStringLiteral("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TTableAnswer::Save;
    case QMessageBox::Discard:
        return TTableAnswer::Discard;
    default:
        return TTableAnswer::Cancel;
    }
}

TDiskAnswer TQtTableQuestions::AskDiskChanged(QWidget* Parent) {
    QMessageBox box(QMessageBox::Warning, Parent ? Parent->windowTitle() : QString(),
                    QString::fromLatin1(kTableDiskChangedText), QMessageBox::NoButton, Parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // The safe answer is the default: nothing is written and nothing dropped.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return TDiskAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return TDiskAnswer::Reload;
    return TDiskAnswer::Cancel;
}

QString TQtTableQuestions::AskOpenPath(QWidget* Parent, const QString& Title) {
    return QFileDialog::getOpenFileName(Parent, Title, QString(), kFileFilter);
}

QString TQtTableQuestions::AskSavePath(QWidget* Parent) {
    return QFileDialog::getSaveFileName(Parent, QStringLiteral("Save As"), QString(), kFileFilter);
}

void TQtTableQuestions::TellError(QWidget* Parent, const QString& Message) {
    QMessageBox::critical(Parent, Parent ? Parent->windowTitle() : QString(), Message);
}
