// Texts and records of other users read by the chat model: a favourites record of arbitrary bytes,
// and a message's app meta read for a number change. Neither may throw or read past its input.
#include "FuzzLog.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "ZAZ/UI/Chats/FavoritesMgr.h"
#include "ZAZ/UI/Chats/MessageTask.h"

#include <string>
#include <vector>

namespace {

// A message task with the chat info given.
struct Task : ZAZ::UI::MessageTask {
    using MessageTask::MessageTask;
    void give(ZAZ::UI::AChatInfo* info) { m_info.reset(info); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::vector<ZAZ::ChatID> list = ZAZ::UI::FavoritesMgr::decode(data, static_cast<uint32_t>(size));
    if (list.size() != size / ZAZ::UI::FavoritesMgr::kEntrySize) __builtin_trap();

    const ZAZ::UserChatID sms(ZAZ::ChatID(10, (1ull << 56) | 5), 10);
    auto resolver = makeRef<ZAZ::UI::DefaultResolver>(nullptr);
    auto info = makeRef<ZAZ::UI::AChatInfo>(sms, 1);
    info->setFlag(ZAZ::UI::AChatInfo::InfoReceived);
    info->setResolved(true);
    auto message = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
    message->key = sms;
    message->appMeta.assign(reinterpret_cast<const char*>(data), size);
    message->history = size % 2 == 1;
    auto task = RefObj::Ptr<Task>::adopt(new Task(message.get()));
    task->give(info.get());
    task->requestObjects(*resolver);
    return 0;
}
