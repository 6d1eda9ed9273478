#pragma once

#include "LazyPage.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class TEntryComboBox;

// The Gun Aiming page (TabSheet4): its own list of entries, made with the window, and their
// aim, duck and reload fields, made when first needed.
class TGunAimingPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TGunAimingPage(QWidget* Parent = nullptr);
    // The page's fields in focus order, its list first; the list alone before they are made.
    QList<QWidget*> Fields() const;

    QGroupBox* GroupBox4{};
    TEntryComboBox* GunAimBox{};
    QLabel *Label24{}, *Label25{}, *Label31{}, *Label32{}, *Label33{}, *Label34{}, *Label35{},
        *Label36{}, *Label37{};
    QLineEdit *Edit26{}, *Edit27{}, *Edit28{}, *Edit29{}, *Edit30{}, *Edit31{}, *Edit32{},
        *Edit33{}, *Edit34{};

signals:
    // The user changed a text or a check on the page.
    void Changed();

protected:
    void MakeControls() override;
};
