#pragma once
// PushButton: a button item; its click handler runs on each click. Thread: the GUI thread.
#include "ControlWnd.h"

#include <functional>

class PushButton : public ControlWnd {
public:
    std::function<void()> onClick;

    // kClicked fires the handler; every notification is consumed.
    bool onCommand(int code) override;
    virtual void fire();
};
