/*
 * Builds a chat of a given length in memory by repeating the tweets of a JSON file, and answers
 * lookups by handle, index and timestamp. The constructor sets up the faked library calls and the
 * name lookup, then fills the message list, oldest first, together with a map from handle to
 * index. Neither changes afterwards, so an index stays valid for the chat's lifetime. Neighbour
 * and timestamp queries are reduced to an index and a range check. Items share one message
 * context, which forwards scroll requests to scrollTo.
 */
#include "TweetChat.h"

#include "Tallik/Chat/Messages/ChatMessageContext.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageHooks.h"
#include "TKD/Zaz/ZazMsgQuote.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace HistoryBench {

namespace {

constexpr uint64_t kMe = 1;
constexpr int64_t kFirstSecond = 1'700'000'000;
// Seconds between messages: under the grouping gap, so runs of one sender group.
constexpr int64_t kStepSeconds = 40;

struct Tweet {
    QString text;
    QString author;
};

std::vector<Tweet> readTweets(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    std::vector<Tweet> tweets;
    // Malformed JSON or a missing key gives an empty array here, which the check after the loop
    // catches.
    for (const auto& s : QJsonDocument::fromJson(file.readAll()).object().value("statuses").toArray()) {
        const QJsonObject o = s.toObject();
        tweets.push_back({o.value("text").toString(), o.value("user").toObject().value("name").toString()});
    }
    // The constructor picks tweets modulo their number, so an empty list must not get through.
    if (tweets.empty()) {
        std::fprintf(stderr, "no tweets in %s\n", qPrintable(path));
        std::exit(1);
    }
    return tweets;
}

uint64_t tsOfIndex(int index)
{
    // Seconds fill the upper 32 bits, the low 16 bits of the index the lower ones: index 3 gives
    // 1700000120 and 3. The seconds alone already differ between messages, so the index part may
    // repeat after 65536.
    return (uint64_t(kFirstSecond + kStepSeconds * index) << 32) | uint64_t(index & 0xFFFF);
}

} // namespace

TweetChat::TweetChat(TKD::UiContext& ctx, const QString& tweetsFile, int count) : m_ctx(ctx)
{
    const std::vector<Tweet> tweets = readTweets(tweetsFile);
    TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void*) { return kMe; });
    TKD_FAKE_ON(tkd_zaz_chat_isSMS, [](void*) { return int32_t(0); });
    TKD_FAKE_ON(tkd_zaz_chat_type, [](void*) { return int32_t(2); });
    TKD_FAKE_ON(tkd_zaz_chat_getLRMMembers, [](void*, uint64_t) {
        return tkd_zaz_UserIDVector{nullptr, nullptr, 0, 0};
    });
    TKD_FAKE_ON(tkd_zaz_chat_getReadedMembers, [](void*, uint64_t) {
        return tkd_zaz_UserIDVector{nullptr, nullptr, 0, 0};
    });
    TKD_FAKE_ON(tkd_zaz_msg_peerName, [](void*) {
        // Static because the returned string points into it and is read after the call has ended.
        static const std::string name = "Peer Name";
        return tkd_EString{name.data(), int32_t(name.size()), 0};
    });
    // Authors are users 2.. in the order of the tweets; user 1 is the signed-in user.
    auto authors = std::make_shared<std::vector<QString>>();
    for (const Tweet& t : tweets) authors->push_back(t.author);
    ctx.single<TKD::Zaz::ZazMessageHooks>().findUserName = [authors](uint64_t uid) {
        if (uid == kMe) return QStringLiteral("Me");
        // Testing uid >= 2 first keeps the unsigned subtraction from wrapping. User 2 gets the
        // first author, an unknown user an empty name.
        return uid >= 2 && uid - 2 < authors->size() ? (*authors)[uid - 2] : QString();
    };

    tkd_zaz_chat* chatHandle = TKDFake::Core::instance().make<TKDFake::Chat>().handle();
    m_context = std::make_shared<Tallik::Chat::Messages::ChatMessageContext>(TKD::Zaz::ZazChat::create(ctx, chatHandle),
                                                                             [this](uint64_t target, uint64_t asking) {
                                                                                 // Read at the time of the call, so scrollTo may be
                                                                                 // set after construction; while it is empty,
                                                                                 // requests are dropped.
                                                                                 if (scrollTo) scrollTo(target, asking);
                                                                             });

    m_messages.reserve(size_t(count));
    m_index.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // With 100 tweets, message 150 reuses tweet 50.
        const size_t k = size_t(i) % tweets.size();
        tkd_zaz_msg* h = TKDFake::Core::instance().make<TKDFake::Message>().handle();
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx, h);
        m->time = uint32_t(kFirstSecond + kStepSeconds * i);
        m->ts = tsOfIndex(i);
        // Every seventh message is the user's own, the others the tweet's author's.
        m->fromUid = i % 7 == 3 ? kMe : 2 + k;
        m->text = tweets[k].text;
        // Messages 4, 9, 14 and so on quote the one two places earlier, which exists by then.
        if (i % 5 == 4 && i >= 2) {
            const Message& quoted = m_messages[size_t(i - 2)];
            m->type = TKD::Zaz::ZazMsgType::quote;
            TKD::Zaz::ZazMsgQuote q;
            q.sentTS = quoted->ts;
            // Adding the size before subtracting 2 wraps around the start: k = 0 of 100 tweets
            // gives tweet 98.
            q.fromName = tweets[(k + tweets.size() - 2) % tweets.size()].author;
            m->meta = q;
            m->altText = quoted->text;
        } else {
            m->type = TKD::Zaz::ZazMsgType::regular;
        }
        m_index.emplace(h, i);
        m_messages.push_back(std::move(m));
    }
}

