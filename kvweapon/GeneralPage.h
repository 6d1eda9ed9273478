#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The General page (TabSheet1): a weapon's name, fire type, ranges, models, slot, animation
// group, clip, fire offset and skill level.
class TGeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit TGeneralPage(QWidget* Parent = nullptr);
    // The page's fields in focus order.
    QList<QWidget*> Fields() const;

    QGroupBox* GroupBox1{};
    QLabel *Label2{}, *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{}, *Label9{},
        *Label10{}, *Label11{}, *Label12{}, *Label13{};
    QLineEdit *Edit1{}, *Edit2{}, *Edit3{}, *Edit4{}, *Edit5{}, *Edit6{}, *Edit7{}, *Edit8{},
        *Edit9{}, *Edit10{}, *Edit11{};
    QComboBox *ComboBox1{}, *ComboBox2{}, *ComboBox3{};

signals:
    // The user changed a text or a check on the page.
    void Changed();
};
