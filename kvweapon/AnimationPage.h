#pragma once

#include "LazyPage.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;

// The Animation page (TabSheet2): skill, accuracy, speed, the animation loops and the
// projectile's fields, made when first needed.
class TAnimationPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TAnimationPage(QWidget* Parent = nullptr);
    // The page's fields in focus order; none before they are made.
    QList<QWidget*> Fields() const;

    QGroupBox* GroupBox2{};
    QLabel *Label14{}, *Label15{}, *Label16{}, *Label17{}, *Label18{}, *Label19{}, *Label20{},
        *Label21{}, *Label22{}, *Label23{};
    QLineEdit *Edit12{}, *Edit13{}, *Edit14{}, *Edit15{}, *Edit16{}, *Edit17{}, *Edit18{},
        *Edit19{}, *Edit20{}, *Edit21{}, *Edit22{}, *Edit23{}, *Edit24{}, *Edit25{};

signals:
    // The user changed a text or a check on the page.
    void Changed();

protected:
    void MakeControls() override;
};
