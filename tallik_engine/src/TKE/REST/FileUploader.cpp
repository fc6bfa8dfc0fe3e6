/*
 * Uploads a file in two phases that share one request object. First prepare builds the multipart
 * form and sends a POST, and onAllDataSent feeds the form's chunks to the stream. Then onResponse
 * looks at the reply: a URL ends the upload, while an id alone leads to poll, which turns the same
 * object into a GET for that file and comes back to onResponse. m_streaming tells the two phases
 * apart.
 */
#include "TKE/REST/FileUploader.h"

#include "ASIO/IOStream.h"
#include "ASIO/Timer.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/QueryBuilder.h"
#include "TKE/REST/RestUtil.h"

namespace TKE::REST {

namespace {

struct UploadReply : ReplyStatus {
    void read(const JSON::Object& root) override
    {
        ReplyStatus::read(root);
        readString(root, "file:id", fileId);
        readString(root, "file:url", fileUrl);
    }
    std::string fileId;
    std::string fileUrl;
};

const char* textOf(const std::exception& e)
{
    const char* t = e.what();
    return t && *t ? t : "UNKNOWN";
}

} // namespace

FileUploader::FileUploader(UIDelegate::Ptr d) : ClientRequest("FileUploader", std::move(d))
{
    ioTimeout = 30;
}

const char* FileUploader::resourceTypeName(int32_t type)
{
    static const char* const names[] = {
        "avatar",         "broadcast_resource",  "contact_avatar",      "meeting_resource",
        "conference_moh", "conference_greeting", "softphone_voicemail", "group_avatar",
        "ivr_welcome",    "ivr_special",         "ivr_options",         "user_generated_content"};
    // Types count from 1: 1 gives "avatar", 12 gives "user_generated_content", 0 and 13 give
    // "unknown".
    return type >= 1 && type <= 12 ? names[type - 1] : "unknown";
}

void FileUploader::start(const std::string& path, int32_t type)
{
    RefObj::Ptr<FileUploader> self(this);
    loop.post([self, path, type] { self->prepare(path, type); });
}

int64_t FileUploader::progress() const
{
    int64_t t = total.load();
    if (t == 0) return 0;
    int64_t s = sent.load();
    // With 500 of 2000 bytes sent this gives 250. Once sent reaches total the value is 999, and
    // only completed lifts it to 1000.
    if (s < t) return s * 1000 / t;
    return completed.load() ? 1000 : 999;
}

bool FileUploader::buildForm()
{
    form = std::make_unique<Protocols::HTTP::MultipartFormData>();
    form->addFile("data", m_path, std::string(), std::string());
    int64_t length = form->prepare();
    // On failure total and sent keep their previous values.
    if (length < 0) return false;
    total = length;
    sent = 0;
    m_allSent = false;
    return true;
}

void FileUploader::prepare(const std::string& path, int32_t type)
{
    resourceType = type;
    const char* typeName = resourceTypeName(type);
    LOG_DBG("TKE::REST prepare upload file [%s], resource type %i ", path.c_str(), type);
    try {
        m_path = path;
        if (!buildForm()) {
            reportLocalFailure("Fail read uploading file");
            return;
        }
        const auto& parts = form->getParts();
        std::string fileName;
        if (!parts.empty())
            if (auto* part = dynamic_cast<Protocols::HTTP::MultipartFormData::FilePart*>(parts.front().get()))
                fileName = part->fileName;
        Protocols::HTTP::QueryBuilder query;
        query.add("resource_type", typeName);
        query.add("filename", fileName.c_str());
        method = POST;
        body.clear();
        contentType = "multipart/form-data; boundary=" + form->getBoundary();
        LOG_DBG("TKE::REST prepare upload file [%s] %llu bytes", path.c_str(),
                static_cast<unsigned long long>(total.load()));
        m_streaming = true;
        flags |= Bearer;
        send("/storage/upload", query.text);
    } catch (const std::exception& e) {
        reportLocalFailure(textOf(e));
    }
}

void FileUploader::buildRequest(std::string& out, int64_t bodyLength)
{
    // The streamed body is not in the body field, which is empty, so the announced length has to
    // come from the prepared form. A polling GET passes its own length through.
    ClientRequest::buildRequest(out, m_streaming ? total.load() : bodyLength);
}

// Hands over one chunk per call; sending it is what leads to the next call. A null chunk means
// either the end of the form or a file that could not be read further, and failedPart tells which.
void FileUploader::onAllDataSent(ASIO::IOStream* stream)
{
    if (!m_streaming || m_allSent || !form || isFinished()) return;
    Utils::Buffer* chunk = form->nextChunk();
    if (chunk) {
        int64_t now = sent.load() + static_cast<int64_t>(chunk->size());
        // Capped at total, so progress cannot pass 999 before the URL is there.
        sent = now < total.load() ? now : total.load();
        stream->sendBuffer(chunk);
        return;
    }
    if (form->failedPart()) {
        // Ends the request, since the body would fall short of the length already announced.
        fail(ProtocolError, -1, "Fail read uploading file");
        return;
    }
    m_allSent = true;
    m_uploadDoneAt = Environment::get().nowMs();
    LOG_DBG("TKE::REST::FileUploader[%p] all data sent", static_cast<void*>(this));
}

void FileUploader::reset()
{
    ClientRequest::reset();
    // A request sent again (after a token refresh) streams its body from the start.
    if (!m_streaming) return;
    // The new form can have another boundary, so the content type must be set again to match it.
    if (buildForm())
        contentType = "multipart/form-data; boundary=" + form->getBoundary();
    else
        m_streaming = false;
}

void FileUploader::onResponse(Utils::StrSlice reply)
{
    UploadReply r;
    r.readBody(reply);
    file.fileId = r.fileId;
    file.fileUrl = r.fileUrl;
    if (r.retcode != ReplyStatus::kSuccess) {
        reportFailure(ServiceRefused, r.retcode, r.errorDescription, r.errors);
        return;
    }
    // A URL is enough even without an id; an id without a URL means the storage is not ready yet.
    if (!file.fileUrl.empty()) {
        completed = 1;
        reportSuccess();
        return;
    }
    if (file.fileId.empty()) {
        reportLocalFailure("No file in storage reply");
        return;
    }
    Environment& env = Environment::get();
    // The reply can arrive before the end of the form was noted; the deadline then counts from
    // this moment.
    if (!m_uploadDoneAt) m_uploadDoneAt = env.nowMs();
    // With the default values, a poll every 1250 ms and a limit of 300000 ms, this allows at most
    // about 240 polls.
    if (env.nowMs() - m_uploadDoneAt >= pollDeadlineMs) {
        reportLocalFailure("No file URL in time");
        return;
    }
    RefObj::Ptr<FileUploader> self(this);
    auto step = [self] { self->poll(); };
    if (env.schedule)
        env.schedule(loop, pollIntervalMs, step);
    else
        ASIO::Timer::schedule(loop.ioContext(), pollIntervalMs, step);
}

void FileUploader::poll()
{
    // The request may have been cancelled during the wait.
    if (!isAlive()) return;
    try {
        // total and sent stay: the progress holds at 999 while the storage prepares the file.
        m_streaming = false;
        // With m_streaming already false, this does not open the file and build the form again.
        reset();
        body.clear();
        contentType.clear();
        LOG_DBG("TKE::REST prepare get file info id [%s]", file.fileId.c_str());
        flags |= Bearer;
        method = GET;
        std::string path = "/storage/files/";
        appendPathSegment(path, file.fileId);
        send(path, std::string());
    } catch (const std::exception& e) {
        reportLocalFailure(textOf(e));
    }
}

} // namespace TKE::REST
