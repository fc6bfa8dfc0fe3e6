// A breach: a path beside the file that climbs into the second component.
#include "../../../high/src/High/Top.h"
