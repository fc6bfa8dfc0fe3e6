#pragma once
// The local service's GIF routes behind the scripted transport: answers the requests sent to
// kBase (records, pages and the pictures themselves) with the service's fixtures, and counts them.
#include "RestSupport/FakeTransport.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TKL/Giphy/GiphyClient.h"

#include "DevService/Http.h"
#include "DevService/WebApi/GifRoutes.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

#include <set>
#include <string>
#include <vector>

namespace ChatKinds {

class GifHost {
public:
    static constexpr const char* kBase = "https://gifs.example";
    static constexpr const char* kKey = "k3y";

    // Points the window's GIF host setting at kBase and has the native side answer kKey.
    GifHost(TKD::UiContext& ctx, RestSupport::FakeTransport& http) : m_http(http)
    {
        ctx.setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == TKL::Giphy::GiphyClient::kHostSetting) return std::string(kBase);
            return std::nullopt;
        });
        TKD_FAKE_ON(tkd_giphyKey, [] { return tkd_EString{kKey, 3, 0}; });
    }

    // Answers every request not answered yet (with status when not 0); returns how many.
    int serve(int status = 0)
    {
        int n = 0;
        for (auto& s : m_http.sent) {
            if (m_done.count(s.get()) || !s->request.url.startsWith(kBase)) continue;
            m_done.insert(s.get());
            ++n;
            if (status) {
                s->answer(status, "{}");
                continue;
            }
            const QUrl u(s->request.url);
            DevService::HttpRequest req;
            req.method = s->request.method.toStdString();
            req.path = u.path().toStdString();
            req.rawPath = req.path;
            req.target = u.path(QUrl::FullyEncoded).toStdString() + "?" + u.query(QUrl::FullyEncoded).toStdString();
            for (const auto& [k, v] : QUrlQuery(u).queryItems(QUrl::FullyDecoded))
                req.query[k.toStdString()] = v.toStdString();
            DevService::HttpResponse res;
            DevService::WebApi::GifRoutes::answer(kKey, kBase, req, res);
            s->answer(res.status, res.body);
        }
        return n;
    }
    // Advances the manual clock (answers are applied on later turns).
    static void turns(TKD::ManualScheduler& clock, int ms = 0)
    {
        clock.advance(uint64_t(ms));
        QCoreApplication::processEvents();
        clock.advance(0);
    }
    // Answers the host's requests until none is left.
    void serveAll(TKD::ManualScheduler& clock)
    {
        for (int i = 0; i < 20; ++i) {
            turns(clock);
            if (serve() == 0) break;
        }
        turns(clock);
    }
    // The requests to path so far (answered or not).
    std::vector<QUrl> to(const QString& path) const
    {
        std::vector<QUrl> out;
        for (auto& s : m_http.sent) {
            const QUrl u(s->request.url);
            if (s->request.url.startsWith(kBase) && u.path() == path) out.push_back(u);
        }
        return out;
    }
    std::vector<QUrl> pictures() const
    {
        std::vector<QUrl> out;
        for (auto& s : m_http.sent)
            if (s->request.url.startsWith(QString(kBase) + "/media/")) out.push_back(QUrl(s->request.url));
        return out;
    }

private:
    RestSupport::FakeTransport& m_http;
    std::set<const void*> m_done;
};

} // namespace ChatKinds
