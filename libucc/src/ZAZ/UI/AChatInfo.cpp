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
    : AObjectInfo(o),
      data(o.data),
      subType(o.subType),
      appFlags(o.appFlags),
      description(o.description),
      activityTime(o.activityTime),
      m_chatKind(o.m_chatKind)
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

bool AChatInfo::touch(uint64_t time, bool, NetClient*)
{
    return touch(time);
}

bool AChatInfo::syncWithZAZChat(ZAZ::BaseChat&, Resolver&)
{
    return false;
}

void AChatInfo::applyMRS(uint64_t, const ZAZ::MRSInfo&, Resolver&) {}

bool AChatInfo::setTitle(const std::string&, const std::string&, uint64_t)
{
    return false;
}

bool AChatInfo::addMember(uint64_t, uint64_t, bool)
{
    return false;
}

bool AChatInfo::delMember(uint64_t, uint64_t)
{
    return false;
}

void AChatInfo::updateJoined(uint64_t, uint64_t) {}

void AChatInfo::setChatConfig(uint32_t, Resolver*) {}

void AChatInfo::setFavorite(bool, Resolver&) {}

bool AChatInfo::setLastUsedNumber(uint64_t, bool)
{
    return false;
}

bool AChatInfo::invalidate()
{
    return false;
}

void AChatInfo::onRemoveConfirmed(NetClient&) {}

void AChatInfo::postDropChat(NetClient&, const ZAZ::UserChatID&) {}

void AChatInfo::addGuestInfo(AGuestInfo*) {}

AGuestInfo* AChatInfo::findGuestInfo(uint64_t) const
{
    return nullptr;
}

bool AChatInfo::removeGuestInfo(uint64_t)
{
    return false;
}

AGuestInfo* AChatInfo::takeGuestInfo(uint64_t)
{
    return nullptr;
}

void AChatInfo::requestUsers(Resolver&) {}

bool AChatInfo::usersResolved(Resolver&) const
{
    return true;
}

bool AChatInfo::membersResolved() const
{
    return true;
}

void AChatInfo::collectMemberIds(std::set<uint64_t>&) const {}

ChatProfile AChatInfo::profile() const
{
    return ChatProfile{data.title, description, data.appMeta};
}

} // namespace ZAZ::UI
