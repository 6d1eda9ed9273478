#pragma once

#include "EntryView.h"
#include "ShownValues.h"

#include "EntryEdit.h"

#include <QList>
#include <QWidget>

#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class TEntryComboBox;

// The Gun Aiming page (TabSheet4): its own list of entries and their aim, duck and reload
// fields, which show one entry and what the user typed over it.
class TGunAimingPage : public QWidget, public TEntryView {
    Q_OBJECT
public:
    explicit TGunAimingPage(QWidget* Parent = nullptr);
    // The page's fields in focus order, its list first.
    QList<QWidget*> Fields() const;

    // The fields show Page, the entry listed as Name.
    void ShowEntry(const TGunAimPage& Page, const std::string& Name);
    TPageSnapshot Capture() const override;
    // The values on the page: the stored bytes where a field still shows what the show put
    // there, else what the user typed. Throws EFieldEdit for a character the file cannot hold.
    TGunAimPage Edited() const;
    // Edited is now the entry's line: the fields show its values.
    void Committed(TGunAimPage Edited);

    QGroupBox* GroupBox4{};
    TEntryComboBox* GunAimBox{};
    QLabel *Label24{}, *Label25{}, *Label31{}, *Label32{}, *Label33{}, *Label34{}, *Label35{},
        *Label36{}, *Label37{};
    QLineEdit *Edit26{}, *Edit27{}, *Edit28{}, *Edit29{}, *Edit30{}, *Edit31{}, *Edit32{},
        *Edit33{}, *Edit34{};

signals:
    // The user changed a text or a check on the page.
    void Changed();

private:
    // The stored bytes behind what the fields show, kept wherever the user changes nothing.
    TShownValues<TGunAimPage> FValues;
};
