#pragma once
// TKD::Tkd: the binding facade of one UI instance: the five scratch strings that carry text
// arguments into the native core, text out of tkd_EString views, the cached application texts,
// and a few operations of the main bindings. Thread: its UI thread only.
#include "tkd_api.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace TKD {

class UiContext;

class Tkd {
public:
    explicit Tkd(UiContext& ctx) : m_ctx(ctx) {}
    Tkd(const Tkd&) = delete;
    Tkd& operator=(const Tkd&) = delete;

    // Makes the scratch strings, gives the log its buffer and names the UI thread.
    void init(const QString& threadName);

    // Copies text into scratch string k (1..5) and returns its handle.
    tkd_string* tmpStr(int k, const QString& text);
    tkd_string* tmpStr1(const QString& text) { return tmpStr(1, text); }
    tkd_string* tmpStr2(const QString& text) { return tmpStr(2, text); }
    tkd_string* tmpStr3(const QString& text) { return tmpStr(3, text); }
    tkd_string* tmpStr4(const QString& text) { return tmpStr(4, text); }
    tkd_string* tmpStr5(const QString& text) { return tmpStr(5, text); }
    // The content of scratch string 1, for functions that answer into the string they are given.
    QString tmpStr1Val();
    tkd_string* scratch(int k) const { return m_scratch.at(static_cast<size_t>(k - 1)); }

    // Writes text as UTF-8 into the native string object handle.
    void strcpy(tkd_string* handle, const QString& text);
    static QString str(const tkd_EString& view) { return str2(view.ptr, view.len); }
    static QString str2(const char* bytes, int64_t length);

    QString apiURL();
    QString webURL();
    QString recordingURL();
    QString talkURL();
    QString giphyKey();
    QString appDir();
    QString tmpDir() { return appDir() + "/tmp"; }
    QString varDir() { return appDir() + "/var"; }
    bool isQA();

    void openUrl(const QString& url);
    // The setting naming the service's public web site.
    static constexpr const char* kWebSiteSetting = "TK_WEB_SITE_URL";
    // https on that site's host (and port) with the path "/terms-of-service"; empty, with a warning,
    // when the setting names no host.
    QString termsOfServiceURL();
    // Opens termsOfServiceURL through openUrl; nothing without one.
    void openTermOfServiceURL();
    QString genUUID();
    // A new native buffer holding bytes; its handle.
    tkd_buffer* copyBuffer(const QByteArray& bytes);

private:
    template <class Fn>
    QString cached(std::optional<QString>& slot, Fn& fn);

    UiContext& m_ctx;
    std::array<tkd_string*, 5> m_scratch{};
    std::optional<QString> m_apiURL, m_webURL, m_recordingURL, m_talkURL, m_giphyKey, m_appDir;
    std::optional<bool> m_isQA;
};

} // namespace TKD
