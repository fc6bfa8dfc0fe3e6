/*
 * Builds the bubble from the episode record in the message's metadata. The header sets the logo
 * beside a column of two text lines and the play pill, and the message text is joined to it last;
 * a message without the record is shown as plain text content. The logo asks the image cache for
 * its picture at the first paint, not at construction, and a later notice from the cache only
 * repaints it.
 */
#include "Tallik/Chat/Messages/PodcastMessage.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/Nic/NICImageClient.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazPodcastEpisodeInfo;
namespace KitFont = Widgets::KitFont;
namespace H = History;

namespace {

// The three lines are separate parts to MsgText::build, numbered after kQuoteHeader so that they
// differ from it and from one another.
constexpr int64_t kNamePart = H::SelectionKey::kQuoteHeader + 1;
constexpr int64_t kTitlePart = H::SelectionKey::kQuoteHeader + 2;
constexpr int64_t kDurationPart = H::SelectionKey::kQuoteHeader + 3;

// The logo through the network image cache, cropped to fill its square; a centred 40 px spinner
// until the picture is there.
class PodcastLogo : public Element, public TKD::Nic::NICImageClient {
public:
    PodcastLogo(TKD::UiContext& ctx, QString url) : m_ctx(ctx), m_url(std::move(url))
    {
        add(std::make_unique<Elements::Spinner>(ctx, 40, 3, QColor(MsgColors::accent)));
    }
    ~PodcastLogo() override
    {
        // The image was given a reference to this element, so it is withdrawn before the element
        // goes. An element never painted, or with an empty address, has no image to leave.
        if (m_image) m_image->removeClient(*this);
    }
    QSizeF layout(double) override
    {
        // The square is the same size with or without a picture, so the spinner is simply centred
        // in it and the width offered is ignored.
        const double s = PodcastMessage::kLogo;
        Element& spinner = *m_children.front();
        spinner.layout(s);
        spinner.setPos({(s - spinner.size().width()) / 2, (s - spinner.size().height()) / 2});
        setSize({s, s});
        return size();
    }
    void paint(QPainter& painter) const override
    {
        // Attached to the cache once shown, as its views are.
        if (!m_image && !m_url.isEmpty()) {
            // Painting is const, hence the mutable handle and the cast. Once m_image is set later
            // paints skip this block, so the client is added once.
            m_image = TKD::Nic::NICImage::getImage(m_ctx, m_url);
            m_image->addClient(const_cast<PodcastLogo&>(*this));
        }
        const QImage* image = m_image ? &m_image->image() : nullptr;
        if (!image || image->isNull()) return paintChildren(painter);
        const QRectF box(QPointF(), size());
        // The larger ratio covers the whole square and the clip cuts the overhang. A 160 x 100
        // picture in the 80 px square scales by max(0.5, 0.8) = 0.8 to 128 x 80 and is drawn from
        // x = -24, losing 24 px on each side.
        const double scale = std::max(box.width() / image->width(), box.height() / image->height());
        const QSizeF drawn(image->width() * scale, image->height() * scale);
        painter.save();
        painter.setClipRect(box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2),
                                 drawn),
                          *image);
        painter.restore();
    }
    double clientWidth() const override { return PodcastMessage::kLogo; }
    double clientHeight() const override { return PodcastMessage::kLogo; }
    // The arriving picture does not change the size, so no relayout is needed.
    void _update() override { repaint(); }

private:
    TKD::UiContext& m_ctx;
    const QString m_url;
    mutable std::shared_ptr<TKD::Nic::NICImage> m_image;
};

} // namespace

QString PodcastMessage::durationText(int64_t seconds)
{
    // A negative length counts as zero. Minutes are not split into hours: 125 gives "2:05 min" and
    // 3725 gives "62:05 min".
    if (seconds < 0) seconds = 0;
    const int64_t s = seconds % 60;
    return QString::number(seconds / 60) + (s < 10 ? QStringLiteral(":0") : QStringLiteral(":")) + QString::number(s) +
           QStringLiteral(" min");
}

std::unique_ptr<Element> PodcastMessage::_playButton(const ZazPodcastEpisodeInfo& info) const
{
    TKD::UiContext& ctx = ui();
    auto row = FlexElement::row();
    row->add(std::make_unique<Elements::Icon>(ctx, QStringLiteral("assets/img/play_circle.svg"), QSizeF(20, 20),
                                              QColor(Qt::white)),
             FlexElement::Align::center);
    // A PaintElement without a painter draws nothing and serves as a spacer.
    row->add(std::make_unique<PaintElement>(QSizeF(6, 1)));
    H::ChatText text;
    text.spans.push_back(MsgText::span(durationText(info.duration), KitFont::semibold(14), QColor(Qt::white)));
    text.softWrap = false;
    text.selectable = false;
    row->add(MsgText::build(*this, kDurationPart, std::move(text)), FlexElement::Align::center);
    auto pill = std::make_unique<BoxElement>(std::move(row));
    pill->padding({10, 6, 14, 6}).ground(QColor::fromRgba(kPlayColor), Corners::all(16));
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    // The address is copied into the handler, because a click comes after the info reference of
    // this call has ended.
    act.onClick = [&ctx, url = info.player] { MsgUrl::open(ctx, url); };
    pill->setInteraction(std::move(act));
    return pill;
}

std::unique_ptr<Element> PodcastMessage::_header(const ZazPodcastEpisodeInfo& info) const
{
    auto column = FlexElement::column();
    // Both lines stay on one row and end in an ellipsis when too long, so a long title does not
    // make the header taller.
    const auto line = [&](const QString& s, QFont font, QRgb color, int64_t part) {
        H::ChatText t;
        t.spans.push_back(MsgText::span(s, std::move(font), QColor::fromRgba(color)));
        t.softWrap = false;
        t.overflow = H::ChatTextOverflow::ellipsis;
        column->add(MsgText::build(*this, part, std::move(t)));
    };
    line(info.name, KitFont::semibold(16), MsgColors::text, kNamePart);
    line(info.title, KitFont::regular(14), MsgColors::grey, kTitlePart);
    column->add(std::make_unique<PaintElement>(QSizeF(1, 8)));
    column->add(_playButton(info));
    auto row = FlexElement::row();
    row->add(std::make_unique<PodcastLogo>(ui(), info.logo), FlexElement::Align::end);
    row->add(std::make_unique<PaintElement>(QSizeF(16, 1)));
    row->add(std::move(column), FlexElement::Align::end, true);
    return row;
}

std::unique_ptr<Element> PodcastMessage::createContent()
{
    const auto* info = message->metaAs<ZazPodcastEpisodeInfo>();
    if (!info) return displayTextContent();
    return KindContent::withText(*this, _header(*info), false);
}

} // namespace Tallik::Chat::Messages
