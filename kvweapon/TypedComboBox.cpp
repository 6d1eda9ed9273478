#include "TypedComboBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

namespace {
// Gives the box its completer when the user first reaches it: typing may be completed from
// the items, but case-sensitively. The box's own completer ignores letter case, and on
// Return or focus-out the box then takes the item that matches that way: a stored "pro"
// would turn into "PRO". A box without any completer matches its items case-sensitively
// too, so until the user reaches it the box needs none; most starts never do.
class TCompleterOnFirstUse final : public QObject {
public:
    explicit TCompleterOnFirstUse(QComboBox* Box) : QObject(Box), FBox(Box) {
        Box->installEventFilter(this);
        Box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
            Complete();
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Complete() {
        auto* completer = new QCompleter(FBox->model(), FBox->lineEdit());
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCompletionColumn(FBox->modelColumn());
        FBox->setCompleter(completer);
        FBox->lineEdit()->removeEventFilter(this);
        FBox->removeEventFilter(this);
        deleteLater();
    }

    QComboBox* FBox;
};
} // namespace

void MakeTypedComboBox(QComboBox* Box) {
    // An edit of its own, given before the box would make one: setEditable would make a
    // completer that ignores letter case, and the list's popup, at once.
    auto* edit = new QLineEdit(Box);
    edit->setPalette(Box->palette());
    // An edit without a completer: the box then makes its own (see above); a placeholder
    // stops it, taken away (and deleted, as the edit's child) at once.
    edit->setCompleter(new QCompleter(edit));
    Box->setLineEdit(edit);
    edit->setCompleter(nullptr);
    Box->setInsertPolicy(QComboBox::NoInsert);
    new TCompleterOnFirstUse(Box);
}
