#pragma once
// Tallik::Chat::ChatsListPictures: the avatar pictures of a painted list: a client of the shared
// picture model of each address it was asked for, at the largest size asked, that redraws the
// list when a picture arrives. Owned by the list's delegate; the views leave the models with it.
#include "TKD/Nic/NICImageClient.h"

#include <QHash>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>

class QImage;

namespace TKD {
class UiContext;
}
namespace TKD::Nic {
class NICImage;
}

namespace Tallik::Chat {

class ChatsListPictures {
public:
    ChatsListPictures(TKD::UiContext& ctx, QWidget* view) : m_ctx(ctx), m_view(view) {}
    ~ChatsListPictures();
    ChatsListPictures(const ChatsListPictures&) = delete;
    ChatsListPictures& operator=(const ChatsListPictures&) = delete;

    // The decoded picture of url, or null while there is none (the model is asked for it).
    const QImage* picture(const QString& url, QSizeF size);

private:
    struct Client : TKD::Nic::NICImageClient {
        ChatsListPictures* owner = nullptr;
        QSizeF size;
        std::shared_ptr<TKD::Nic::NICImage> image;
        double clientWidth() const override { return size.width(); }
        double clientHeight() const override { return size.height(); }
        void _update() override;
    };

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_view;
    QHash<QString, std::shared_ptr<Client>> m_clients;
};

} // namespace Tallik::Chat
