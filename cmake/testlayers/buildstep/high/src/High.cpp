/*
 * The #error stops any compile that reaches this source.
 */
#include "High.h"

#error compiled before the layer check

int high() { return 2; }
