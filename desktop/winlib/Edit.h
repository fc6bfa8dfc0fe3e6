#pragma once
// Edit: a text field item; its change handler runs on each change of the text.
// Thread: the GUI thread.
#include "ControlWnd.h"

#include <functional>

class Edit : public ControlWnd {
public:
    std::function<void()> onChange;

    // kEditChange fires the handler; every notification is consumed.
    bool onCommand(int code) override;
    virtual void fire();
};
