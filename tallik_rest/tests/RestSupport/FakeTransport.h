#pragma once
// A scripted HTTP transport: records every request; the test answers, fails or leaves each one.
#include "TallikRest/HttpTransport.h"

#include <functional>
#include <memory>
#include <vector>

namespace RestSupport {

class FakeTransport : public TallikRest::HttpTransport {
public:
    struct Sent : TallikRest::HttpExchange {
        TallikRest::HttpRequest request;
        TallikRest::Completion<TallikRest::HttpResponse>::Ptr done =
            TallikRest::Completion<TallikRest::HttpResponse>::make();
        bool aborted = false;
        std::function<void()> progressListener;
        TallikRest::Completion<TallikRest::HttpResponse>::Ptr result() override { return done; }
        void abort() override { aborted = true; }
        void onProgress(std::function<void()> listener) override { progressListener = std::move(listener); }

        // Some bytes went up or came down.
        void progress()
        {
            if (progressListener) progressListener();
        }
        void answer(int status, const std::string& body, TallikRest::HeaderList headers = {}, QByteArray reason = "OK")
        {
            TallikRest::HttpResponse r;
            r.status = status;
            r.reason = std::move(reason);
            r.headers = std::move(headers);
            r.body = QByteArray::fromStdString(body);
            done->complete(std::move(r));
        }
        void refuse(const char* text = "Connection refused") { done->fail(TallikRest::HttpConnectionError(text)); }
        QByteArray header(const QByteArray& name) const
        {
            for (const auto& [k, v] : request.headers)
                if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
            return {};
        }
    };

    std::shared_ptr<TallikRest::HttpExchange> send(TallikRest::HttpRequest request) override
    {
        auto s = std::make_shared<Sent>();
        s->request = std::move(request);
        sent.push_back(s);
        return s;
    }

    std::vector<std::shared_ptr<Sent>> sent;
};

} // namespace RestSupport
