#include "KVC4D/SCUploader.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Utils/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace KVC4D {

namespace {

// Lifecycle sent for a time-to-live of 0 (thirty days).
constexpr const char* kZeroTTLText = "2592000";

void appendString(std::string& out, const std::string& text)
{
    out.push_back('"');
    JSON::appendEscaped(out, Utils::StrSlice(text));
    out.push_back('"');
}

// json with the string value of every member called one of names replaced by "********": the
// container's sid and a file's public link, which opens it without authorisation, stay out of
// the log. Text that is no JSON is kept as it is, up to where it stops being JSON.
std::string withMaskedMembers(std::string_view json, std::initializer_list<std::string_view> names)
{
    std::string out;
    size_t at = 0;
    while (at < json.size()) {
        const size_t quote = json.find('"', at);
        if (quote == std::string_view::npos) break;
        // The string that opens at quote, up to its closing quote (escapes skipped).
        size_t end = quote + 1;
        while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
        if (end >= json.size()) break;
        out.append(json.substr(at, end + 1 - at));
        at = end + 1;
        const std::string_view name = json.substr(quote + 1, end - quote - 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        size_t value = json.find_first_not_of(" \t\r\n", at);
        if (value == std::string_view::npos || json[value] != ':') continue;
        value = json.find_first_not_of(" \t\r\n", value + 1);
        if (value == std::string_view::npos || json[value] != '"') continue;
        size_t close = value + 1;
        while (close < json.size() && json[close] != '"') close += json[close] == '\\' ? 2 : 1;
        out.append(json.substr(at, value + 1 - at));
        out.append("********\"");
        at = std::min(close + 1, json.size());
    }
    if (at < json.size()) out.append(json.substr(at));
    return out;
}

} // namespace

// ---- reply ----

void SCUploader::JSONParser::parse(Utils::StrSlice reply)
{
    fileSID.clear();
    publishURI.clear();
    depth = 1;
    JSON::Parser p(this);
    p.parse(reply);
    if (fileSID.empty()) throwException("File SID not found in server response");
}

void SCUploader::JSONParser::onValue(const Utils::StrSlice* value, JSON::Kind kind, const Utils::StrSlice* name)
{
    if (depth != 1 || !name || !value || (kind != JSON::Kind::String && kind != JSON::Kind::Number)) return;
    if (*name == Utils::StrSlice("file_sid"))
        fileSID = value->str();
    else if (*name == Utils::StrSlice("publish_uri"))
        publishURI = value->str();
}

// ---- uploader ----

SCUploader::SCUploader(ASIO::EventLoop& l, const StorageSettings& s) : StorageLoader(l, s)
{
    ioTimeout = kIOTimeoutSec;
    LOG_MA1("KVC4D::SCUploader[%p]::SCUploader()", static_cast<void*>(this));
}

SCUploader::~SCUploader()
{
    LOG_MA1("KVC4D::SCUploader[%p]::~SCUploader()", static_cast<void*>(this));
}

std::string SCUploader::maskedReply(std::string_view reply)
{
    return withMaskedMembers(reply, {"container_sid", "publish_uri"});
}

std::string SCUploader::fileObjectJSON(const std::string& fileName, const StorageSettings& s)
{
    std::string out = "{\"name\":";
    appendString(out, fileName);
    out.append(",\"container_sid\":");
    appendString(out, s.containerSID);
    out.append(",\"lifecycle_action\":\"delete\",\"lifecycle_ttl\":");
    if (s.lifecycleTTL != 0)
        Utils::appendFormat(out, "%u", s.lifecycleTTL);
    else
        appendString(out, kZeroTTLText);
    out.push_back('}');
    return out;
}

void SCUploader::start(const std::string& filePath, const std::string& fileName)
{
    acceptStart("SCUploader");
    LOG_DBG("SC start file uploading [%s] [%s]", filePath.c_str(), fileName.c_str());
    form = std::make_unique<Protocols::HTTP::MultipartFormData>();
    filePart = form->addFile("data", filePath, fileName, std::string());
    std::string json = fileObjectJSON(filePart->fileName, settings);
    LOG_DBG("SCUploader JSON: [%s]", withMaskedMembers(json, {"container_sid"}).c_str());
    form->addString(json, "file_object", "application/json; charset=utf-8");
    try {
        setURL(settings.url + "/files");
        // The credentials go only to the storage's own https origin.
        if (!plugin && authAllowedFor(settings, *url)) replacePlugin(createAuthPlugin(settings));
    } catch (const std::exception& e) {
        m_refusal = e.what();
    }
    RefObj::Ptr<SCUploader> self(this);
    loop.post([self] { self->doStart(); });
}

void SCUploader::transferStateChanged(uint32_t previous)
{
    onStateChanged(previous);
}

void SCUploader::transferFailed(uint32_t kind, int32_t code, const std::string& text)
{
    onUploadError(kind, code, text);
}

void SCUploader::doStart()
{
    if (transferState >= TransferState::Done) return;
    setTransferState(TransferState::Opening);
    if (!m_refusal.empty()) return failWith(OtherError, 0, m_refusal);
    bodyLength = form->prepare();
    if (bodyLength < 0) {
        int e = errno;
        auto* part = form->failedPart();
        return failWith(FileOpenError, e, part && !part->errorText.empty() ? part->errorText : std::strerror(e));
    }
    method = POST;
    contentType = "multipart/form-data; boundary=" + form->getBoundary();
    setTransferState(TransferState::Loading);
    try {
        run();
    } catch (const std::exception& e) {
        failWith(OtherError, 0, e.what());
    }
}

void SCUploader::buildRequest(std::string& out, int64_t length)
{
    // The body is streamed after the head: the head announces the prepared length. A redirect
    // turns the request into a GET without a body.
    ASIO::HTTPLoader::buildRequest(out, method == POST ? bodyLength : length);
}

void SCUploader::onAllDataSent(ASIO::IOStream* stream)
{
    if (transferState >= TransferState::Done || state != WaitingHead || method != POST || !form) return;
    if (Utils::Buffer* chunk = form->nextChunk()) {
        bytesSent += chunk->size();
        stream->sendBuffer(chunk);
        onProgress(bytesSent);
        return;
    }
    if (auto* part = form->failedPart()) {
        int e = errno;
        failWith(FileOpenError, e, part->errorText.empty() ? std::strerror(e) : part->errorText);
    }
}

void SCUploader::takeReply()
{
    uint32_t size = readBuffer.size();
    const char* data = reinterpret_cast<const char*>(readBuffer.data());
    const std::string logged =
        maskedReply(data ? std::string_view(data, std::min(size, kLoggedReplyBytes)) : std::string_view());
    LOG_DBG("JSON allocation response: %.*s", static_cast<int>(logged.size()), logged.c_str());
    try {
        parseReply(Utils::StrSlice(data, static_cast<int32_t>(size)));
    } catch (const std::exception& e) {
        return failWith(HTTPError, 0, e.what());
    }
    setTransferState(TransferState::Done);
}

void SCUploader::parseReply(Utils::StrSlice body)
{
    parser.parse(body);
}

void SCUploader::onStateChanged()
{
    if (state == ASIO::BaseHTTPLoader::Done && transferState < TransferState::Done) takeReply();
}

void SCUploader::onError(uint32_t kind, int32_t code, const std::string& text)
{
    ASIO::HTTPLoader::onError(kind, code, text);
    if (transferState >= TransferState::Done) return;
    failWith(mapLoaderError(kind), code, text);
}

void SCUploader::onUploadError(uint32_t, int32_t, const std::string&) {}
void SCUploader::onStateChanged(uint32_t) {}
void SCUploader::onProgress(uint64_t) {}

} // namespace KVC4D
