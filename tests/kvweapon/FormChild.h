#pragma once

#include "EntryComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// The window's own controls (its list, tabs, buttons and status bar), reached by their
// object names as assistive and testing tools reach them. A missing one ends the test.
template <class TControl> TControl* Child(const QWidget& Form, const char* Name) {
    auto* control = Form.findChild<TControl*>(QLatin1String(Name));
    if (!control) {
        std::fprintf(stderr, "the window has no control %s\n", Name);
        std::abort();
    }
    return control;
}

// The window's own controls by name.
inline QLabel* Label1(const QWidget& Form) {
    return Child<QLabel>(Form, "Label1");
}
inline TEntryComboBox* WeaponBox(const QWidget& Form) {
    return Child<TEntryComboBox>(Form, "WeaponBox");
}
inline QTabWidget* WeaponPage(const QWidget& Form) {
    return Child<QTabWidget>(Form, "WeaponPage");
}
inline QPushButton* SaveButton(const QWidget& Form) {
    return Child<QPushButton>(Form, "SaveButton");
}
inline QPushButton* SaveAsButton(const QWidget& Form) {
    return Child<QPushButton>(Form, "SaveAsButton");
}
inline QPushButton* ExitButton(const QWidget& Form) {
    return Child<QPushButton>(Form, "ExitButton");
}
inline QPushButton* LoadButton(const QWidget& Form) {
    return Child<QPushButton>(Form, "LoadButton");
}
inline QStatusBar* StatusBar(const QWidget& Form) {
    return Child<QStatusBar>(Form, "StatusBar");
}
