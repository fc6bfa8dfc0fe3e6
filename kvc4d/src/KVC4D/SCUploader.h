#pragma once
// KVC4D::SCUploader: sends one local file to the file storage as a multipart/form-data POST (the
// file, then a "file_object" JSON description), streaming the body one chunk at a time, and reads
// the stored file's SID and public URI from the JSON reply. Used once. Subclasses get three
// notifications: error, state change, progress. Reference counted.
// Thread: start from any thread; everything else on its event loop.
#include "JSON/Parser.h"
#include "KVC4D/StorageLoader.h"
#include "Protocols/HTTP/MultipartFormData.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace KVC4D {

class SCUploader : public StorageLoader {
public:
    // Reads the top-level "file_sid" and "publish_uri" of a reply; nested members are ignored.
    class JSONParser : public JSON::Parser::Listener {
    public:
        // Throws Exception on malformed JSON and "File SID not found in server response".
        void parse(Utils::StrSlice reply);
        void release() override {}
        void onValue(const Utils::StrSlice* value, JSON::Kind kind, const Utils::StrSlice* name) override;

        std::string fileSID;
        std::string publishURI;
    };

    // Seconds without I/O before the upload fails.
    static constexpr uint32_t kIOTimeoutSec = 30;
    // Reply bytes shown by the debug log line.
    static constexpr uint32_t kLoggedReplyBytes = 1024;

    SCUploader(ASIO::EventLoop& loop, const StorageSettings& settings);
    ~SCUploader() override;

    // Throws "SCUploader[%p] already started" unless Idle. An empty fileName takes the path's base
    // name.
    void start(const std::string& filePath, const std::string& fileName);

    // A reply as log lines show it: the string values of "container_sid" and "publish_uri" (a
    // link that opens the file without authorisation) masked.
    static std::string maskedReply(std::string_view reply);

    // The "file_object" part: name, container, lifecycle (a TTL of 0 is sent as "2592000").
    static std::string fileObjectJSON(const std::string& fileName, const StorageSettings& settings);

    void buildRequest(std::string& out, int64_t bodyLength) override;
    void onStateChanged() override;
    void onError(uint32_t kind, int32_t code, const std::string& text) override;
    void onAllDataSent(ASIO::IOStream* stream) override;

    // Notifications, on the event loop; empty here. An error always comes before Failed.
    virtual void onUploadError(uint32_t kind, int32_t code, const std::string& text);
    virtual void onStateChanged(uint32_t previous);
    virtual void onProgress(uint64_t bodyBytesSent);

    std::unique_ptr<Protocols::HTTP::MultipartFormData> form;
    Protocols::HTTP::MultipartFormData::FilePart* filePart = nullptr;
    int64_t bodyLength = 0;
    uint64_t bytesSent = 0;
    JSONParser parser;

    // Reads fileSID and publishURI from a reply body; throws on malformed JSON and
    // "File SID not found in server response".
    void parseReply(Utils::StrSlice body);

    // Results, once Done.
    const std::string& fileSID() const { return parser.fileSID; }
    const std::string& publishURI() const { return parser.publishURI; }

protected:
    void transferStateChanged(uint32_t previous) override;
    void transferFailed(uint32_t kind, int32_t code, const std::string& text) override;

private:
    void doStart();
    void takeReply();
};

} // namespace KVC4D
