#pragma once

#include "LazyPage.h"

#include <QList>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;

// The Flags page (TabSheet3): a box per flag, in five groups, made when first needed.
class TFlagsPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TFlagsPage(QWidget* Parent = nullptr);
    // The seventeen flag boxes in flag order: CheckBox1 first (null before they are made).
    std::array<QCheckBox*, 17> FlagBoxes() const;

    QGroupBox* GroupBox3{};
    QLabel *Label26{}, *Label27{}, *Label28{}, *Label29{}, *Label30{};
    QCheckBox *CheckBox1{}, *CheckBox2{}, *CheckBox3{}, *CheckBox4{}, *CheckBox5{}, *CheckBox6{},
        *CheckBox7{}, *CheckBox8{}, *CheckBox9{}, *CheckBox10{}, *CheckBox11{}, *CheckBox12{},
        *CheckBox13{}, *CheckBox14{}, *CheckBox15{}, *CheckBox16{}, *CheckBox17{};

signals:
    // The user changed a text or a check on the page.
    void Changed();

protected:
    void MakeControls() override;
};
