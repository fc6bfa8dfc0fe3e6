#include "ZAZ/UI/AChatInfo.h"

#include "Log/Log.h"
#include "Utils/Format.h"

namespace ZAZ::UI {

AChatInfo::AChatInfo(const ZAZ::UserChatID& chat, uint32_t chatKind) : AObjectInfo(KindChat), m_chatKind(chatKind)
{
    data.chat = chat;
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::AChatInfo(" ZAZ_CHAT_FMT ")", static_cast<void*>(this), ZAZ_CHAT_ARGS(chat));
}

AChatInfo::AChatInfo(const AChatInfo& o)
    : AObjectInfo(o), data(o.data), activityTime(o.activityTime), m_chatKind(o.m_chatKind)
{
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::AChatInfo(" ZAZ_CHAT_FMT ") [cpy]", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(data.chat));
}

AChatInfo::~AChatInfo()
{
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::~AChatInfo(" ZAZ_CHAT_FMT ")", static_cast<void*>(this), ZAZ_CHAT_ARGS(data.chat));
}

void AChatInfo::checkResolved(Resolver&)
{
    setResolved(hasFlag(InfoReceived));
}

AObjectInfo* AChatInfo::makeCopy(Resolver&) const
{
    return new AChatInfo(*this);
}

void AChatInfo::applyOnUI(NetClient&, uint64_t)
{
}

void AChatInfo::dump(std::string& out) const
{
    Utils::appendFormat(out, "Chat " ZAZ_CHAT_FMT " version %llu, title [%s]\r\n", ZAZ_CHAT_ARGS(data.chat),
                        static_cast<unsigned long long>(data.version), data.title.c_str());
}

void AChatInfo::dumpMembers(std::string& out) const
{
    for (const auto& [uid, m] : data.members)
        Utils::appendFormat(out, "  Member %llu\r\n", static_cast<unsigned long long>(uid));
}

} // namespace ZAZ::UI
