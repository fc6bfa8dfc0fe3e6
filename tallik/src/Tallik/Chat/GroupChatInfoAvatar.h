#pragma once
// Tallik::Chat::GroupChatInfoAvatar: the chat's avatar (ChatAvatar: its member tiles, or the
// default group picture without members to show) as a square tile with a corner radius and no
// border. In an area taller than wide (withBackdrop) the square sits centred over a blurred copy
// of itself that fills the area, clipped to the radius. It repaints when a member's picture
// arrives and when the page tells it that the chat changed.
#include "Tallik/Chat/ChatsListPictures.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class GroupChatInfoAvatar : public QWidget {
public:
    static constexpr double kBlurSigma = 10;

    GroupChatInfoAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, double radius, bool withBackdrop,
                        QWidget* parent = nullptr);

    // The area's avatar: the square alone when width >= height, else over the blurred copy.
    static QWidget* build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, double width,
                          double height, double radius);

    bool withBackdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage tile(double side) const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    double m_radius;
    bool m_backdrop;
    // Asked while painting.
    mutable ChatsListPictures m_pictures;
};

} // namespace Tallik::Chat
