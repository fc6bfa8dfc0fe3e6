#include "ZAZ/UI/Session/AObjectInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <atomic>

namespace ZAZ::UI {

namespace {
std::atomic<uint32_t> g_seq{0};
std::atomic<uint32_t> g_live{0};
} // namespace

AObjectInfo::AObjectInfo(uint32_t kind) noexcept : m_kind(kind), m_seq(g_seq.fetch_add(1) + 1)
{
    g_live.fetch_add(1);
}

AObjectInfo::AObjectInfo(const AObjectInfo& other) noexcept
    : RefObj(), m_kind(other.m_kind), m_seq(other.m_seq), m_flags(other.m_flags)
{
    g_live.fetch_add(1);
}

AObjectInfo::~AObjectInfo()
{
    g_live.fetch_sub(1);
}

bool AObjectInfo::needsResolve() const
{
    return !isResolved();
}

bool AObjectInfo::markUIBound()
{
    setFlag(UIBound);
    return !hasFlag(UICopyCurrent);
}

void AObjectInfo::update(Resolver&) {}

void AObjectInfo::publish(AObjectInfo* info, Resolver& resolver)
{
    if (!info) return;
    const uint32_t need = Resolved | UIBound;
    if ((info->m_flags & need) != need || info->hasFlag(UICopyCurrent)) return;
    NetClient* nc = resolver.netClient();
    if (!nc) return;
    info->setFlag(UICopyCurrent);
    AObjectInfo::Ptr copy = AObjectInfo::Ptr::adopt(info->makeCopy(resolver));
    if (copy) {
        NetClient::Ptr ref(nc);
        uint64_t owner = resolver.ownerId();
        nc->postToUI(0, [ref, copy, owner] {
            if (ref->isAlive()) copy->applyOnUI(*ref, owner);
        });
    }
    if (info->m_kind == KindUser) info->update(resolver);
}

uint32_t AObjectInfo::liveCount() noexcept
{
    return g_live.load();
}

} // namespace ZAZ::UI
