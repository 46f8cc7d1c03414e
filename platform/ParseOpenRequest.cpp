/*
 * Checks the bytes received so far against the layout path, NUL, startup id, NUL, and decides
 * whether to wait for more, reject them, or fill in the request.
 */
#include "platform/ParseOpenRequest.h"

bool IsValidStartupId(const std::string& id)
{
    if (id.size() > OpenRequestChannel::kMaxStartupId)
        return false;
    for (const char c : id)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

OpenRequestParse ParseOpenRequest(const std::string& data, bool ended, OpenRequestChannel::Request& request)
{
    const size_t pathEnd = data.find('\0');
    // With no NUL yet, more bytes may still come, unless the input has ended or already exceeds
    // kMaxPath.
    if (pathEnd == std::string::npos)
        return ended || data.size() > OpenRequestChannel::kMaxPath ? OpenRequestParse::Malformed
                                                                   : OpenRequestParse::Incomplete;
    // An empty path asks the running copy to come to the front.
    if (pathEnd > OpenRequestChannel::kMaxPath || (pathEnd > 0 && data[0] != '/'))
        return OpenRequestParse::Malformed;
    const size_t idEnd = data.find('\0', pathEnd + 1);
    if (idEnd == std::string::npos) {
        // For example, "/a\0xy" gives pathEnd 2 and a size of 5, so idSoFar is 2.
        const size_t idSoFar = data.size() - pathEnd - 1;
        // Once the input has ended, a partial id without its NUL is malformed. Only an end right
        // after the path's NUL completes the request, with an empty id.
        if (idSoFar > OpenRequestChannel::kMaxStartupId || (ended && idSoFar > 0))
            return OpenRequestParse::Malformed;
        if (!ended)
            return OpenRequestParse::Incomplete;
        request = {data.substr(0, pathEnd), std::string()};
        return OpenRequestParse::Complete;
    }
    const std::string startupId = data.substr(pathEnd + 1, idEnd - pathEnd - 1);
    // Any byte after the id's NUL makes the request malformed.
    if (idEnd + 1 != data.size() || !IsValidStartupId(startupId))
        return OpenRequestParse::Malformed;
    request = {data.substr(0, pathEnd), startupId};
    return OpenRequestParse::Complete;
}
