#include "Edit.h"

bool Edit::onCommand(int code)
{
    if (code == kEditChange) fire();
    return true;
}

void Edit::fire()
{
    if (onChange) onChange();
}
