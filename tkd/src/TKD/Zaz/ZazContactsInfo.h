#pragma once
// TKD::Zaz::ZazContactsInfo: the contact cards a message shares (app metadata "contacts").
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace TKD::Zaz {

struct ZazContactsInfo {
    struct Card {
        QString url;
        uint64_t userId = 0;
        QString action;
        QString name;
    };

    bool shared = false;
    bool textProvided = false;
    std::vector<Card> contacts;

    ZazContactsInfo() = default;
    ZazContactsInfo(bool shared_, bool textProvided_) : shared(shared_), textProvided(textProvided_) {}

    // Sets the cards from map's "contacts" array; throws ZazMetaError (the cards read so far stay).
    void parseCards(const Json& map)
    {
        using namespace ZazMetaJson;
        contacts.clear();
        for (const Json& e : reqArray(map, "contacts")) {
            Card c;
            c.url = reqText(e, "url");
            c.userId = reqUInt(e, "user_id");
            c.action = optText(e, "action");
            c.name = optText(e, "name");
            contacts.push_back(std::move(c));
        }
    }
};

} // namespace TKD::Zaz
