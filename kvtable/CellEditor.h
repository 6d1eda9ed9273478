#pragma once

#include <QKeySequence>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

// How a table's cells are edited: a value typed into a cell waits in its editor until Enter,
// Tab or a click elsewhere in the window commits it, or until a command takes it first
// (Typed, Close). Another window taking the focus (a message, a dialog, another program)
// leaves it waiting with its text, and the keys the window keeps (undo, redo) reach the
// window, whose commands take the text first.
class TCellEditor : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCellEditor(QList<QKeySequence> WindowKeys, QObject* Parent);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override;

    // The cell whose editor is open (of the view's model); invalid when none is.
    QModelIndex Cell() const;
    // What its editor holds.
    QString Text() const;
    // Whether it holds other than the cell.
    bool HoldsChange() const;
    // Closes the editor, its text not committed.
    void Close();

signals:
    // The user typed in the open editor, or it opened or closed.
    void Edited();

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    QList<QKeySequence> FWindowKeys;
    mutable QPointer<QWidget> FEditor;
    mutable QPersistentModelIndex FCell;
};
