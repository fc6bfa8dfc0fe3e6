// A breach inside a component: the lower layer includes the layer above it.
#include "Low/Model/Item.h"
