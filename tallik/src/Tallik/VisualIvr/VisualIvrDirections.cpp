#include "Tallik/VisualIvr/VisualIvrDirections.h"

#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/IvrFitText.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

namespace {
constexpr int kCardPadding = 12;
}

VisualIvrDirections::VisualIvrDirections(TKD::UiContext& ctx, const IvrResponse& response, QWidget* parent)
    : IvrStepView(parent), m_ctx(ctx), m_response(response)
{
    setObjectName("ivr.directions");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
}

void VisualIvrDirections::setResponse(const IvrResponse& response)
{
    const bool same = response.street1 == m_response.street1 && response.mapUrl == m_response.mapUrl &&
                      response.workingHoursEnabled == m_response.workingHoursEnabled &&
                      response.workingHours == m_response.workingHours;
    m_response = response;
    if (!same) build();
}

QString VisualIvrDirections::storedMapUrl() const
{
    return IvrContext::isWebUrl(m_response.mapUrl) ? m_response.mapUrl.trimmed() : QString();
}

bool VisualIvrDirections::openInMaps()
{
    return IvrContext::openHttps(m_ctx, CallFlow::FlowMenuUtils::nativeMapUrl(m_ctx, m_response.street1));
}

void VisualIvrDirections::resizeEvent(QResizeEvent* event)
{
    IvrStepView::resizeEvent(event);
    if (width() != m_builtWidth) build();
}

void VisualIvrDirections::build()
{
    m_builtWidth = width();
    clearLayout(m_column);
    QLabel* address = KitLabel::make(m_response.street1, KitFont::semibold(18), QColor::fromRgba(KitColors::darkText));
    address->setObjectName("ivr.directions.address");
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setWordWrap(true);
    m_column->addWidget(address);
    m_column->addSpacing(16);

    auto* content = new QWidget;
    auto* card = new QVBoxLayout(content);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    const int mapWidth = std::max(1, width() - 2 * kCardPadding);
    const int mapHeight = std::max(1, int(mapWidth * 0.6));
    const QString stored = storedMapUrl();
    QWidget* map = stored.isEmpty() ? CallFlow::FlowMenuUtils::googleMapWidget(m_ctx, m_response.street1, mapHeight,
                                                                              mapWidth, std::nullopt)
                                    : CallFlow::FlowMenuUtils::storedMapWidget(m_ctx, mapHeight, stored, mapWidth);
    // The map's fixed size must not widen the page: its holder takes the width it is given.
    auto* holder = new QWidget;
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    holder->setFixedHeight(mapHeight);
    map->setParent(holder);
    card->addWidget(holder);
    card->addSpacing(10);
    auto* linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    QWidget* link =
        Button::withChild(KitLabel::make("View in Maps", KitFont::semibold(16), QColor::fromRgba(KitColors::accent)),
                          [this] { openInMaps(); });
    link->setObjectName("ivr.directions.maps");
    linkRow->addWidget(link);
    card->addLayout(linkRow);
    if (m_response.workingHoursEnabled) {
        auto* hours = new QHBoxLayout;
        hours->setContentsMargins(0, 10, 0, 0);
        QLabel* caption =
            KitLabel::make("Working hours: ", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
        hours->addWidget(caption, 2, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        for (const QString& line : m_response.workingHours) {
            auto* l = new IvrFitText(line, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
            l->setObjectName("ivr.directions.hours");
            lines->addWidget(l);
        }
        hours->addLayout(lines, 3);
        card->addLayout(hours);
    } else {
        card->addSpacing(30);
    }
    auto* box = new RoundBox(content, QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding), 8, Qt::white,
                             RoundBox::popupShadow());
    box->setObjectName("ivr.directions.card");
    m_column->addWidget(box);
    m_column->addSpacing(16);
    m_column->addWidget(new IvrBackButton(m_ctx));
    m_column->addStretch(1);
}

} // namespace Tallik::VisualIvr
