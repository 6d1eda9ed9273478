#pragma once

#include "Captions.h"
#include "EntryComboBox.h"
#include "TypedComboBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <variant>

// The window's controls are built from tables: a row per control, naming the member that
// holds it together with its own name, so a control's objectName cannot drift from it.
#define KV_CONTROL(Owner, Member) &Owner::Member, #Member

namespace PageControls {
constexpr int kFitText = 0; // a label's width: as wide as its text
constexpr int kLabelH = 13;
constexpr int kEditW = 121;
constexpr int kEditH = 21;
constexpr int kShortW = 41; // the x, y, z and loop fields
constexpr int kButtonW = 75;
constexpr int kButtonH = 25;
constexpr int kEntryItemH = 13;
} // namespace PageControls

template <class TOwner> struct TControlRow {
    std::variant<QLabel * TOwner::*, QLineEdit * TOwner::*, QComboBox * TOwner::*,
                 TEntryComboBox * TOwner::*, QPushButton * TOwner::*, QTabWidget * TOwner::*,
                 QStatusBar * TOwner::*>
        Member;
    const char* Name;
    int Left, Top, Width, Height;
    const char* Caption;
};

namespace PageControlsDetail {
template <class TMember> struct TMemberTraits;
template <class TControl, class TOwner> struct TMemberTraits<TControl * TOwner::*> {
    using Control = TControl;
};

inline void AllowLongText(QLineEdit* Edit) {
    Edit->setMaxLength(std::numeric_limits<int>::max());
}

template <class TOwner> QWidget* ControlOf(const TOwner& Owner, const TControlRow<TOwner>& Row) {
    return std::visit([&](auto Member) -> QWidget* { return Owner.*Member; }, Row.Member);
}

template <class TOwner> bool IsField(const TControlRow<TOwner>& Row) {
    return std::holds_alternative<QLineEdit * TOwner::*>(Row.Member) ||
           std::holds_alternative<QComboBox * TOwner::*>(Row.Member) ||
           std::holds_alternative<TEntryComboBox * TOwner::*>(Row.Member);
}
} // namespace PageControlsDetail

// Makes Rows' controls in Parent, in order, and then names each field by the label on the
// row before it and fits the captions: their room depends on their neighbours.
template <class TOwner>
void BuildControls(TOwner& Owner, QWidget* Parent, std::span<const TControlRow<TOwner>> Rows) {
    using namespace PageControlsDetail;
    for (const TControlRow<TOwner>& row : Rows)
        std::visit(
            [&](auto Member) {
                using TControl = typename TMemberTraits<decltype(Member)>::Control;
                auto* control = new TControl(Parent);
                control->setObjectName(QLatin1String(row.Name));
                control->setGeometry(row.Left, row.Top, row.Width, row.Height);
                if constexpr (std::is_same_v<TControl, QPushButton>)
                    control->setText(QString::fromUtf8(row.Caption));
                if constexpr (std::is_same_v<TControl, QLineEdit>)
                    AllowLongText(control);
                if constexpr (std::is_same_v<TControl, QComboBox>) {
                    // A typed field: the list only suggests values.
                    MakeTypedComboBox(control);
                    AllowLongText(control->lineEdit());
                }
                if constexpr (std::is_same_v<TControl, TEntryComboBox>)
                    control->SetRowHeight(PageControls::kEntryItemH);
                if constexpr (std::is_same_v<TControl, QStatusBar>)
                    control->setSizeGripEnabled(false);
                Owner.*Member = control;
            },
            row.Member);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const auto* member = std::get_if<QLabel * TOwner::*>(&Rows[i].Member);
        if (!member)
            continue;
        QLabel* label = Owner.**member;
        if (i + 1 < Rows.size() && IsField(Rows[i + 1]))
            label->setBuddy(ControlOf(Owner, Rows[i + 1]));
        SetCaption(label, QString::fromUtf8(Rows[i].Caption));
    }
}

// The fields of Rows in their focus order.
template <class TOwner>
QList<QWidget*> FieldsOf(const TOwner& Owner, std::span<const TControlRow<TOwner>> Rows) {
    QList<QWidget*> fields;
    for (const TControlRow<TOwner>& row : Rows)
        if (PageControlsDetail::IsField(row))
            fields << PageControlsDetail::ControlOf(Owner, row);
    return fields;
}

// Edited runs whenever the user changes a text or a check on Page.
void ReportEdits(QWidget* Page, const std::function<void()>& Edited);

// The group box that fills a page, Width by Height, named Name and headed Caption.
QGroupBox* CreatePageGroup(QWidget* Page, const char* Name, const char* Caption, int Width,
                           int Height);
