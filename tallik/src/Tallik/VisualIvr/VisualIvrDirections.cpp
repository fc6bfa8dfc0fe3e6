/*
 * Shows an address with a map, a link that opens it in a maps page, and the working hours. build()
 * makes the lasting frame once; buildMap() and buildHours() fill their own parts of it and can run
 * again on their own. setResponse() compares the new answer with the stored one and redoes just
 * the parts whose data changed, while resizeEvent() redoes the map when the width changes.
 */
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
// Counts twice: as the card's margin and, on both sides, in the map width buildMap() works out.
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

// The comparison needs the old response, and buildMap() and buildHours() read the new one, so the
// assignment stands between them. An equal answer rebuilds nothing, which keeps the map from being
// made again on repeated answers.
void VisualIvrDirections::setResponse(const IvrResponse& response)
{
    const bool addressChanged = response.street1 != m_response.street1;
    const bool mapChanged = addressChanged || response.mapUrl != m_response.mapUrl;
    const bool hoursChanged = response.workingHoursEnabled != m_response.workingHoursEnabled ||
                              response.workingHours != m_response.workingHours;
    m_response = response;
    if (addressChanged) m_address->setText(m_response.street1);
    if (mapChanged) buildMap();
    if (hoursChanged) buildHours();
}

// An empty result tells buildMap() to make the map from the address instead.
QString VisualIvrDirections::storedMapUrl() const
{
    return IvrContext::isWebUrl(m_response.mapUrl) ? m_response.mapUrl.trimmed() : QString();
}

// Goes by the street address even when the card shows a stored map.
bool VisualIvrDirections::openInMaps()
{
    return IvrContext::openHttps(m_ctx, CallFlow::FlowMenuUtils::nativeMapUrl(m_ctx, m_response.street1));
}

void VisualIvrDirections::resizeEvent(QResizeEvent* event)
{
    IvrStepView::resizeEvent(event);
    // buildMap() records the width it built for, so a change of height alone keeps the present
    // map.
    if (width() != m_builtWidth) buildMap();
}

void VisualIvrDirections::build()
{
    m_address = KitLabel::make(m_response.street1, KitFont::semibold(18), QColor::fromRgba(KitColors::darkText));
    m_address->setObjectName("ivr.directions.address");
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setWordWrap(true);
    m_column->addWidget(m_address);
    m_column->addSpacing(16);

    auto* content = new QWidget;
    auto* card = new QVBoxLayout(content);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    // The map's fixed size must not widen the page: its holder takes the width it is given.
    m_mapHolder = new QWidget;
    m_mapHolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    card->addWidget(m_mapHolder);
    card->addSpacing(10);
    auto* linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    QWidget* link =
        Button::withChild(KitLabel::make("View in Maps", KitFont::semibold(16), QColor::fromRgba(KitColors::accent)),
                          [this] { openInMaps(); });
    link->setObjectName("ivr.directions.maps");
    linkRow->addWidget(link);
    card->addLayout(linkRow);
    m_hours = new QVBoxLayout;
    m_hours->setContentsMargins(0, 0, 0, 0);
    m_hours->setSpacing(0);
    card->addLayout(m_hours);
    auto* box = new RoundBox(content, QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding), 8, Qt::white,
                             RoundBox::popupShadow());
    box->setObjectName("ivr.directions.card");
    m_column->addWidget(box);
    m_column->addSpacing(16);
    m_column->addWidget(new IvrBackButton(m_ctx));
    m_column->addStretch(1);
    // These come last because they fill m_mapHolder and m_hours, which must exist by now.
    buildMap();
    buildHours();
}

void VisualIvrDirections::buildMap()
{
    m_builtWidth = width();
    if (m_map) {
        // Deletion waits for the event loop, so the old map is hidden now to keep it from showing
        // along with the new one.
        m_map->hide();
        m_map->deleteLater();
    }
    const int mapWidth = std::max(1, width() - 2 * kCardPadding);
    const int mapHeight = std::max(1, int(mapWidth * 0.6));
    const QString stored = storedMapUrl();
    m_map = stored.isEmpty()
                ? CallFlow::FlowMenuUtils::googleMapWidget(m_ctx, m_response.street1, mapHeight, mapWidth, std::nullopt)
                : CallFlow::FlowMenuUtils::storedMapWidget(m_ctx, mapHeight, stored, mapWidth);
    // The holder has no layout, so it doesn't take its height from the map and has to be told.
    m_mapHolder->setFixedHeight(mapHeight);
    m_map->setParent(m_mapHolder);
    // A widget given a new parent stays hidden until it is shown explicitly.
    m_map->show();
}

void VisualIvrDirections::buildHours()
{
    // Cleared for both cases, so hours that were switched off leave just the 30 px gap, and lines
    // of an earlier answer don't pile up.
    clearLayout(m_hours);
    if (!m_response.workingHoursEnabled) {
        m_hours->addSpacing(30);
        return;
    }
    auto* hours = new QHBoxLayout;
    hours->setContentsMargins(0, 10, 0, 0);
    QLabel* caption = KitLabel::make("Working hours: ", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
    hours->addWidget(caption, 2, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    for (const QString& line : m_response.workingHours) {
        auto* l = new IvrFitText(line, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
        l->setObjectName("ivr.directions.hours");
        lines->addWidget(l);
    }
    // Stretch 3 against the caption's 2: of 300 px to share, the lines get 180 and the caption
    // 120.
    hours->addLayout(lines, 3);
    m_hours->addLayout(hours);
}

} // namespace Tallik::VisualIvr
