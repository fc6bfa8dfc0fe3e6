/*
 * Locates the user-page links of a message and groups them by dial number, so that one lookup
 * answer serves every link to that number. The constructor builds the groups, resolve writes a
 * user into one of them, and getUrlsInfo turns the links that got a user into JSON.
 */
#include "TKD/Zaz/ZazSendUrlsInfo.h"

#include "TKD/Zaz/ZazLinkMatcher.h"

namespace TKD::Zaz {

nlohmann::ordered_json ZazSendUrlInfo::toJson() const
{
    nlohmann::ordered_json j;
    j["user_id"] = uid;
    j["url"] = url.toStdString();
    j["action"] = action.toStdString();
    j["name"] = name.toStdString();
    j["offset"] = offset;
    j["length"] = length;
    return j;
}

ZazSendUrlsInfo::ZazSendUrlsInfo(const ZazLinkMatcher& matcher, const QStringList& links, const QString& text)
{
    qsizetype from = 0;
    for (const QString& link : links) {
        const auto match = matcher.isTallikLink(link);
        ZazSendUrlInfo info;
        info.url = link;
        info.action = ZazLinkMatcher::getActionFromPathComponent(match ? match->trailingPath : QString());
        info.length = link.size();
        const qsizetype at = text.indexOf(link, from);
        // Searching on from the end of the last hit gives a repeated link its own place: a 10-unit
        // link written twice with a space between gets offsets 0 and 11. A link that is not found
        // gets -1 and leaves the search start where it was.
        info.offset = at;
        if (at >= 0) from = at + link.size();
        const QString number = match ? match->dialNumber : QString();
        if (auto* list = linksOf(number))
            list->push_back(info);
        else
            m_links.emplace_back(number, std::vector<ZazSendUrlInfo>{info});
    }
    // Counts numbers, not links: three links to two numbers give 2. resolve does not lower it.
    pending = static_cast<int>(m_links.size());
}

std::vector<ZazSendUrlInfo>* ZazSendUrlsInfo::linksOf(const QString& dialNumber)
{
    for (auto& [number, list] : m_links)
        if (number == dialNumber) return &list;
    return nullptr;
}

void ZazSendUrlsInfo::resolve(const QString& dialNumber, uint64_t uid, const QString& name)
{
    if (auto* list = linksOf(dialNumber))
        for (ZazSendUrlInfo& info : *list) {
            info.uid = uid;
            info.name = name;
        }
}

// A uid of 0 keeps a link out, so the array may be empty.
nlohmann::ordered_json ZazSendUrlsInfo::getUrlsInfo() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& [number, list] : m_links)
        for (const ZazSendUrlInfo& info : list)
            if (info.uid != 0) out.push_back(info.toJson());
    return out;
}

} // namespace TKD::Zaz
