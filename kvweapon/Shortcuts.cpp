#include "kvweapon.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

namespace {
// The platform's keys for Standard, and Usual wherever the platform lacks it.
QList<QKeySequence> Keys(QKeySequence::StandardKey Standard,
                         std::initializer_list<QKeySequence> Usual) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(Standard);
    for (const QKeySequence& key : Usual)
        if (!keys.contains(key))
            keys << key;
    return keys;
}
} // namespace

void TVoVodariZoForm::CreateShortcuts() {
    const auto add = [this](const QList<QKeySequence>& Keys, void (TVoVodariZoForm::*Handler)()) {
        auto* action = new QAction(this);
        action->setShortcuts(Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, Handler] { RunHandler([this, Handler] { (this->*Handler)(); }); });
        addAction(action);
        return action;
    };
    add(Keys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}),
        &TVoVodariZoForm::LoadButtonClick);
    add(Keys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}),
        &TVoVodariZoForm::SaveButtonClick);
    add(Keys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
        &TVoVodariZoForm::SaveAsButtonClick);
    FUndoAction = add(Keys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
                      &TVoVodariZoForm::UndoClick);
    FRedoAction = add(Keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                QKeySequence(Qt::CTRL | Qt::Key_Y)}),
                      &TVoVodariZoForm::RedoClick);

    // "&Save" and "&Save As" share Alt+S, which would only move the focus between them;
    // the first of them takes it. The caption keeps its underline.
    SaveAsButton->setShortcut(QKeySequence());

    // An edit box would keep undo and redo to itself; here they belong to the document.
    // A typed list hands the keys to its edit box past that box's filters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    for (QComboBox* box : findChildren<QComboBox*>())
        box->installEventFilter(this);
}

bool TVoVodariZoForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : {FUndoAction, FRedoAction})
            if (action->shortcuts().contains(pressed)) {
                key->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(Watched, Event);
}
