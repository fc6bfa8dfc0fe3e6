#pragma once
// The synthetic camera in the running video engine's list: with TK_TEST_CAMERA=1 set, the engine
// takes a new device snapshot on its loop (an engine started before the variable was set lists
// the machine's cameras). Bounded wait.
#include "Media/Video/Capture/TestPatternCamera.h"
#include "ViE/Engine.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <future>

namespace VideoTest {

inline bool listSyntheticCamera()
{
    qv::ViE::Engine* engine = qv::ViE::Engine::instance();
    if (!engine) return false;
    auto done = std::make_shared<std::promise<void>>();
    auto result = done->get_future();
    boost::asio::post(engine->eventLoop(), [engine, done] {
        engine->onDevicesChanged();
        done->set_value();
    });
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return false;
    for (const qv::ViE::Device& d : engine->devices())
        if (d.uniqueId() == Media::Video::Capture::TestPatternCamera::kUniqueId) return true;
    return false;
}

} // namespace VideoTest
