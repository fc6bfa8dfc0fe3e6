#pragma once
// The rest of the component includes the layer below it.
#include "Core/Wire.h"
