/*
 * Keeps one image client per address and hands the delegate the decoded picture if there is one.
 * The clients stay registered until the destructor, as a repaint asks again.
 */
#include "Tallik/Chat/ChatsListPictures.h"

#include "TKD/Nic/NICImage.h"

#include <QImage>

namespace Tallik::Chat {

ChatsListPictures::~ChatsListPictures()
{
    for (const auto& c : m_clients)
        if (c->image) c->image->removeClient(*c);
}

const QImage* ChatsListPictures::picture(const QString& url, QSizeF size)
{
    // Other addresses get no client at all.
    if (!url.startsWith(QStringLiteral("https://"))) return nullptr;
    std::shared_ptr<Client>& c = m_clients[url];
    if (!c) {
        c = std::make_shared<Client>();
        c->owner = this;
        c->size = size;
        c->image = TKD::Nic::NICImage::getImage(m_ctx, url);
        if (c->image) c->image->addClient(*c);
    } else if (size.width() > c->size.width() || size.height() > c->size.height()) {
        // The size only grows: 40x40 held and 30x60 asked gives 40x60.
        c->size = size.expandedTo(c->size);
        if (c->image) {
            c->image->removeClient(*c);
            c->image->addClient(*c);
        }
    }
    return c->image && !c->image->image().isNull() ? &c->image->image() : nullptr;
}

void ChatsListPictures::Client::_update()
{
    if (owner && owner->m_view) owner->m_view->update();
}

} // namespace Tallik::Chat
