#include "platform/RawCommandLine.h"

#include <utility>
#include <vector>

namespace {

// Stand-in and the bytes it stands for; the stand-ins' storage is what argv points to.
std::vector<std::pair<std::string, std::string>>& Arguments()
{
    static std::vector<std::pair<std::string, std::string>> arguments;
    return arguments;
}

bool IsAscii(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

}  // namespace

void RawCommandLine::Take(int argc, char** argv)
{
    auto& arguments = Arguments();
    arguments.clear();
    // Never grows past this: the pointers put into argv stay valid.
    arguments.reserve(size_t(argc > 0 ? argc : 0));
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || IsAscii(argv[i]))
            continue;
        // Not an option, and no name anyone would type.
        arguments.emplace_back("\x01raw-argument-" + std::to_string(i), argv[i]);
        argv[i] = arguments.back().first.data();
    }
}

std::string RawCommandLine::Original(const std::string& argument)
{
    for (const auto& [standIn, bytes] : Arguments())
        if (argument == standIn)
            return bytes;
    return argument;
}
