/*
 * Lays out and draws a page with two independent parts: a child widget holding the title above the
 * text, and a picture painted straight onto the page. Each resize pins the words to the bottom
 * edge, while each paint works out the picture's rectangle anew from the current size, so no
 * geometry is stored. The two meet only through proportions: the picture's box ends a third of the
 * height above the bottom, whatever height the words really take.
 */
#include "Tallik/Login/WelcomePage.h"

#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Login {

WelcomePage::WelcomePage(TKD::UiContext& ctx, int index, const QString& title, const QString& text,
                         const QString& picture, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_index(index), m_picture(picture)
{
    setObjectName(QString("welcomePage%1").arg(index));
    m_words = new QWidget(this);
    auto* column = new QVBoxLayout(m_words);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(0);
    m_title =
        new Widgets::RunsText({{title, Widgets::KitFont::bold(36), QColor::fromRgba(Widgets::KitColors::darkText)}},
                              nullptr, true, m_words);
    m_title->setObjectName("welcomeTitle");
    column->addWidget(m_title);
    m_text = Widgets::KitLabel::make(text, Widgets::KitFont::semibold(16), QColor::fromRgba(Widgets::KitColors::grey),
                                     m_words);
    m_text->setObjectName("welcomeText");
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
}

QRectF WelcomePage::pictureRect() const
{
    const double w = width();
    const double h = height();
    const QSize natural = Style::AssetStore::of(m_ctx).naturalSize(m_picture);
    // Height over width; an empty natural size counts as square, which avoids a division by zero.
    const double aspect = natural.isEmpty() ? 1.0 : double(natural.height()) / natural.width();
    // The first picture is the wide one: it takes the page's whole width; the others the middle
    // half. Each is contained whole above the words.
    const QRectF box =
        m_index == 0 ? QRectF(0, h / 12, w, h - h / 12 - h / 3) : QRectF(w / 4, h / 6, w / 2, h - h / 6 - h / 3);
    // side is the drawn width. On a 400 x 600 page that is not the first, the box is 200 x 300; a
    // picture twice as high as wide gets min(200, 300 / 2) = 150, so it is drawn 150 x 300.
    const double side = std::max(0.0, std::min(box.width(), box.height() / aspect));
    return {box.center().x() - side / 2, box.center().y() - side * aspect / 2, side, side * aspect};
}

void WelcomePage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = pictureRect();
    if (!r.isEmpty()) Style::AssetStore::of(m_ctx).paint(p, r, m_picture);
}

void WelcomePage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int w = std::min(kColumnWidth, width());
    // The wrapped text needs more height in a narrow column. The size hint serves when the layout
    // reports no height for this width.
    const int h =
        m_words->layout()->heightForWidth(w) > 0 ? m_words->layout()->heightForWidth(w) : m_words->sizeHint().height();
    m_words->setGeometry((width() - w) / 2, height() - h, w, h);
}

} // namespace Tallik::Login
