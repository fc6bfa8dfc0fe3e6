#pragma once
// The layer above includes the rest of its component, by root and beside the file.
#include "../Base.h"
#include "Low/Base.h"
