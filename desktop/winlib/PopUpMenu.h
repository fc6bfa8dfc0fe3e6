#pragma once
// PopUpMenu: a menu opened at the mouse cursor; its flags place it (kRightAlign: its right edge at
// the cursor, kBottomAlign: its bottom edge, else its left and top edges). Thread: the GUI thread.
#include "Menu.h"

#include <QPoint>
#include <QSize>

class QWidget;

class PopUpMenu : public Menu {
public:
    static constexpr uint32_t kRightAlign = 0x0008;
    static constexpr uint32_t kBottomAlign = 0x0020;

    void setFlags(uint32_t flags) { m_flags = flags; }
    uint32_t flags() const { return m_flags; }
    // Opens the menu at the cursor; owner, when given, is activated first. Logged at FLT when the
    // menu did not open.
    void show(QWidget* owner);
    // The menu's top-left corner for a menu of size opened at cursor with flags.
    static QPoint placeAt(QPoint cursor, QSize size, uint32_t flags);

private:
    uint32_t m_flags = 0;
};
