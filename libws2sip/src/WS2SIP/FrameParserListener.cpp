#include "WS2SIP/FrameParserListener.h"

#include "Log/Log.h"

namespace WS2SIP {

void FrameParserListener::onRedirect(const std::string& url)
{
    LOG_PNC("WS2SIP:: Unexpected redirect [%s]", url.c_str());
}

void FrameParserListener::onVideoCfg(uint32_t, const std::string&, const std::string&)
{
    LOG_PNC("SPP:: unexpected VIDEO-CFG command");
}

void FrameParserListener::onVideoCmd(uint32_t, const std::string&)
{
    LOG_PNC("SPP:: unexpected VIDEO-CMD command");
}

} // namespace WS2SIP
