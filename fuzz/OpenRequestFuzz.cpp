// The bytes a second launch sends over the open-request channel, read as the running copy reads them:
// the whole input, with more bytes to come and with the sender done, and a prefix of it that the first
// byte picks (what one read may have brought).
// Holds: a complete request is exactly the bytes sent (path, NUL, startup id, NUL; or the path and its
// NUL once the sender is done), its path empty (no file: only to the front) or absolute, at most kMaxPath bytes without NUL, its id at most
// kMaxStartupId printable ASCII characters; the sender being done never leaves a request incomplete; an
// incomplete one never holds more bytes than a whole request; more bytes never make a complete or
// malformed prefix incomplete, and make a complete one malformed.

#include "platform/ParseOpenRequest.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        abort();
}

OpenRequestParse Checked(const std::string& bytes, bool ended)
{
    OpenRequestChannel::Request request{"unset", "unset"};
    const OpenRequestParse parsed = ParseOpenRequest(bytes, ended, request);
    if (parsed == OpenRequestParse::Incomplete) {
        Check(!ended);
        Check(bytes.size() <= OpenRequestChannel::kMaxPath + 1 + OpenRequestChannel::kMaxStartupId);
    }
    if (parsed != OpenRequestParse::Complete)
        return parsed;
    const std::string& path = request.path;
    const std::string& id = request.startupId;
    Check((path.empty() || path[0] == '/') && path.size() <= OpenRequestChannel::kMaxPath);
    Check(path.find('\0') == std::string::npos);
    Check(id.size() <= OpenRequestChannel::kMaxStartupId);
    for (const char c : id)
        Check(c >= 0x20 && c <= 0x7e);
    Check(bytes == path + '\0' + id + '\0' || (ended && id.empty() && bytes == path + '\0'));
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const OpenRequestParse whole = Checked(bytes, false);
    Checked(bytes, true);
    const size_t split = size ? size_t(data[0]) * size / 256 : 0;
    const OpenRequestParse prefix = Checked(bytes.substr(0, split), false);
    if (prefix == OpenRequestParse::Malformed)
        Check(whole == OpenRequestParse::Malformed);
    if (prefix == OpenRequestParse::Complete)
        Check(whole == (split == size ? OpenRequestParse::Complete : OpenRequestParse::Malformed));
    return 0;
}
