#include "PushButton.h"

bool PushButton::onCommand(int code)
{
    if (code == kClicked) fire();
    return true;
}

void PushButton::fire()
{
    if (onClick) onClick();
}
