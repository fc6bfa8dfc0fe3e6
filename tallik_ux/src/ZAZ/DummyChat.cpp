#include "ZAZ/DummyChat.h"

namespace ZAZ {

DummyChat::~DummyChat() = default;

} // namespace ZAZ
