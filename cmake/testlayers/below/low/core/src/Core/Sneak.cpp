// A breach: the layer below includes the rest of its component.
#include "Low/Session.h"
