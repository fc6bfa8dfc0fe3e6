/*
 * Calls the animated-image service and turns its JSON into GiphyRecord and GiphyPage values. A
 * call builds its address with url(), wraps it in a GiphyRequest and passes it to run(), which
 * hands the body to a reader only while the client lives and has not been closed since. The
 * readers throw on a malformed answer, and the calls turn that into an empty report, so a caller
 * sees bad answers and failed requests alike.
 */
#include "TKL/Giphy/GiphyClient.h"

#include "TKD/UiContext.h"
#include "TKL/TallikServerRequest.h"
#include "TallikRest/HttpUtils.h"
#include "TallikRest/Json.h"

namespace TKL::Giphy {

namespace {

using TallikRest::Json;
using TallikRest::JsonTypeError;

// A member that must be a string (the service sends sizes as texts).
QString text(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) throw JsonTypeError(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

const Json& member(const Json& obj, const char* key)
{
    // Checked first because find() on a JSON value that is no object just gives end(), which would
    // be reported as a missing member.
    if (!obj.is_object()) throw JsonTypeError("not an object");
    auto it = obj.find(key);
    if (it == obj.end()) throw JsonTypeError(std::string("\"") + key + "\" is missing");
    return *it;
}

GiphyRecord recordOf(const Json& data)
{
    const Json& fixed = member(member(data, "images"), "fixed_width");
    GiphyRecord r;
    r.id = text(data, "id");
    // The title is optional: when absent or not a string it stays empty, while a missing id,
    // address or size rejects the record.
    if (auto t = data.find("title"); t != data.end() && t->is_string()) r.title = QString::fromStdString(*t);
    r.url = text(fixed, "url");
    r.width = text(fixed, "width");
    r.height = text(fixed, "height");
    return r;
}

Json parse(const QString& body)
{
    Json j = Json::parse(body.toStdString());
    if (!j.is_object()) throw JsonTypeError("the answer is not an object");
    return j;
}

// Lenient, unlike text(): a missing or non-integer value gives 0, and the rest is clamped to the
// range of int. So -5 gives 0 and 3000000000 gives 2147483647.
int integer(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) return 0;
    const int64_t v = it->get<int64_t>();
    return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
}

// Keeps the answer's body for the client, which reads it itself.
class GiphyRequest : public TallikServerRequest {
public:
    GiphyRequest(TKD::UiContext& ctx, QString url) : TallikServerRequest(ctx, std::move(url), TSRType::get)
    {
        setLoggingEnabled(false);
    }
    QString className() const override { return "GiphyRequest"; }
    // Reports no error and sets no result; run() takes the text from responseBody() instead.
    std::optional<TSRError> parseResponse(const QString&, const QByteArray&) override { return std::nullopt; }
};

} // namespace

GiphyClient::GiphyClient(TKD::UiContext& ctx, QString apiKey) : m_ctx(ctx), m_key(std::move(apiKey)) {}

QString GiphyClient::url(const QString& path, const std::vector<std::pair<QString, QString>>& query) const
{
    QString out =
        TallikRest::HttpUtils::appendPathToUrl(m_ctx.setting(kHostSetting), QString("/") + kApiVersion + path);
    QChar sep = '?';
    // Only values are encoded, so names must already fit in an address. The pairs limit=25 and
    // offset=50 give "?limit=25&offset=50".
    for (const auto& [k, v] : query) {
        out += sep + k + '=' + TallikRest::HttpUtils::encodeComponent(v);
        sep = '&';
    }
    return out;
}

GiphyRecord GiphyClient::readRecord(const QString& body)
{
    // The parsed temporary lives until the end of this full expression, so the reference that
    // member() returns stays valid while recordOf() copies from it.
    return recordOf(member(parse(body), "data"));
}

GiphyPage GiphyClient::readPage(const QString& body)
{
    const Json j = parse(body);
    const Json& data = member(j, "data");
    if (!data.is_array()) throw JsonTypeError("\"data\" is not a list");
    GiphyPage page;
    // One malformed record throws and so rejects the whole page.
    for (const Json& d : data) page.records.push_back(recordOf(d));
    if (auto p = j.find("pagination"); p != j.end() && p->is_object()) {
        page.offset = integer(*p, "offset");
        page.totalCount = integer(*p, "total_count");
    }
    return page;
}

void GiphyClient::gif(const QString& id, OnRecord done)
{
    // An empty id is answered at once, before this call returns and without a request; close() has
    // no say over this report.
    if (id.isEmpty()) return done(std::nullopt);
    auto request = std::make_shared<GiphyRequest>(m_ctx, url("/gifs/" + TallikRest::HttpUtils::encodeComponent(id),
                                                             {{"api_key", m_key}}));
    run(
        request,
        [done](const QString& body) {
            std::optional<GiphyRecord> r;
            try {
                r = readRecord(body);
            } catch (const std::exception&) {}
            // Called outside the try block, so an exception thrown by the caller's own function is
            // not swallowed as a malformed answer.
            done(std::move(r));
        },
        [done] { done(std::nullopt); });
}

void GiphyClient::search(const QString& text, int offset, OnPage done)
{
    std::vector<std::pair<QString, QString>> query{{"api_key", m_key}};
    if (!text.isEmpty()) query.emplace_back("q", text);
    query.emplace_back("limit", QString::number(kPageSize));
    // A negative offset is sent as 0.
    query.emplace_back("offset", QString::number(offset < 0 ? 0 : offset));
    auto request =
        std::make_shared<GiphyRequest>(m_ctx, url(text.isEmpty() ? "/gifs/trending" : "/gifs/search", query));
    run(
        request,
        [done](const QString& body) {
            std::optional<GiphyPage> p;
            try {
                p = readPage(body);
            } catch (const std::exception&) {}
            done(std::move(p));
        },
        [done] { done(std::nullopt); });
}

void GiphyClient::close()
{
    // Requests already started are not stopped; they hold the old number and so stay silent when
    // they end. Calls made after close() take the new number and report as usual.
    ++m_generation;
}

void GiphyClient::run(std::shared_ptr<TallikServerRequest> request, std::function<void(const QString&)> ok,
                      std::function<void()> failed)
{
    // A weak pointer, so a running request does not keep the client alive; once the client is
    // gone, neither function is called.
    std::weak_ptr<GiphyClient> self = weak_from_this();
    const uint64_t generation = m_generation;
    auto live = [self, generation] {
        auto me = self.lock();
        return me && me->m_generation == generation;
    };
    // The request holds itself while it runs.
    request->start(
        [ok, live](TallikServerRequest& r) {
            if (live()) ok(r.responseBody());
        },
        [failed, live](TallikServerRequest&, const TSRError&) {
            if (live()) failed();
        });
}

} // namespace TKL::Giphy
