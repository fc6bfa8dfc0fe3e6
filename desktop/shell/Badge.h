#pragma once
// Badge: the unread-count disc (48 × 48, colour 0xFFFF4D4D, white bold count; "99+" from 100)
// and the main window icon with the disc painted over it. Thread: the GUI thread.
#include <QIcon>
#include <QImage>

namespace Badge {

constexpr int kSide = 48;

// Null for a count of 0 or less.
QImage disc(int count);
// base with the disc over its lower right part; base itself for a count of 0 or less.
QIcon overlay(const QIcon& base, int count);

} // namespace Badge
