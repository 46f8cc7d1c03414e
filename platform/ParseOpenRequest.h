#pragma once
// The request of the open-request channel (OpenRequestChannel), read from the bytes a connection has
// sent so far: the absolute path (empty: no file, only to the front) and its NUL, then the startup id
// and its NUL.

#include "platform/OpenRequestChannel.h"

#include <string>

enum class OpenRequestParse { Incomplete, Complete, Malformed };

// The request in data; ended when no more bytes will come (the sender stopped writing, or the
// connection's time is up), which completes a request of the path alone. request is set only when the
// answer is Complete.
OpenRequestParse ParseOpenRequest(const std::string& data, bool ended, OpenRequestChannel::Request& request);

// At most OpenRequestChannel::kMaxStartupId printable ASCII characters.
bool IsValidStartupId(const std::string& id);
