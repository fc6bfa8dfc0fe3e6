#include "Core/Wire.h"
