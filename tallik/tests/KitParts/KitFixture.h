#pragma once
// The kit's tests share the window fixture (manual clock, fake core, fonts, grabs), and a scripted
// audio-activity state.
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Media/AudioActivityState.h"

#include <map>

// The tests name only the options they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using KitFixture = UiSupport::UiFixture;

class FakeAudioActivity : public Tallik::Widgets::AudioActivityState {
public:
    ListenerId createListener(std::function<void()> onChanged) override
    {
        m_listeners[++m_next] = std::move(onChanged);
        return m_next;
    }
    void removeListener(ListenerId id) override { m_listeners.erase(id); }
    int levelForCall(int64_t callId) const override
    {
        const auto it = levels.find(callId);
        return it == levels.end() ? 0 : it->second;
    }
    double micLevel() const override { return mic; }

    // One refresh: every listener hears it.
    void refresh()
    {
        auto copy = m_listeners;
        for (auto& [id, fn] : copy) fn();
    }
    size_t listeners() const { return m_listeners.size(); }

    std::map<int64_t, int> levels;
    double mic = 0;

private:
    std::map<ListenerId, std::function<void()>> m_listeners;
    ListenerId m_next = 0;
};

// Writes w rendered at device pixel ratio 2 to <build>/grabs/<name>@2x.png.
inline void grab2x(QWidget& w, const QString& name)
{
    KitFixture::grab2x(w, name);
}
