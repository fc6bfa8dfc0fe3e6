/*
 * Defining the virtual destructor out of line gives the vtable one home.
 */
#include "ZAZ/UI/Chats/MsgAppData.h"

namespace ZAZ::UI {

MsgAppData::~MsgAppData() = default;

} // namespace ZAZ::UI
