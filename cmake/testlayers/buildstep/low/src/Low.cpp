/*
 * Includes the other component's header; the #error stops any compile.
 */
#include "High.h"

#error compiled before the layer check

int low() { return 1; }
