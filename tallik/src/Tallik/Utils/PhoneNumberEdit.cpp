/*
 * Maps a phone kind number to its menu label; unknown kinds read "Phone".
 */
#include "Tallik/Utils/PhoneNumberEdit.h"

namespace Tallik::Utils {

QString PhoneNumberEdit::typeLabel(uint32_t kind)
{
    switch (kind) {
    case 1: return "Mobile";
    case 2: return "Home";
    case 3: return "Work";
    default: return "Phone";
    }
}

} // namespace Tallik::Utils
