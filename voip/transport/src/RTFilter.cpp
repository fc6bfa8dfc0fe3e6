/*
 * Runs the lines of a signalling message past an audio and then a video plugin, and leaves in the
 * message only the lines that neither took. onRTMessage returns false when nothing remains.
 */
#include "RTFilter.h"

#include "Log/Log.h"
#include "MTE/RTFilterPlugin.h"
#include "SignalRedact.h"

#include <exception>

namespace qv {

RTFilter::RTFilter(ASIO::EventLoop& serviceLoop, Sink sink)
    : m_audio(RefObj::Ptr<MTE::RTFilterPlugin>::adopt(new MTE::RTFilterPlugin(serviceLoop, 1, sink))),
      m_video(RefObj::Ptr<MTE::RTFilterPlugin>::adopt(new MTE::RTFilterPlugin(serviceLoop, 8, sink)))
{
    m_plugins.emplace_back(m_audio.get());
    m_plugins.emplace_back(m_video.get());
}

RTFilter::~RTFilter() = default;

bool RTFilter::onRTMessage(std::string& message)
{
    m_output.clear();
    LOG_DBG("ON RT MESSAGE [%s]", rtLineNames(message).c_str());
    parse(message.data(), message.size());
    message.swap(m_output);
    return !message.empty();
}

void RTFilter::onLine(Utils::StrSlice line)
{
    if (line.empty()) return;
    line.splitArgs(m_words);
    for (auto& plugin : m_plugins) {
        try {
            if (plugin->processLine(line, m_words)) return;
        } catch (const std::exception& e) {
            // A plugin that throws counts as not having taken the line: the next plugin is tried,
            // and if none takes it the line stays in the message.
            LOG_PNC("RTFilter fail process line [%s]: %s", redactSignalling(line.view()).c_str(), e.what());
        }
    }
    m_output.append(line.ptr, static_cast<size_t>(line.len));
    m_output += '\n';
}

} // namespace qv
