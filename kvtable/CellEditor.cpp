/*
 * Keeps track of the one cell editor last opened, so that commands can read, compare or close it
 * while its text is uncommitted. createEditor records the widget and its cell, destroyEditor
 * forgets them, and the queries in between rest on that pair. The event filter decides which keys
 * and focus changes reach the usual delegate handling.
 */
#include "CellEditor.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

TCellEditor::TCellEditor(QList<QKeySequence> WindowKeys, QObject* Parent)
    : QStyledItemDelegate(Parent), FWindowKeys(std::move(WindowKeys)) {}

QWidget* TCellEditor::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    FEditor = editor;
    // A persistent index follows its cell when the model inserts, removes or moves rows while the
    // editor is open.
    FCell = Index;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        connect(edit, &QLineEdit::textChanged, this, &TCellEditor::Edited);
    return editor;
}

void TCellEditor::destroyEditor(QWidget* Editor, const QModelIndex& Index) const {
    // An editor that is no longer the recorded one may be destroyed late; it must not clear the
    // record of its successor. The record is cleared before Edited is emitted, so that slots
    // already find no open cell.
    const bool open = Editor == FEditor;
    if (open) {
        FEditor.clear();
        FCell = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(Editor, Index);
    if (open)
        emit const_cast<TCellEditor*>(this)->Edited();
}

QModelIndex TCellEditor::Cell() const {
    return FEditor ? QModelIndex(FCell) : QModelIndex();
}

QString TCellEditor::Text() const {
    const auto* edit = qobject_cast<const QLineEdit*>(FEditor.data());
    return edit ? edit->text() : QString();
}

bool TCellEditor::HoldsChange() const {
    // Compares texts, not keystrokes: "12" typed to "120" and back to "12" is no change.
    return Cell().isValid() && Text() != FCell.data(Qt::EditRole).toString();
}

void TCellEditor::Close() {
    // No commitData is emitted first, so the typed text never reaches the model.
    if (FEditor)
        emit closeEditor(FEditor, QAbstractItemDelegate::NoHint);
}

bool TCellEditor::eventFilter(QObject* Object, QEvent* Event) {
    auto* editor = qobject_cast<QWidget*>(Object);
    if (editor && editor == FEditor) {
        // The window's commands take the text first; the line edit would keep the keys.
        if (Event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (FWindowKeys.contains(QKeySequence(key->keyCombination()))) {
                // An accepted ShortcutOverride would send the key to the line edit. Ignored, and
                // kept from the line edit by returning true, it goes on to the window's shortcut.
                key->ignore();
                return true;
            }
        }
        // Another window in front: the text waits for the user, or for a command.
        if (Event->type() == QEvent::FocusOut && !editor->isActiveWindow())
            return false;
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}
