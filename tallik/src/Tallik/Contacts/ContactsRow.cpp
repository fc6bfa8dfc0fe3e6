/*
 * Lays out one ContactTile per contact of a filter, left to right, inside a scroll area whose
 * height is fixed. The filter reports changes through the listener mixin, and rebuild() then
 * matches tiles to contacts by position, reusing existing tiles first. The scroll offset can be
 * kept in the window's ScrollOffsets under a key. The constructor registers the row with the
 * filter by raw pointer, so the destructor has to take it off again.
 */
#include "Tallik/Contacts/ContactsRow.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/Widgets/Lists/ScrollOffsets.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace Tallik::Contacts {

ContactsRow::ContactsRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter, double tileHeight,
                         double tileWidth, ContactTile::OnTap onTap, bool showBio, Options options, QWidget* parent)
    : QScrollArea(parent),
      m_ctx(ctx),
      m_filter(std::move(filter)),
      m_height(tileHeight),
      m_width(tileWidth),
      m_onTap(std::move(onTap)),
      m_showBio(showBio),
      m_options(options)
{
    setObjectName("contactsRow");
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The bottom padding is counted in the height and again as the layout's margin, so a tile
    // keeps its full height: 120 with a padding of 5 gives a row of 125.
    setFixedHeight(static_cast<int>(tileHeight + options.paddingBottom));
    auto* box = new QWidget;
    box->setObjectName("contactsRowTiles");
    m_row = new QHBoxLayout(box);
    m_row->setContentsMargins(kSide, 0, kSide, static_cast<int>(options.paddingBottom));
    m_row->setSpacing(kGap);
    setWidget(box);
    if (m_options.closingWidget) m_options.closingWidget->setParent(box);
    if (m_filter) {
        m_filter->addListener(this);
        listensToContacts = true;
    }
    rebuild();
    if (!m_options.restorationId.isEmpty()) {
        // The row comes back where the last row under the same key was left.
        QScrollBar* bar = horizontalScrollBar();
        // The bar has no range until the tiles are laid out, so the offset is applied when the
        // range changes and not here.
        m_restore = connect(bar, &QScrollBar::rangeChanged, this, [this] {
            if (const auto saved = m_ctx.single<Widgets::ScrollOffsets>().find(m_options.restorationId))
                horizontalScrollBar()->setValue(static_cast<int>(std::lround(*saved)));
        });
        m_store = connect(bar, &QScrollBar::valueChanged, this,
                          [this](int v) { m_ctx.single<Widgets::ScrollOffsets>().store(m_options.restorationId, v); });
    }
}

ContactsRow::~ContactsRow()
{
    // Taking the row apart moves the bar: that is no scroll of the user's.
    disconnect(m_restore);
    disconnect(m_store);
    // The filter is shared and may outlive the row, so it must not keep this pointer.
    if (m_filter) m_filter->delListener(this);
}

int ContactsRow::tileCount() const
{
    int n = 0;
    for (int i = 0; i < m_row->count(); ++i)
        if (dynamic_cast<ContactTile*>(m_row->itemAt(i)->widget())) ++n;
    return n;
}

void ContactsRow::rebuild()
{
    // The tiles stay by position and take their new contacts, so an open panel stays open.
    QWidget* closing = m_options.closingWidget;
    std::vector<ContactTile*> tiles;
    // Taking an item out of the layout leaves its widget alive; only the layout item is deleted.
    // The trailing stretch has no widget and goes with its item.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (auto* tile = dynamic_cast<ContactTile*>(item->widget()))
            tiles.push_back(tile);
        else if (QWidget* w = item->widget(); w && w != closing) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const uint32_t size = m_filter ? m_filter->size() : 0;
    for (uint32_t i = 0; i < size; ++i) {
        auto contact = m_filter->at(i);
        if (contact->handle()) contact->loadFullInfo();
        // With 5 tiles and 3 contacts, tiles 0 to 2 take the contacts and tiles 3 and 4 are
        // dropped below. With 5 contacts and 3 tiles, two new tiles are made.
        if (i < tiles.size()) {
            // This call takes the width before the height, the reverse of the constructor call
            // below.
            tiles[i]->setContactAndSize(std::move(contact), m_width, m_height);
            m_row->addWidget(tiles[i]);
        } else {
            m_row->addWidget(new ContactTile(m_ctx, contact, m_height, m_onTap, m_showBio, true, m_width,
                                             {.baseHeight = m_options.baseHeight, .showActions = m_options.showActions}));
        }
    }
    for (size_t i = size; i < tiles.size(); ++i) {
        tiles[i]->hide();
        tiles[i]->deleteLater();
    }
    if (closing) m_row->addWidget(closing, 0, Qt::AlignTop);
    // The stretch takes up spare width, so a few tiles stay packed at the left.
    m_row->addStretch(1);
}

void ContactsRow::setTileSize(double tileHeight, double tileWidth, double paddingBottom, QWidget* closingWidget)
{
    m_height = tileHeight;
    m_width = tileWidth;
    m_options.paddingBottom = paddingBottom;
    setFixedHeight(static_cast<int>(tileHeight + paddingBottom));
    m_row->setContentsMargins(kSide, 0, kSide, static_cast<int>(paddingBottom));
    if (closingWidget != m_options.closingWidget) {
        if (QWidget* old = m_options.closingWidget) {
            m_row->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
        // Must be set before rebuild(), which keeps the widget stored here and drops other widgets
        // that are not tiles.
        m_options.closingWidget = closingWidget;
        if (closingWidget) closingWidget->setParent(widget());
    }
    rebuild();
}

void ContactsRow::wheelEvent(QWheelEvent* e)
{
    QScrollBar* bar = horizontalScrollBar();
    // Rolling the wheel away gives a positive delta and moves towards the start: from 300, a delta
    // of 120 leads to 180. The bar clamps the value to its range.
    bar->setValue(bar->value() - e->angleDelta().y());
    e->accept();
}

} // namespace Tallik::Contacts
