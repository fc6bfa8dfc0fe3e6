#pragma once
// TKD::Zaz::ZazContactCard: one contact card that a message shares: the card's link, the user it
// names, the action it offers and the name shown. A plain value; any thread.
#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazContactCard {
    QString url;
    uint64_t userId = 0;
    QString action;
    QString name;
};

} // namespace TKD::Zaz
