#include "CheckBox.h"

#include <QAbstractButton>

bool CheckBox::onCommand(int code)
{
    if (code == kClicked) fire();
    return true;
}

void CheckBox::fire()
{
    if (onCheck) onCheck(isChecked());
}

bool CheckBox::isChecked() const
{
    auto* box = qobject_cast<QAbstractButton*>(widget());
    return box && box->isChecked();
}
