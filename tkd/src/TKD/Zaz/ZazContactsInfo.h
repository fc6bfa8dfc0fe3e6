#pragma once
// TKD::Zaz::ZazContactsInfo: the contact cards a message shares (app metadata "contacts").
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazContactCard.h"
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <vector>

namespace TKD::Zaz {

struct ZazContactsInfo {
    bool shared = false;
    bool textProvided = false;
    std::vector<ZazContactCard> contacts;

    ZazContactsInfo() = default;
    ZazContactsInfo(bool shared_, bool textProvided_) : shared(shared_), textProvided(textProvided_) {}

    // Sets the cards from map's "contacts" array; throws ZazMetaError (the cards read so far stay).
    void parseCards(const Json& map)
    {
        using namespace ZazMetaJson;
        contacts.clear();
        for (const Json& e : reqArray(map, "contacts")) {
            ZazContactCard c;
            c.url = reqText(e, "url");
            c.userId = reqUInt(e, "user_id");
            c.action = optText(e, "action");
            c.name = optText(e, "name");
            contacts.push_back(std::move(c));
        }
    }
};

} // namespace TKD::Zaz
