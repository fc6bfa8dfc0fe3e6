#pragma once
// TKD::Nic::NICImage: the shared model of one picture address over the native image cache's
// object for it. Decodes the cached bytes once, at the smallest size that covers its largest view
// at the window's pixel ratio, tells its views to redraw, and parks in an idle list while no view
// shows it. A load that ends without bytes marks it failed and tells its views; a view attached
// to a failed model asks for a new load. Made by getImage, held by the context's NICImages and by the views attached to it;
// an idle list's trim destroys it. Thread: its UI thread only.
#include "tkd_api.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class IdleList;
class NICImageClient;

class NICImage : public std::enable_shared_from_this<NICImage> {
public:
    // The views of a picture cover at least this many physical pixels each way.
    static constexpr double kMinTargetPixels = 88;
    // A shown length within this many pixels of the decoded one needs no scaling.
    static constexpr int kSameSizeSlack = 4;

    // The model of url loaded for kind (TKD_URL_*), made and entered on first request; each kind
    // of one address has a model of its own (the native rules differ by kind).
    static std::shared_ptr<NICImage> getImage(UiContext& ctx, const QString& url, int32_t kind = TKD_URL_PEER);
    static void setDevicePixelRatio(UiContext& ctx, double ratio);
    // The decode size: just large enough to cover every client size (logical) at ratio, never
    // larger than the source; 0 x 0 for an unknown source.
    static QSize targetSize(QSize source, const std::vector<QSizeF>& clients, double ratio);

    NICImage(UiContext& ctx, const QString& url, int32_t kind = TKD_URL_PEER);
    NICImage(const NICImage&) = delete;
    NICImage& operator=(const NICImage&) = delete;

    void addClient(NICImageClient& client);
    void removeClient(NICImageClient& client);
    bool isNeedScale(double width, double height) const;

    const QString& url() const { return m_url; }
    int32_t kind() const { return m_kind; }
    tkd_nic* impl() const { return m_impl; }
    QSize srcSize() const { return m_srcSize; }
    const QImage& image() const { return m_image; }
    size_t clientCount() const { return m_clients.size(); }
    IdleList* idleList() const { return m_idleList; }
    int64_t pixels() const { return m_pixels; }
    bool isPendingApply() const { return m_pendingApply; }
    // The last load ended without a picture.
    bool isFailed() const { return m_failed; }

    int getRefId() const;
    void setRefId(int id);

    // The native callback: tkd_nic_DataFn, its record split into its two machine words.
    static void __onDataReady(UiContext& ctx, int32_t index, const uint8_t* data, uint64_t sizeWord);

private:
    friend class IdleList;

    // The key of the context's map: the address for a peer URL, the kind and address otherwise.
    static QString mapKey(const QString& url, int32_t kind);
    void start();
    // The address as log lines give it: scheme and host (peer addresses carry signatures).
    QString shownUrl() const;
    void tryGetImage();
    void loadFailed();
    void tellFailed();
    void retry();
    void applyImageData(tkd_nic_Data data);
    void afterApplyTurn(tkd_nic_Data data);
    void doApplyImageData(tkd_nic_Data data);
    bool onClientsChanged();
    QSize calcImageTargetSize() const;
    void parkIfIdle();
    void destroy();

    UiContext& m_ctx;
    QString m_url;
    int32_t m_kind = TKD_URL_PEER;
    tkd_nic* m_impl = nullptr;
    QSize m_srcSize{0, 0};
    QImage m_image;
    std::vector<NICImageClient*> m_clients;
    IdleList* m_idleList = nullptr;
    int64_t m_pixels = 0;
    bool m_pendingApply = false;
    bool m_clientsChanged = false;
    bool m_failed = false;
};

} // namespace TKD::Nic