TweetChat::MsgHandle TweetChat::handleAt(int index) const
{
    // The range check sits here so that next, prev and newestMessage can pass an index just past
    // either end and get null.
    return index >= 0 && index < size() ? m_messages[size_t(index)]->handle() : nullptr;
}

int TweetChat::indexOf(MsgHandle message) const
{
    auto it = m_index.find(message);
    return it == m_index.end() ? -1 : it->second;
}

std::unique_ptr<Tallik::Chat::Messages::UIMessage> TweetChat::makeItem(MsgHandle message) const
{
    const int i = indexOf(message);
    // An unknown handle gets a blank message, so create receives an object in either case.
    auto m = i >= 0 ? m_messages[size_t(i)] : std::make_shared<TKD::Zaz::ZazMessage>(m_ctx, nullptr);
    return Tallik::Chat::Messages::UIMessage::create(m, m_context);
}

TweetChat::MsgHandle TweetChat::next(MsgHandle message) const
{
    const int i = indexOf(message);
    // Without this test an unknown message, at -1, would have the oldest one at index 0 as its
    // successor.
    return i < 0 ? nullptr : handleAt(i + 1);
}

TweetChat::MsgHandle TweetChat::prev(MsgHandle message) const
{
    const int i = indexOf(message);
    return i < 0 ? nullptr : handleAt(i - 1);
}

uint64_t TweetChat::ts(MsgHandle message) const
{
    const int i = indexOf(message);
    return i < 0 ? 0 : m_messages[size_t(i)]->ts;
}

TweetChat::MsgHandle TweetChat::newestMessage() const
{
    return handleAt(size() - 1);
}

TweetChat::MsgHandle TweetChat::findMessage(uint64_t ts) const
{
    // Reverses tsOfIndex without a search: 120 seconds after the first message is index 120 / 40 =
    // 3. Times before the start or between two steps match nothing, and comparing the whole
    // timestamp rejects wrong lower bits.
    const int64_t seconds = int64_t(ts >> 32) - kFirstSecond;
    if (seconds < 0 || seconds % kStepSeconds != 0) return nullptr;
    const int i = int(seconds / kStepSeconds);
    return i < size() && m_messages[size_t(i)]->ts == ts ? handleAt(i) : nullptr;
}

} // namespace HistoryBench
