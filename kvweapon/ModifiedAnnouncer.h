#pragma once

#include <functional>

class QAccessibleEvent;
class QWidget;

// Tells assistive technology that Window's name changed whenever its unsaved-changes
// mark appears or goes: the name carries the mark, and Qt sends no event for it.
void AnnounceModifiedMark(QWidget* Window);
// Tells it that Window's name changed otherwise (it names another file).
void AnnounceNameChange(QWidget* Window);

// Where announcements go; by default to assistive technology. Returns the one replaced,
// so a test can listen and then put it back.
using TAnnouncer = std::function<void(QAccessibleEvent& Event)>;
TAnnouncer ReplaceAnnouncer(TAnnouncer Announcer);
