#pragma once
// WindowPlacement: where the main and conference windows were last placed (logical pixels). The
// store is the configuration's in the program; a width of 0 means none is stored.
#include <QRect>

class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;
    // windowId 1 (main) or 2 (conference).
    virtual QRect load(uint32_t windowId) = 0;
    virtual void save(uint32_t windowId, const QRect& rect) = 0;
};
