#pragma once
// DevService::WebApi::CloudFileRoutes: the outside cloud-file API on the outside host: the RPC calls
// (folders, search, delete, shared links) with JSON bodies and the content calls (upload,
// thumbnail) with their argument in the "Dropbox-API-Arg" header (ASCII JSON only), each for the
// account an unexpired broker token names; and the public pages of shared links ("dl=1" the bytes,
// else a preview page). Files keep their bytes under the data folder. Thread: the server's I/O
// thread.
#include "DevService/Server.h"
#include "DevService/Storage/Reply.h"
#include "DevService/WebApi/JsonReply.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace DevService::WebApi {

class CloudFileRoutes {
public:
    // linkBase: the outside host's base URL that shared links point at.
    CloudFileRoutes(Server& server, std::string linkBase, size_t pageSize);

    // True for the API paths (RPC and content).
    static bool handles(const std::string& path);
    void answer(int64_t account, const HttpRequest& req, Storage::Reply& res);
    // "/s/<link>/<name>": a shared link's page or bytes; false for other paths.
    bool sharedLink(const HttpRequest& req, Storage::Reply& res);

private:
    struct Cursor {
        int64_t account = 0;
        bool search = false;
        std::string key; // the folder's lower-case path, or the lower-case query
        size_t offset = 0;
    };
    using Row = Store::Row;

    void listFolder(int64_t account, const Json& arg, Storage::Reply& res);
    void search(int64_t account, const Json& arg, Storage::Reply& res);
    void next(int64_t account, const Json& arg, bool search, Storage::Reply& res);
    void page(const std::string& cursorId, Cursor cursor, Storage::Reply& res);
    void remove(int64_t account, const Json& arg, Storage::Reply& res);
    void createFolder(int64_t account, const Json& arg, Storage::Reply& res);
    void listLinks(int64_t account, const Json& arg, Storage::Reply& res);
    void createLink(int64_t account, const Json& arg, Storage::Reply& res);
    void thumbnail(int64_t account, const Json& arg, Storage::Reply& res);
    void upload(int64_t account, const Json& arg, const std::string& bytes, Storage::Reply& res);

    std::optional<Row> resolve(int64_t account, const std::string& pathOrId);
    void ensureFolders(int64_t account, const std::string& displayPath);
    Json metadata(const Row& row, bool tagged) const;
    Json linkJson(const Row& row) const;
    std::string contentPath(const std::string& id) const;

    Server& m_server;
    std::string m_linkBase;
    size_t m_pageSize;
    std::map<std::string, Cursor> m_cursors;
};

} // namespace DevService::WebApi
