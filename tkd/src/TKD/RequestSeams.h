#pragma once
// Records and hooks the request models share with models of other parts of the UI. The records
// carry the fields of the contact model's phone-number and social-id records, the session's
// avatar record and the wallet's card record; the hooks are wired once per window by whoever owns
// the other side (the client, the wallet, the configuration). Unwired hooks answer null/empty.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {

class UiContext;

// A phone number: UI-side id, flags (passed back unchanged), kind (1 mobile, 2 home, 3 work),
// then the texts.
struct PhoneNumberData {
    uint64_t id = 0;
    uint32_t flags = 0;
    uint32_t kind = 1;
    QString country;
    QString display;
    QString e164;
    QString international;
    QString local;
    QString raw;
    QString label;

    // The record's flags, kind and texts; UI-side id 0.
    static PhoneNumberData create(const tkd_zaz_PhoneNumberInfo& record);
    // Every character that is not a decimal digit removed.
    static QString makeE164(const QString& text);
    bool operator==(const PhoneNumberData&) const = default;
};

struct SocialIdData {
    uint32_t type = 0;
    QString protocol;
    QString label;
    QString value;
    bool operator==(const SocialIdData&) const = default;
};

struct AvatarData {
    QString url;
    QString initials;
    bool isService = false;
    int64_t defaultIndex = 0;
    int32_t plus = 0;
    bool operator==(const AvatarData&) const = default;
};

// A stored payment card; an empty type means no card.
struct CreditCardData {
    QString type;
    QString name;
    QString lastDigits;
    bool operator==(const CreditCardData&) const = default;
};

// Per window (ctx.single<RequestHooks>()).
struct RequestHooks {
    explicit RequestHooks(UiContext&) {}

    // The network client the client API requests run on: the window's client's, else the
    // secondary window client's.
    std::function<void*()> netClient;
    // The wallet, told by the wallet requests when they succeed.
    std::function<void(uint64_t cents)> onTopUpRequestCompleted;
    std::function<void(uint64_t amount)> onSetAutoTopupRequestCompleted;
    std::function<void()> onCreaditCardDelRequestCompleted;
    // The configuration's identity device id.
    std::function<QString()> deviceId;
};

} // namespace TKD
