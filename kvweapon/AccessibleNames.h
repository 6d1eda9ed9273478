#pragma once

#include <QStringList>

#include <initializer_list>

class QLabel;
class QWidget;

// The names assistive technology reads for Count boxes under one caption that lists their
// places: "Fire Offset x, y, z:" names three boxes "Fire Offset x", "Fire Offset y" and
// "Fire Offset z". A caption that lists no such places numbers the boxes.
QStringList SharedCaptionNames(const QString& Caption, int Count);

// Gives each of Boxes its name under Label's caption; without a name of its own a box is
// read by its group's caption ("General"). Each shows Label's tooltip (its whole caption, where
// it is shortened) as its own.
void NameShared(const QLabel* Label, std::initializer_list<QWidget*> Boxes);

// A page with nothing to type into (the About page) hands the focus it would take to Tabs,
// which read the page's name.
void PassFocusToTabs(QWidget& Page, QWidget* Tabs);
