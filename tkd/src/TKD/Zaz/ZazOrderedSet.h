#pragma once
// TKD::Zaz::ZazOrderedSet<T>: the chat models' listener sets, the UI's one ordered set.
#include "TKD/TkdOrderedSet.h"

namespace TKD::Zaz {

template <class T>
using ZazOrderedSet = TkdOrderedSet<T>;

} // namespace TKD::Zaz
