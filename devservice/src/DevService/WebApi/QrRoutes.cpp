#include "DevService/WebApi/QrRoutes.h"

#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/QrImage.h"

#include <chrono>

namespace DevService::WebApi {

namespace {

std::string queryOf(const HttpRequest& req, const char* key)
{
    auto it = req.query.find(key);
    return it == req.query.end() ? std::string() : it->second;
}

std::string holdKey(const std::string& id)
{
    return "qr:" + id;
}

} // namespace

void QrRoutes::install()
{
    auto bind = [this](void (QrRoutes::*fn)(const HttpRequest&, HttpResponse&)) {
        return [this, fn](const HttpRequest& q, HttpResponse& r) { (this->*fn)(q, r); };
    };
    m_module.apiRoute("POST", "/tallik/qr_auth_sessions", bind(&QrRoutes::create));
    m_module.apiRoute("GET", "/tallik/qr_auth_sessions/*", bind(&QrRoutes::pull));
    m_module.apiRoute("GET", "/tallik/qr_auth_sessions/*/image", bind(&QrRoutes::image));
    m_module.apiRoute("GET", kMobileAppPath, bind(&QrRoutes::mobileAppImage));
}

void QrRoutes::mobileAppImage(const HttpRequest& req, HttpResponse& res)
{
    res.status = 200;
    res.contentType = "image/png";
    res.body = qrPng(mobileAppLink(req.header("host")));
}

std::string QrRoutes::mobileAppLink(const std::string& host)
{
    return "https://" + host + "/mobile-app";
}

void QrRoutes::create(const HttpRequest& req, HttpResponse& res)
{
    if (!m_module.checkSignature(req, res)) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    const Settings& st = m_module.m_settings;
    if (!constantTimeEqual(textOf(*body, "client_id"), st.clientId))
        return fail(res, 401, 401, "unknown client", "invalid_client");
    std::string id = randomHex(16);
    m_module.m_server.store().exec("INSERT INTO webapi_qr(id, expires) VALUES(?, ?)",
                                   {id, static_cast<int64_t>(m_module.now() + st.qrSessionTtlSec)});
    m_module.announce("QR session " + id + " (approve: " + st.controlProgram + " qr-approve " + id + st.controlArgs +
                      ")");
    reply(res, 200, {{"retcode", 0}, {"qr_auth_session", {{"id", id}, {"client_id", st.clientId}}}});
}

bool QrRoutes::live(const std::string& id)
{
    auto rows = m_module.m_server.store().query("SELECT expires FROM webapi_qr WHERE id = ?", {id});
    return !rows.empty() && Store::integer(rows[0][0]) >= static_cast<int64_t>(m_module.now());
}

void QrRoutes::pullReply(const std::string& id, const Device& device, HttpResponse& res)
{
    Store& st = m_module.m_server.store();
    auto rows = st.query("SELECT subscription_id, expires FROM webapi_qr WHERE id = ?", {id});
    if (rows.empty() || Store::integer(rows[0][1]) < static_cast<int64_t>(m_module.now()))
        return fail(res, 200, 1, "unknown or expired QR session");
    if (std::holds_alternative<std::nullptr_t>(rows[0][0]))
        return reply(res, 200, {{"retcode", 0}, {"qr_auth_session", {{"id", id}}}});
    st.exec("DELETE FROM webapi_qr WHERE id = ?", {id}); // an approved session signs in once
    Module::Tokens tk = m_module.createSession(Store::integer(rows[0][0]), device.id, device.name, device.platform);
    Json j = Json::parse(m_module.loginJson(tk, false));
    j["qr_auth_session"] = {{"id", id}};
    reply(res, 200, j);
}

void QrRoutes::pull(const HttpRequest& req, HttpResponse& res)
{
    if (!m_module.checkSignature(req, res)) return;
    const std::string id = req.params.at(0);
    const Device device{queryOf(req, "device_id"), queryOf(req, "device_name"), queryOf(req, "platform")};
    if (m_otherIds > 0 && live(id)) {
        --m_otherIds;
        return reply(res, 200, {{"retcode", 0}, {"qr_auth_session", {{"id", randomHex(16)}}}});
    }
    auto approved =
        m_module.m_server.store().query("SELECT 1 FROM webapi_qr WHERE id = ? AND subscription_id IS NOT NULL", {id});
    if (!live(id) || !approved.empty()) return pullReply(id, device, res);
    m_module.m_held.hold(res, holdKey(id), std::chrono::milliseconds(m_module.m_settings.qrPullHoldMs),
                         [this, id, device](HttpResponse& r) { pullReply(id, device, r); });
}

void QrRoutes::image(const HttpRequest& req, HttpResponse& res)
{
    const std::string id = req.params.at(0);
    bool broken = false;
    if (m_imageFailures > 0) {
        --m_imageFailures;
        if (m_imageFailure == ImageFailure::ServerError) return fail(res, 500, 500, "internal error");
        broken = true;
    } else if (!live(id)) {
        return fail(res, 404, 1, "unknown or expired QR session");
    }
    std::string png = qrPng(id);
    if (broken) {
        // The zlib header of the first IDAT (after the signature and IHDR) spoilt, its CRC left
        // stale: decoders refuse the picture instead of showing part of it.
        constexpr size_t kIdatData = 8 + 25 + 8;
        png[kIdatData] = png[kIdatData + 1] = static_cast<char>(0xFF);
    }
    res.status = 200;
    res.contentType = "image/png";
    res.headers.emplace_back("Cache-Control", "no-store");
    res.body = std::move(png);
}

bool QrRoutes::approve(const std::string& id, int64_t subscriptionId)
{
    return m_module.m_server.call([&] {
        if (!live(id)) return false;
        m_module.m_server.store().exec("UPDATE webapi_qr SET subscription_id = ? WHERE id = ?", {subscriptionId, id});
        m_module.m_held.release(holdKey(id));
        return true;
    });
}

void QrRoutes::answerNextPullWithOtherId(int count)
{
    m_module.m_server.call([&] { m_otherIds = count; });
}

void QrRoutes::failNextImage(ImageFailure how, int count)
{
    m_module.m_server.call([&] {
        m_imageFailure = how;
        m_imageFailures = count;
    });
}

size_t QrRoutes::heldPulls(const std::string& id) const
{
    return m_module.m_server.call([&] { return m_module.m_held.count(holdKey(id)); });
}

} // namespace DevService::WebApi
