#include "DevService/Pages/Origin.h"

#include "DevService/Pages/Catalog.h"

#include <filesystem>

namespace DevService::Pages {

namespace {

// The service's data folder: its CA certificate lives in <data>/tls/.
std::string dataDirOf(const Server& service)
{
    return std::filesystem::path(service.certs().caCertPath()).parent_path().parent_path().string();
}

} // namespace

Origin::Origin(const Server& service, Settings settings)
{
    Server::Options options;
    options.dataDir = dataDirOf(service);
    options.host = settings.host;
    options.port = settings.port;
    m_server = std::make_unique<Server>(options);
    m_server->route("GET", "/**", [this](const HttpRequest& req, HttpResponse& res) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back(req.path);
        }
        const Page* page = Catalog::find(req.path);
        if (!page) {
            res.status = 404;
            res.contentType = "text/plain";
            res.body = "no such page";
            return;
        }
        res.status = page->status;
        res.contentType = page->contentType;
        res.body = page->body;
        res.silent = page->stall;
        if (!page->location.empty()) res.headers.emplace_back("Location", page->location);
    });
    m_server->start();
}

Origin::~Origin()
{
    m_server->stop();
}

std::vector<std::string> Origin::requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::shared_ptr<Origin> install(const Server& service, Settings settings)
{
    return std::make_shared<Origin>(service, std::move(settings));
}

} // namespace DevService::Pages
