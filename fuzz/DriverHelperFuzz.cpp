// What reaches the privileged driver helper from outside: its input, read line by line through a
// socket as the helper reads it, each line taken as a request, and the lines taken as its arguments.
// Holds: the lines read are the input's lines, in order and whole; reading ends at the end of the
// input or at a line that runs past kLineLimit without its newline, never waits; a request that is
// taken names a valid driver (which cannot pass for an option) and is the request DriverCommand writes
// for it; arguments that are taken name only the driver tool and bounds of 1 to kBoundLimitMs, and the
// arguments written for them are taken as the same options.

#include "platform/helper/DriverCommand.h"
#include "platform/helper/DriverHelper.h"
#include "platform/helper/LineChannel.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds)
        abort();
}

void CheckRequest(const std::string& line)
{
    DriverAction action;
    std::string name;
    if (!DriverCommand::ParseRequest(line, &action, &name))
        return;
    Check(DriverCommand::IsValidName(name) && name[0] != '-');
    Check(DriverCommand::Request(action, name) == line);
    const std::vector<std::string> command = DriverCommand::Line(action, name);
    Check(command.size() >= 3 && command[0] == kDriverTool && command[command.size() - 2] == "--" &&
          command.back() == name);
}

void CheckArguments(const std::vector<std::string>& args)
{
    DriverHelper::Options options;
    if (!DriverHelper::ParseArguments(args, false, &options))
        return;
    Check(options.tool == kDriverTool);
    Check(options.commandMs >= 1 && options.commandMs <= DriverHelper::kBoundLimitMs);
    Check(options.idleMs >= 1 && options.idleMs <= DriverHelper::kBoundLimitMs);
    DriverHelper::Options again;
    Check(DriverHelper::ParseArguments(DriverHelper::Arguments(options), false, &again));
    Check(again.tool == options.tool && again.commandMs == options.commandMs && again.idleMs == options.idleMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)  // within a socket's buffer: written whole before it is read
        return 0;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(send(ends[0], input.data(), size, MSG_NOSIGNAL) == ssize_t(size) || size == 0);
    shutdown(ends[0], SHUT_WR);

    LineChannel channel(ends[1]);
    std::vector<std::string> lines;
    size_t read = 0;
    std::string line;
    LineChannel::Result result;
    while ((result = channel.ReadLine(10000, &line)) == LineChannel::kLine) {
        Check(input.compare(read, line.size() + 1, line + '\n') == 0);
        read += line.size() + 1;
        CheckRequest(line);
        lines.push_back(line);
    }
    Check(result == LineChannel::kEnded);
    const size_t newline = input.find('\n', read);
    Check(newline == std::string::npos || newline - read > LineChannel::kLineLimit);
    CheckArguments(lines);
    close(ends[0]);
    close(ends[1]);
    return 0;
}
