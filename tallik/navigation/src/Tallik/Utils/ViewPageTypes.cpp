/*
 * Turns each enum value into text by using it as an index into a name table, so a table must
 * follow its enum's order and grow with it.
 */
#include "Tallik/Utils/ViewPageTypes.h"

namespace Tallik::Utils {

QString toString(ViewPageTitleType t)
{
    static const char* names[] = {"full", "small", "tiny"};
    return QString("ViewPageTitleType.") + names[int(t)];
}

QString toString(ViewPageBackButtonType t)
{
    static const char* names[] = {"back", "close"};
    return QString("ViewPageBackButtonType.") + names[int(t)];
}

QString toString(Pages p)
{
    static const char* names[] = {"home", "phone", "contacts", "chat", "group", "confAttendee"};
    return QString("Pages.") + names[int(p)];
}

} // namespace Tallik::Utils
