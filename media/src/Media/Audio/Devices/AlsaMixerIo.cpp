#include "Media/Audio/Devices/AlsaMixerIo.h"

#include <alsa/asoundlib.h>

#include <functional>

namespace Media::Audio::Devices {

namespace {

class LibAsound final : public AlsaMixerIo {
public:
    std::vector<std::string> elements(const std::string& device, bool playback) override
    {
        std::vector<std::string> out;
        withMixer(device, [&](snd_mixer_t* mixer) {
            for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e))
                if (snd_mixer_selem_is_active(e) &&
                    (playback ? snd_mixer_selem_has_playback_volume(e) : snd_mixer_selem_has_capture_volume(e)))
                    out.emplace_back(snd_mixer_selem_get_name(e));
        });
        return out;
    }

    std::optional<Range> range(const std::string& device, const std::string& element, bool playback) override
    {
        std::optional<Range> out;
        withElement(device, element, [&](snd_mixer_elem_t* e) {
            Range r;
            const int rc = playback ? snd_mixer_selem_get_playback_volume_range(e, &r.min, &r.max)
                                    : snd_mixer_selem_get_capture_volume_range(e, &r.min, &r.max);
            if (rc == 0) out = r;
        });
        return out;
    }

    std::optional<long> volume(const std::string& device, const std::string& element, bool playback) override
    {
        std::optional<long> out;
        withElement(device, element, [&](snd_mixer_elem_t* e) {
            long v = 0;
            const bool mono = playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
            const auto channel = mono ? SND_MIXER_SCHN_MONO : SND_MIXER_SCHN_FRONT_LEFT;
            const int rc = playback ? snd_mixer_selem_get_playback_volume(e, channel, &v)
                                    : snd_mixer_selem_get_capture_volume(e, channel, &v);
            if (rc == 0) out = v;
        });
        return out;
    }

    bool setVolume(const std::string& device, const std::string& element, bool playback, long value) override
    {
        bool done = false;
        withElement(device, element, [&](snd_mixer_elem_t* e) {
            done = (playback ? snd_mixer_selem_set_playback_volume_all(e, value)
                             : snd_mixer_selem_set_capture_volume_all(e, value)) == 0;
        });
        return done;
    }

private:
    static void withMixer(const std::string& device, const std::function<void(snd_mixer_t*)>& use)
    {
        snd_mixer_t* mixer = nullptr;
        if (snd_mixer_open(&mixer, 0) < 0) return;
        if (snd_mixer_attach(mixer, device.c_str()) == 0 && snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 &&
            snd_mixer_load(mixer) == 0)
            use(mixer);
        snd_mixer_close(mixer);
    }

    static void withElement(const std::string& device, const std::string& element,
                            const std::function<void(snd_mixer_elem_t*)>& use)
    {
        withMixer(device, [&](snd_mixer_t* mixer) {
            snd_mixer_selem_id_t* id = nullptr;
            if (snd_mixer_selem_id_malloc(&id) < 0) return;
            snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_selem_id_set_name(id, element.c_str());
            if (snd_mixer_elem_t* e = snd_mixer_find_selem(mixer, id)) use(e);
            snd_mixer_selem_id_free(id);
        });
    }
};

} // namespace

std::shared_ptr<AlsaMixerIo> AlsaMixerIo::machine()
{
    static const std::shared_ptr<AlsaMixerIo> io = std::make_shared<LibAsound>();
    return io;
}

} // namespace Media::Audio::Devices
