/*
 * Lays out the QR page and keeps its code box in step with the shared QR state. Building the page
 * starts the session request if none exists yet, and from then on each notice from the state makes
 * the code box refresh itself. The rest of the page is fixed once built. The page owns no request,
 * so leaving it stops only its listening, and the session goes on for the next visit.
 */
#include "Tallik/Login/LoginWithQRWidget.h"

#include "Tallik/Login/AccentRow.h"
#include "Tallik/Login/QRCodeArea.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Login {

namespace {

using namespace Widgets;

// The step's number on a 26 px light-blue square.
class StepBadge : public QWidget {
public:
    StepBadge(const QString& number, QWidget* parent) : QWidget(parent), m_number(number) { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::selectionBlue));
        // Drawn by hand over the whole widget, with 4 px corners. The number then takes the white
        // pen set below, as the square itself has no outline.
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.setPen(Qt::white);
        p.setFont(KitFont::bold(14));
        p.drawText(rect(), Qt::AlignCenter, m_number);
    }

private:
    QString m_number;
};

// Builds one line from pairs of text and a flag for semibold. Step 2, for example, passes six
// pairs: "Go to " is regular, "Profile" semibold, " > " regular and so on. The spaces belong to
// the texts, as the runs are joined without any.
RunsText* stepText(std::vector<std::pair<QString, bool>> parts)
{
    std::vector<RunsText::Run> runs;
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    for (const auto& [text, strong] : parts)
        runs.push_back({text, strong ? KitFont::semibold(16) : KitFont::regular(16), dark});
    return new RunsText(std::move(runs), nullptr, false);
}

} // namespace

QWidget* LoginWithQRWidget::buildListItem(const QString& number, QWidget* text)
{
    // Made without a parent: the layout the item is added to gives it one. The caller must add it
    // or delete it.
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new StepBadge(number, item));
    row->addSpacing(12);
    // The text comes in without a parent too, and from here on it is deleted with the item.
    text->setParent(item);
    row->addWidget(text);
    // Takes up the spare width, so the text stays next to its badge.
    row->addStretch(1);
    return item;
}

LoginWithQRWidget::LoginWithQRWidget(TKD::UiContext& ctx, ToPage toPage, LoginQRState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName("loginWithQR");
    // The session is asked for when the page is first shown; later visits find it.
    state.initIfNeed();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addStretch(1);
    auto* title =
        KitLabel::make("Welcome to Tallik", KitFont::semibold(24), QColor::fromRgba(KitColors::darkText), this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* steps = new QWidget(this);
    auto* list = new QVBoxLayout(steps);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addSpacing(25);
    list->addWidget(buildListItem("1", stepText({{"Open Tallik on your phone", false}})));
    list->addSpacing(15);
    list->addWidget(buildListItem("2", stepText({{"Go to ", false},
                                                 {"Profile", true},
                                                 {" > ", false},
                                                 {"Account settings", true},
                                                 {" > ", false},
                                                 {"Link new Device", true}})));
    list->addSpacing(15);
    list->addWidget(buildListItem("3", stepText({{"Point your phone at this screen to capture the QR Code", false}})));
    // No wider than its longest step, so the block is centred as a whole while the badges stay in
    // one column. Centring each step by itself would put them out of line.
    steps->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    column->addWidget(steps, 0, Qt::AlignHCenter);

    column->addSpacing(30);
    m_area = new QRCodeArea(ctx, state, this);
    column->addWidget(m_area, 0, Qt::AlignHCenter);
    column->addSpacing(25);
    auto* hint = KitLabel::make("Don't have an account? Scan QR code above to signup on your phone or click the link "
                                "below to signup/login in this app.",
                                KitFont::regular(16), QColor::fromRgba(KitColors::darkText), this);
    hint->setObjectName("qrHint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setMaximumWidth(420);
    // As wide as it may be, and as high as its lines at that width (a new policy drops that flag).
    QSizePolicy hintPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    hintPolicy.setHeightForWidth(true);
    hint->setSizePolicy(hintPolicy);
    auto* hintRow = new QHBoxLayout;
    hintRow->addStretch(1);
    // The large factor gives the hint nearly all the width up to its maximum. In a row of 500 px
    // it gets 420 and the side stretches share the other 80. In a narrower row it shrinks and
    // wraps onto more lines.
    hintRow->addWidget(hint, 420);
    hintRow->addStretch(1);
    column->addLayout(hintRow);
    column->addSpacing(25);
    // toPage is copied into the handler, as the parameter is gone by the time of a press. An empty
    // function makes the button do nothing.
    m_phone = Button::withChild(AccentRow::build(ctx, "assets/img/phone.svg", "Continue using phone number"), [toPage] {
        if (toPage) toPage(LoginPage::phone);
    });
    m_phone->setObjectName("qrToPhone");
    column->addWidget(m_phone);
    column->addStretch(1);

    // A QPointer turns null when the box is deleted, so a notice that comes during the page's
    // teardown is skipped.
    QPointer<QRCodeArea> area(m_area);
    m_listener = state.addListener([area] {
        if (area) area->refresh();
    });
}

LoginWithQRWidget::~LoginWithQRWidget()
{
    // Needed because the state lives longer than the page, and each visit would otherwise leave
    // one more listener in it.
    m_state.removeListener(m_listener);
}

} // namespace Tallik::Login
