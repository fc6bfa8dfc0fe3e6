#include "Tallik/Widgets/CardLayoutWidget.h"

#include "Tallik/Widgets/PictureSources.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/TallikProgressDialog.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Widgets {

CardLayoutWidget::CardLayoutWidget(Config config, QWidget* parent) : QWidget(parent), m_config(std::move(config))
{
    if (m_config.page) m_hold = std::make_unique<Utils::PageHold>(m_config.page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("cardScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_config.avatarBuilder)
        column->addWidget(m_config.avatarBuilder(kAvatarSize, kAvatarSize), 0, Qt::AlignHCenter);
    column->addSpacing(kAvatarGap);
    if (m_config.infoBuilder) {
        QWidget* info = m_config.infoBuilder(1.0);
        info->setFixedWidth(kColumnWidth);
        column->addWidget(info, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    m_scroll->setWidget(holder);
    outer->addWidget(m_scroll);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int initial = static_cast<int>(m_config.initialScrollOffset);
    if (initial > 0) {
        // The range is known once the column is laid out.
        QObject::connect(bar, &QScrollBar::rangeChanged, this, [bar, initial](int, int max) {
            if (max >= initial && bar->value() == 0) bar->setValue(initial);
        });
    }
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_config.onScroll) m_config.onScroll(value);
    });
}

CardLayoutWidget::~CardLayoutWidget() = default;

QWidget* CardLayoutWidget::avatarWithSelector(TKD::UiContext& ctx, QWidget* avatar,
                                              std::function<void(const QString& file)> onPicked)
{
    auto* box = new QWidget;
    box->setFixedSize(avatar->size().isEmpty() ? QSize(kAvatarSize, kAvatarSize) : avatar->size());
    avatar->setParent(box);
    avatar->move(0, 0);
    auto* change = new QPushButton("Change photo", box);
    change->setObjectName("changePhoto");
    change->setCursor(Qt::PointingHandCursor);
    change->setFixedHeight(36);
    change->setStyleSheet(QString("QPushButton { background: white; color: %1; border: none; border-radius: 18px;"
                                  " font-size: 14px; }")
                              .arg(KitColors::css(KitColors::darkText)));
    change->setGeometry(16, box->height() - 16 - 36, box->width() - 32, 36);
    QObject::connect(change, &QPushButton::clicked, change, [&ctx, onPicked] {
        TallikProgressDialog::show(ctx);
        // Through the window's picture sources, so the picked file may be shown as a "file://" picture.
        PictureSources::pick(ctx, [&ctx, onPicked](std::optional<QString> path) {
            TallikProgressDialog::hide(ctx);
            if (path && onPicked) onPicked(*path);
        });
    });
    return box;
}

} // namespace Tallik::Widgets
