#pragma once
// The program's own icon images, drawn in code: the normal icon and the one for unread items.
#include <QIcon>

namespace AppIcons {

QIcon normal();
QIcon unread();

} // namespace AppIcons
