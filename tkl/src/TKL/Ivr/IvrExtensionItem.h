#pragma once
// TKL::Ivr::IvrExtensionItem: one option of a person's own call flow as a running call shows it.
#include "TallikRest/Json.h"

#include <QString>

#include <optional>

namespace TKL::Ivr {

struct IvrExtensionItem {
    QString key;
    // "dial", "voicemail" (a dial whose only number is a voicemail box), "conference", "chat", …
    QString type;
    // For "chat": the user to write to.
    std::optional<QString> chatKey;

    // None when the option has no "type", or is no "chat" and has no "name".
    static std::optional<IvrExtensionItem> fromJson(const TallikRest::Json& option, const QString& key);

    bool operator==(const IvrExtensionItem&) const = default;
};

} // namespace TKL::Ivr
