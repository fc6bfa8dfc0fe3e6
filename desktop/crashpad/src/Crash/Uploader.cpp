#include "Crash/Uploader.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoader.h"
#include "Crash/Database.h"
#include "Protocols/HTTP/MultipartFormData.h"
#include "RefObj.h"

#include <chrono>
#include <exception>

namespace Crash {

namespace {

class Post : public ASIO::HTTPLoader {
public:
    explicit Post(ASIO::EventLoop& l) : HTTPLoader(l, nullptr, 4096) {}
    void onStateChanged() override
    {
        if (isFinished()) finished = true;
    }
    void onError(uint32_t, int32_t, const std::string& text) override { error = text; }

    bool finished = false;
    std::string error;
};

} // namespace

Uploader::Result Uploader::upload(const std::string& url, const std::string& token, const std::string& reportDir)
{
    Result r;
    Protocols::HTTP::MultipartFormData form;
    if (!token.empty()) form.addString(token, "token", std::string());
    for (const auto& [key, value] : Database::readAnnotations(reportDir)) form.addString(value, key, std::string());
    form.addFile("upload_file_minidump", reportDir + "/minidump.tkd", "minidump.tkd", "application/octet-stream");
    for (const auto& [name, path] : Database::attachments(reportDir)) form.addFile(name, path, name, "text/plain");
    if (form.prepare() < 0) {
        r.error = form.failedPart() ? form.failedPart()->errorText : "bad form";
        return r;
    }
    std::string body;
    while (Utils::Buffer* b = form.nextChunk()) {
        body.append(reinterpret_cast<const char*>(b->data()), b->size());
        b->release();
    }
    if (form.failedPart()) {
        r.error = form.failedPart()->errorText;
        return r;
    }

    ASIO::EventLoop loop(false);
    auto post = RefObj::Ptr<Post>::adopt(new Post(loop));
    try {
        post->setURL(url);
        post->setMethod(ASIO::BaseHTTPLoader::POST);
        post->setBody(std::move(body), "multipart/form-data; boundary=" + form.getBoundary());
        post->setIOTimeout(kIOTimeoutSeconds);
        post->run();
    } catch (const std::exception& e) {
        r.error = e.what();
        return r;
    }
    auto& ctx = loop.ioContext();
    while (!post->finished) {
        ctx.restart();
        // No work left while unfinished: the loader ended without telling.
        if (ctx.run_one_for(std::chrono::seconds(1)) == 0 && ctx.stopped()) break;
    }
    post->close();
    ctx.restart();
    ctx.poll();
    if (const auto* h = post->getResponseHeader()) r.status = h->status;
    const Utils::Buffer& rb = post->getReadBuffer();
    r.body.assign(reinterpret_cast<const char*>(rb.data()), rb.size());
    r.ok = post->getState() == ASIO::BaseHTTPLoader::Done && r.status == 200;
    if (!r.ok && r.error.empty()) r.error = "status " + std::to_string(r.status);
    return r;
}

} // namespace Crash
