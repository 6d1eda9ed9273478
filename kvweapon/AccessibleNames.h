#pragma once

#include <QStringList>

class QTabBar;
class TAboutPage;
class TAnimationPage;
class TGeneralPage;
class TGunAimingPage;

// The names assistive technology reads for Count boxes under one caption that lists their
// places: "Fire Offset x, y, z:" names three boxes "Fire Offset x", "Fire Offset y" and
// "Fire Offset z". A caption that lists no such places numbers the boxes.
QStringList SharedCaptionNames(const QString& Caption, int Count);

// Gives each field of the pages that no caption names alone a name of its own, and the About
// page something named to take the focus, which it hands to Tabs. Nothing visible changes.
void NameFieldsForAssistiveTechnology(const TGeneralPage& General, const TAnimationPage& Animation,
                                      TGunAimingPage& GunAiming, TAboutPage& About, QTabBar* Tabs);
