#pragma once
// Static: a label item; it has no handler. Thread: the GUI thread.
#include "ControlWnd.h"

class Static : public ControlWnd {};
