#pragma once
// TKD::TkdRecentItem: the UI's copy of one group of a persona's call history (the calls with one
// peer), and TkdRecentEntry, one call of it. Plain copies: they change only when read again.
// Thread: its UI thread only.
#include "tkd_api.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace TKD {

class UiContext;

struct TkdRecentEntry {
    enum Type : uint32_t { Incoming = 1, Outgoing = 2, Missed = 3 };
    uint32_t startTime = 0; // seconds since 1970
    uint32_t duration = 0;  // seconds
    int64_t cost = 0;       // thousandths of a cent
    uint32_t type = 0;

    QDateTime dt() const { return QDateTime::fromMSecsSinceEpoch(int64_t(startTime) * 1000); }
    bool operator==(const TkdRecentEntry&) const = default;
};

class TkdRecentItem {
public:
    static constexpr uint32_t kFlagServiceUser = 0x1;
    static constexpr uint32_t kFlagAlert = 0x8;

    // The empty item.
    static TkdRecentItem dummy() { return {}; }
    TkdRecentItem() = default;
    // Over a group; the fields stay empty until loadZAZInfo.
    TkdRecentItem(UiContext& ctx, tkd_zaz_phg* handle) : m_ctx(&ctx), m_handle(handle) {}

    void loadZAZInfo();
    TkdRecentEntry zazEntry(uint32_t index) const;

    tkd_zaz_phg* handle() const { return m_handle; }
    uint64_t userId() const { return m_userId; }
    uint32_t flags() const { return m_flags; }
    uint32_t kind() const { return m_kind; }
    uint32_t count() const { return m_count; }
    const QString& name() const { return m_name; }
    const QString& displayNumber() const { return m_displayNumber; }
    const QString& callNumber() const { return m_callNumber; }
    const QString& localNumber() const { return m_localNumber; }
    bool isAlert() const { return (m_flags & kFlagAlert) != 0; }
    // The peer's user id when it is a service user's, else 0.
    uint64_t tallikUID() const { return (m_flags & kFlagServiceUser) ? m_userId : 0; }

private:
    UiContext* m_ctx = nullptr;
    tkd_zaz_phg* m_handle = nullptr;
    uint64_t m_userId = 0;
    uint32_t m_flags = 0;
    uint32_t m_kind = 0;
    uint32_t m_count = 0;
    QString m_name, m_displayNumber, m_callNumber, m_localNumber;
};

} // namespace TKD
