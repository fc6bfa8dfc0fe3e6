#pragma once
// A breach: the first component includes the second's header through the include folders.
#include "High/Top.h"
