#pragma once
// TKD::TkdAvatarInfo: the avatar description that screens and inter-window requests pass around:
// picture address, initials, whether it belongs to a user of the service, the default picture
// and a "+N" count for grouped avatars.
#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <cstdint>

namespace TKD {

class UiContext;

struct TkdAvatarInfo {
    QString url;
    QString initials;
    bool isTallik = false;
    int64_t defaultIndex = 0; // which default picture: often a user id, reduced by the painter
    int plus = 0;

    bool operator==(const TkdAvatarInfo&) const = default;

    nlohmann::ordered_json toJson() const;
    // A copy without the service-user flag.
    TkdAvatarInfo apply() const;

    // Decodes a JSON array of avatar maps; stops at the first element that lacks a key or has one
    // of the wrong type and answers the elements before it, with the reason in error.
    static QList<TkdAvatarInfo> fromJsonArray(const QString& text, QString* error);
    // The same, logging a failure at error level.
    static QList<TkdAvatarInfo> fromJsonArray(UiContext& ctx, const QString& text);
};

} // namespace TKD
