// Beside the file comes first: this is Low/Base.h, not the second component's src/Base.h.
#include "Base.h"
// Not in the tree (generated, or a system header): not judged.
#include "generated_tables.h"
#include <QString>
