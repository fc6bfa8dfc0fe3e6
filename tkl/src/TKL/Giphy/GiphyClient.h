#pragma once
// TKL::Giphy::GiphyClient: the client of the animated-image service (API version "v1"): one image
// record by id, and pages of a search or of the trending list. The host is the window's setting
// TK_GIPHY_HOST, the key the one given (the native side's). Its requests never write log lines:
// search texts and the key stay out of the log. Made with std::make_shared; its UI thread only.
#include "TKL/Giphy/GiphyRecord.h"
#include "TKL/TSRError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKL {
class TallikServerRequest;
}

namespace TKL::Giphy {

class GiphyClient : public std::enable_shared_from_this<GiphyClient> {
public:
    static constexpr const char* kHostSetting = "TK_GIPHY_HOST";
    static constexpr const char* kApiVersion = "v1";
    static constexpr int kPageSize = 25;

    using OnRecord = std::function<void(std::optional<GiphyRecord>)>;
    using OnPage = std::function<void(std::optional<GiphyPage>)>;

    GiphyClient(TKD::UiContext& ctx, QString apiKey);

    // The record of the image id; nothing when the service has none or the call fails.
    void gif(const QString& id, OnRecord done);
    // A page of kPageSize records from offset: of the search for text, or of the trending list
    // when text is empty; nothing when the call fails.
    void search(const QString& text, int offset, OnPage done);
    // Drops every report still to come.
    void close();

    // The address of a call (exposed for tests).
    QString url(const QString& path, const std::vector<std::pair<QString, QString>>& query) const;
    // Readers of the service's answers (exposed for the fuzz target); throw on a malformed answer.
    static GiphyRecord readRecord(const QString& body);
    static GiphyPage readPage(const QString& body);

private:
    void run(std::shared_ptr<TallikServerRequest> request, std::function<void(const QString& body)> ok,
             std::function<void()> failed);

    TKD::UiContext& m_ctx;
    QString m_key;
    uint64_t m_generation = 0;
};

} // namespace TKL::Giphy
