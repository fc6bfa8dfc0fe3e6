#pragma once
// TKD::Zaz::ZazSendUrlsInfo: the links to service users' pages in a message being sent, grouped by
// dial number (in order of first appearance), with the count of numbers not yet resolved to users.
// Owned by its send task. Thread: the UI thread.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace TKD::Zaz {

class ZazLinkMatcher;

// One link: its text, action, the resolved user and its place in the message (UTF-16 units).
struct ZazSendUrlInfo {
    QString url;
    QString action;
    QString name;
    uint64_t uid = 0;
    int64_t offset = 0;
    int64_t length = 0;
    nlohmann::ordered_json toJson() const;
};

class ZazSendUrlsInfo {
public:
    using Links = std::vector<std::pair<QString, std::vector<ZazSendUrlInfo>>>;

    // links: the user-page links found in text, in order.
    ZazSendUrlsInfo(const ZazLinkMatcher& matcher, const QStringList& links, const QString& text);

    const Links& links() const { return m_links; }
    std::vector<ZazSendUrlInfo>* linksOf(const QString& dialNumber);
    // Every link of dialNumber takes the user.
    void resolve(const QString& dialNumber, uint64_t uid, const QString& name);
    // The resolved links' maps, number by number.
    nlohmann::ordered_json getUrlsInfo() const;

    int pending = 0;
    std::function<void()> ready;

private:
    Links m_links;
};

} // namespace TKD::Zaz
