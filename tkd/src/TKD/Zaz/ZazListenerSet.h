#pragma once
// TKD::Zaz::ZazListenerSet<T>: the contact models' listener sets, the UI's one ordered set.
#include "TKD/TkdOrderedSet.h"

namespace TKD::Zaz {

template <class T>
using ZazListenerSet = TkdOrderedSet<T>;

} // namespace TKD::Zaz
