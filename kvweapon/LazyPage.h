#pragma once

#include <QWidget>

// A page whose controls are made when it is first shown or asked for, not with the window:
// a start shows the General page only, and a page it does not show costs it nothing.
class TLazyPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Makes the page's controls unless they are made already.
    void Build();
    bool IsBuilt() const { return FBuilt; }
    // Made just before the page shows, so that they show with it.
    void setVisible(bool Visible) override;

signals:
    // The controls were made; the window then fits them into its focus chain and keys.
    void Built();

protected:
    virtual void MakeControls() = 0;

private:
    bool FBuilt = false;
};
