// Painted pieces of the kit on white: a row of avatars with their rings, status dots and badges;
// the audio player row in each state over a fixed waveform; every country flag of the calling
// codes table.
#include "Avatars/AvatarFixture.h"
#include "GalleryShots.h"
#include "Media/MediaFixture.h"
#include "TKD/TkdAudioPlayerState.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Media/AudioPlayer.h"
#include "Tallik/Widgets/Badges/StatusDot.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "TallikUtils/CallingCodes.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

#include <memory>

using namespace Tallik::Widgets;

namespace {

// Draws parts of the kit into plain widgets on white and hands each one to Gallery::golden or
// Gallery::shoot under its picture name. Avatars, dots, badges and flags are painted by closures
// that PaintedRow runs inside its paint event; the audio player is a widget that
// AudioPlayer::build makes. The closures reach the fixture through captured references or this and
// run at paint time, not when they are added, so a row has to be painted while its test body is
// still running.
class AvatarGallery : public AvatarFixture {
protected:
    void SetUp() override
    {
        AvatarFixture::SetUp();
        ASSERT_TRUE(Tallik::Style::AssetStore::of(ctx()).fontsRegistered());
    }
    static TKD::TkdAvatarInfo info(QString initials, bool tallik, int index)
    {
        TKD::TkdAvatarInfo i;
        i.initials = std::move(initials);
        i.isTallik = tallik;
        i.defaultIndex = index;
        return i;
    }
};

// A widget that paints its cells, one every step pixels.
class PaintedRow : public QWidget {
public:
    PaintedRow(std::vector<std::function<void(QPainter&)>> cells, int step, int height)
        : m_cells(std::move(cells)), m_step(step)
    {
        // The extra 8 leaves a margin on the right equal to the one on the left. The 18 cells of
        // the avatar row at step 56 give 1016 pixels: the last cell starts at 960 and ends at
        // 1008.
        setFixedSize(int(m_cells.size()) * step + 8, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (size_t i = 0; i < m_cells.size(); ++i) {
            // Save and restore keep each translate from adding to the one before, and keep a
            // cell's pen, brush or font out of the next cell.
            p.save();
            p.translate(8 + int(i) * m_step, 8);
            m_cells[i](p);
            p.restore();
        }
    }

private:
    std::vector<std::function<void(QPainter&)>> m_cells;
    int m_step;
};

TEST_F(AvatarGallery, AvatarRow)
{
    // The status dots below look up ids 1 to 3 through userOf() and dereference the result, so an
    // id added to that loop needs an entry here, before startClient().
    users[1] = FakeUser{1, "Ann Lee", "", 1};
    users[2] = FakeUser{1, "Bob", "", 3};
    users[3] = FakeUser{1, "Cy", "", 5};
    startClient();
    std::vector<std::function<void(QPainter&)>> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back([&, i](QPainter& p) { Avatar2::paintDefault(ctx(), p, {0, 0}, info("AL", false, i), 48, 48); });
    // Four cells, single then dual border, each with the tallik flag on and off. The index stays 3
    // so that the cells differ in nothing else.
    for (AvatarBorderType b : {AvatarBorderType::single, AvatarBorderType::dual})
        for (bool tallik : {true, false})
            cells.push_back([&, b, tallik](QPainter& p) {
                Avatar2::Style s;
                s.border = b;
                Avatar2::paintDefault(ctx(), p, {0, 0}, info("B", tallik, 3), 48, 48, s);
            });
    for (uint64_t id : {1, 2, 3})
        cells.push_back([&, id](QPainter& p) {
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("C", false, int(id)), 48, 48);
            // Painted after the avatar so that it lies on top; 36 + 12 = 48 puts the dot flush
            // with the avatar's right and bottom edges.
            StatusDot::paint(p, QRectF(36, 36, 12, 12), UserStatus::statusColor(ctx(), *userOf(id)));
        });
    cells.push_back([](QPainter& p) { Avatar2::paintPlus(p, {0, 0}, 12, 48, 48); });
    for (int n : {7, 42, 101}) cells.push_back([n](QPainter& p) { UnreadBadge::paint(p, {0, 16}, n); });
    PaintedRow row(std::move(cells), 56, 64);
    UiSupport::UiFixture::onWhite(row);
    row.show();
    Gallery::golden(row, "avatar_row");
}

TEST_F(AvatarGallery, EveryCountryFlag)
{
    QStringList isos;
    // The set answers whether a code was seen, while isos keeps the order of first appearance,
    // which a QSet would not keep. Countries with several calling codes thus get one flag.
    QSet<QString> seen;
    for (const auto& e : TallikUtils::CallingCodes::instance().entries())
        if (!seen.contains(e.countryIsoCode())) {
            seen.insert(e.countryIsoCode());
            isos << e.countryIsoCode();
        }
    ASSERT_GT(isos.size(), 200);
    constexpr int kPerRow = 20;
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::vector<std::function<void(QPainter&)>> line;
    for (qsizetype i = 0; i < isos.size(); ++i) {
        const QString iso = isos[i];
        // iso is captured by value because the closure runs long after this turn of the loop has
        // ended.
        line.push_back([this, iso](QPainter& p) {
            Tallik::Pnv::CountryFlag::paint(ctx(), p, QRectF(0, 0, 28, 20), iso);
        });
        // A row is flushed when full or at the last flag, so 45 flags would make rows of 20, 20
        // and 5, and 40 would make two rows with no empty third.
        if (line.size() == kPerRow || i + 1 == isos.size()) {
            column->addWidget(new PaintedRow(std::move(line), 36, 28));
            line.clear();
        }
    }
    UiSupport::UiFixture::onWhite(sheet);
    sheet.adjustSize();
    sheet.show();
    Gallery::shoot(sheet, "flags_all");
}

class AudioGallery : public MediaFixture {
protected:
    static TKD::TkdAudioPlayerState stateOf(int status, double loaded, double position, int duration)
    {
        TKD::TkdAudioPlayerState s;
        // A formula in place of random numbers gives the same bars on each run. Values stay within
        // 50 to 249: i = 1 gives 98, i = 2 gives 168 and i = 3 wraps round to 60.
        for (int i = 0; i < 75; ++i) s.waveform.push_back(50 + (i * 37 + i * i * 11) % 200);
        s.status = status;
        s.loaded = loaded;
        s.position = position;
        s.duration = duration;
        return s;
    }
};

TEST_F(AudioGallery, PlayerStates)
{
    struct Shot {
        const char* name;
        TKD::TkdAudioPlayerState state;
        bool golden;
    };
    TKD::TkdAudioPlayerState failed = stateOf(6, 0, 0, 0);
    failed.errorText = "Media download failed";
    // Idle and downloading share status 0 and differ just in the loaded fraction, 0 against 0.6.
    const Shot shots[] = {
        {"audio_player_idle", stateOf(0, 0, 0, 0), false},
        {"audio_player_downloading", stateOf(0, 0.6, 0, 0), false},
        {"audio_player_playing", stateOf(3, 1, 0.45, 83), true},
        {"audio_player_paused", stateOf(4, 1, 0.7, 3725), false},
        {"audio_player_error", failed, false},
    };
    for (const Shot& s : shots) {
        // The row has no parent widget, so the unique_ptr owns it and deletes it before the next
        // state is built.
        std::unique_ptr<QWidget> row(AudioPlayer::build(
            ctx(), [] {}, [](double) {}, s.state, 240));
        onWhite(*row);
        row->adjustSize();
        row->show();
        if (s.golden)
            Gallery::golden(*row, s.name);
        else
            Gallery::shoot(*row, s.name);
    }
}

} // namespace
