#pragma once
// CheckBox: a check box item; its check handler receives the state read back from the box after
// each click. Thread: the GUI thread.
#include "ControlWnd.h"

#include <functional>

class CheckBox : public ControlWnd {
public:
    std::function<void(bool checked)> onCheck;

    // kClicked fires the handler; every notification is consumed.
    bool onCommand(int code) override;
    virtual void fire();
    bool isChecked() const;
};
