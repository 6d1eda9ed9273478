/*
 * Gives screen readers useful names for marked windows and the combo boxes in them.
 * MakeFormAccessible installs one factory for the whole program and marks the form; when Qt later
 * asks for an object's interface, FormFactory looks for that mark. A marked window gets
 * TAccessibleForm, a combo box inside one gets TNamedList around Qt's own interface, and for other
 * objects a null answer leaves the choice to Qt. Qt caches the interfaces it makes, so a form
 * should be marked before anything asks for them.
 */
#include "AccessibleForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {
constexpr char kFormMarker[] = "kvAccessibleForm";

// A caption as read aloud: without the mnemonic's ampersand.
QString Read(const QString& Caption) {
    QString read;
    // "&About" reads "About" and "A && B" reads "A & B"; a lone ampersand at the very end is kept.
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == QLatin1Char('&') && i + 1 < Caption.size())
            ++i;
        read += Caption[i];
    }
    return read;
}

// The window: a frame, not a filler, named as its caption shows it and by its file.
class TAccessibleForm final : public QAccessibleWidget {
public:
    explicit TAccessibleForm(QWidget* Form) : QAccessibleWidget(Form, QAccessible::Window) {}

    QString text(QAccessible::Text Kind) const override {
        const QWidget* form = widget();
        switch (Kind) {
        case QAccessible::Name: {
            // "[*]" is Qt's placeholder for the mark of unsaved changes: "Editor[*]" with changes
            // in /data/weapon.dat reads "Editor* - weapon.dat".
            QString caption = form->windowTitle();
            caption.replace(QStringLiteral("[*]"),
                            form->isWindowModified() ? QStringLiteral("*") : QString());
            const QString file = form->windowFilePath();
            return file.isEmpty() ? caption
                                  : caption + QStringLiteral(" - ") + QFileInfo(file).fileName();
        }
        case QAccessible::Description:
            return form->accessibleDescription();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }
};

// One of Qt's lists, named as an edit is: by its own name, or by the label that points at
// it. (On Linux Qt names a list by its value, which it reads as the value too.) All else is
// Qt's.
class TNamedList final : public QAccessibleInterface {
public:
    TNamedList(QAccessibleInterface* List, QComboBox* Box)
        : FList(List), FListId(QAccessible::uniqueId(List)), FBox(Box) {}
    // Qt's cache owns the wrapped interface, so it is released by its id; a plain delete would
    // leave the cache pointing at freed memory.
    ~TNamedList() override { QAccessible::deleteAccessibleInterface(FListId); }

    bool isValid() const override { return FList->isValid(); }
    QObject* object() const override { return FList->object(); }
    QWindow* window() const override { return FList->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override {
        return FList->relations(Match);
    }
    QAccessibleInterface* focusChild() const override { return FList->focusChild(); }
    QAccessibleInterface* childAt(int X, int Y) const override { return FList->childAt(X, Y); }
    QAccessibleInterface* parent() const override { return FList->parent(); }
    QAccessibleInterface* child(int Index) const override { return FList->child(Index); }
    int childCount() const override { return FList->childCount(); }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return FList->indexOfChild(Child);
    }
    QString text(QAccessible::Text Kind) const override {
        // FBox turns null by itself when the combo box is destroyed; Qt's interface then answers
        // for the name too.
        if (Kind != QAccessible::Name || !FBox)
            return FList->text(Kind);
        if (!FBox->accessibleName().isEmpty())
            return FBox->accessibleName();
        // The first label that points at the box gives the name. With no label the name is empty,
        // so that the value is not read twice.
        const auto labels = FList->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : Read(labels.front().first->text(QAccessible::Name));
    }
    void setText(QAccessible::Text Kind, const QString& Text) override {
        FList->setText(Kind, Text);
    }
    QRect rect() const override { return FList->rect(); }
    QAccessible::Role role() const override { return FList->role(); }
    QAccessible::State state() const override { return FList->state(); }
    // Interfaces beyond the base one, such as those for actions, come straight from Qt's object,
    // so this class need not implement them.
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return FList->interface_cast(Type);
    }

private:
    QAccessibleInterface* FList; // Qt's
    QAccessible::Id FListId;
    QPointer<QComboBox> FBox;
};

// Set while FormFactory asks Qt for its own interface. That query calls the installed factories
// again, this one included, and without the flag it would recurse without end.
bool GInFactory = false;

QAccessibleInterface* FormFactory(const QString& ClassName, QObject* Object) {
    if (GInFactory || !Object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(Object);
    if (widget->property(kFormMarker).toBool() && widget->isWindow())
        return new TAccessibleForm(widget);
    auto* box = qobject_cast<QComboBox*>(Object);
    // Qt asks with the object's own class name first and then with each base class's, so a
    // subclass of QComboBox is wrapped only when the search reaches this name. The mark is looked
    // up on the box's window, not on the box.
    if (ClassName != QLatin1String("QComboBox") || !box ||
        !box->window()->property(kFormMarker).toBool())
        return nullptr;
    // Qt's own interface first, made by its factory as for any other list.
    GInFactory = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(Object);
    GInFactory = false;
    return own ? new TNamedList(own, box) : nullptr;
}

} // namespace

void MakeFormAccessible(QWidget& Form) {
    // A local static is initialised once, so marking a second form installs nothing more and only
    // sets its property.
    static const bool installed = [] {
        QAccessible::installFactory(FormFactory);
        return true;
    }();
    (void)installed;
    Form.setProperty(kFormMarker, true);
}
