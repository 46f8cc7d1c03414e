/*
 * Starts the driver helper as root through pkexec (or directly when already root), once its
 * resolved path has passed UnsafePart, and then trades one line per request with it over a socket
 * pair. Authorize opens the channel and waits for the helper's ready line. RunDriverCommand and
 * KeepAlive go through Exchange, which stamps m_lastAnswer. A failed or out-of-turn exchange goes
 * through Fail, which ends the authorization so that the next Authorize starts a new helper. An
 * open channel (Fd() >= 0) is what marks the rights as held.
 */
#include "platform/SystemPrivilegedRunner.h"

#include "platform/helper/DriverHelper.h"

#include <climits>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long the helper may take to go once its input has ended, and to answer beyond its own bound.
constexpr uint32_t kEndMs = 2000;
// A command may run to the helper's own bound and then its kill grace before the answer comes;
// three seconds more are added on top.
constexpr uint32_t kAnswerMarginMs = DriverHelper::kKillGraceMs + 3000;

// Why the file at path (absolute, no symbolic links) must not be started as root, or "" when it may.
std::string UnsafePart(const std::string& path, uid_t owner)
{
    // Walks from the file up to "/": level 0 is the file, 1 its folder, and higher levels the
    // folders above. For example, "/opt/v/h" checks "/opt/v/h", "/opt/v", "/opt" and then "/".
    std::string part = path;
    for (int level = 0;; ++level) {
        struct stat st;
        // lstat examines a link as itself, so a link at any level fails the file or folder test.
        if (lstat(part.c_str(), &st) != 0)
            return part + " cannot be examined";
        // The file and its folder: exactly the owner, writable by no one else. Above: the owner or
        // root, and writable by others only with the sticky bit.
        const bool near = level < 2;
        if (st.st_uid != owner && (near || st.st_uid != 0))
            return part + " belongs to another user";
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (near || (st.st_mode & S_ISVTX) == 0))
            return part + " can be changed by other users";
        if (level == 0 ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
            return part + " is not a " + (level == 0 ? "file" : "folder");
        if (part == "/")
            return "";
        const size_t slash = part.rfind('/');
        // A slash at index 0 means the parent is the root itself.
        part = slash == 0 ? "/" : part.substr(0, slash);
    }
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink does not end the text with a NUL, so n is used as the length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // The relative result "./<helper>" is later rejected by TrustedHelper, which wants a leading
    // '/'.
    if (n <= 0)
        return ".";
    std::string program(path, size_t(n));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

SystemPrivilegedRunner::Config SystemPrivilegedRunner::DefaultConfig()
{
    Config config;
    // Root needs no pkexec, so the helper is started directly.
    config.pkexec = geteuid() == 0 ? "" : kPkexec;
    config.helper = ProgramFolder() + "/" + DriverHelper::kProgramName;
    return config;
}

SystemPrivilegedRunner::SystemPrivilegedRunner(Config config) : m_config(std::move(config)) {}

SystemPrivilegedRunner::~SystemPrivilegedRunner() { EndAuthorization(); }

std::vector<std::string> SystemPrivilegedRunner::CommandLine() const { return CommandLine(m_config.helper); }

std::vector<std::string> SystemPrivilegedRunner::CommandLine(const std::string& helper) const
{
    std::vector<std::string> line;
    // pkexec comes first so that it starts the helper as root.
    if (!m_config.pkexec.empty())
        line.push_back(m_config.pkexec);
    line.push_back(helper);
    DriverHelper::Options options;
    options.tool = m_config.tool;
    options.commandMs = m_config.commandMs;
    options.idleMs = m_config.idleMs;
    for (const std::string& a : DriverHelper::Arguments(options))
        line.push_back(a);
    return line;
}

bool SystemPrivilegedRunner::Authorize()
{
    if (m_channel.Fd() >= 0)
        return true;
    m_error.clear();
    // Checked before starting anything, so that a missing pkexec gets its own message.
    if (!m_config.pkexec.empty() && access(m_config.pkexec.c_str(), X_OK) != 0) {
        m_error = "Administrator rights cannot be asked for: " + m_config.pkexec + " is missing";
        return false;
    }
    const std::string helper = TrustedHelper();
    if (helper.empty())
        return false;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        m_error = "No channel to the driver helper";
        return false;
    }
    const std::vector<std::string> command = CommandLine(helper);
    // The helper's standard input and output are both pair[1]. Closing this process's copy
    // afterwards means that closing pair[0] is the helper's end of input, and the helper's exit
    // ends the reads here.
    const bool started = m_helper.Start(command, pair[1], pair[1], false);
    close(pair[1]);
    if (!started) {
        close(pair[0]);
        m_error = "Could not start " + command.front();
        return false;
    }
    m_channel.Reset(pair[0]);

    std::string line;
    const LineChannel::Result read = m_channel.ReadLine(m_config.authorizeMs, &line);
    // The helper announces kReady once it runs; any other line, an end, or a timeout counts as
    // failure.
    if (read == LineChannel::kLine && line == DriverHelper::kReady) {
        m_lastAnswer = std::chrono::steady_clock::now();
        return true;
    }
    close(m_channel.Fd());
    m_channel.Reset(-1);
    // Until the helper runs, pkexec is still this user's process and can be ended.
    if (read == LineChannel::kTimedOut)
        m_helper.Kill();
    // Reaps the helper so that its exit status can pick the message below.
    const int status = m_helper.Finish(kEndMs, kEndMs);
    if (read == LineChannel::kTimedOut)
        m_error = "No answer to the request for administrator rights within " +
                  std::to_string(m_config.authorizeMs / 1000) + " s";
    else if (status == 126)
        m_error = "The request for administrator rights was dismissed";
    else if (status == 127)
        m_error = "Administrator rights were refused or could not be asked for";
    else
        m_error = "The driver helper did not start (status " + std::to_string(status) + ")";
    return false;
}

std::string SystemPrivilegedRunner::TrustedHelper()
{
    const std::string& helper = m_config.helper;
    char resolved[PATH_MAX];
    // realpath resolves links, so UnsafePart checks the very file that is started, and that
    // resolved path is returned.
    if (helper.empty() || helper[0] != '/' || access(helper.c_str(), X_OK) != 0 ||
        !realpath(helper.c_str(), resolved)) {
        m_error = "The driver helper " + helper + " is missing";
        return "";
    }
    const std::string unsafe = UnsafePart(resolved, m_config.helperOwner);
    if (!unsafe.empty()) {
        m_error = "The driver helper " + helper + " is not safe to run as administrator: " + unsafe;
        return "";
    }
    return resolved;
}

int SystemPrivilegedRunner::RunDriverCommand(DriverAction action, const std::string& driver)
{
    if (m_channel.Fd() < 0) {
        m_error = "No administrator rights";
        return -1;
    }
    // A name with a line break would be two requests.
    if (!DriverCommand::IsValidName(driver)) {
        m_error = "Not a driver name: " + driver;
        return -1;
    }
    std::string line;
    // The wait covers the helper's command bound plus kAnswerMarginMs.
    if (!Exchange(DriverCommand::Request(action, driver), &line, m_config.commandMs + kAnswerMarginMs))
        return -1;
    char* end = nullptr;
    // The answer must be a whole decimal number from -1 to 255. Anything else means the helper is
    // out of step, so it is ended.
    const long status = strtol(line.c_str(), &end, 10);
    if (line.empty() || *end != 0 || status < -1 || status > 255) {
        Fail("The driver helper answered out of turn");
        return -1;
    }
    return int(status);
}

bool SystemPrivilegedRunner::KeepAlive()
{
    if (m_channel.Fd() < 0)
        return false;
    // Within a quarter of idleMs since the last answer, nothing is sent. For example, with an
    // idleMs of 60000, a request goes at most every 15 s.
    if (std::chrono::steady_clock::now() - m_lastAnswer < std::chrono::milliseconds(m_config.idleMs / 4))
        return true;
    std::string line;
    if (!Exchange(DriverHelper::kKeepAlive, &line, kAnswerMarginMs))
        return false;
    // The helper answers a keep-alive with "0".
    if (line != "0") {
        Fail("The driver helper answered out of turn");
        return false;
    }
    return true;
}

bool SystemPrivilegedRunner::Exchange(const std::string& request, std::string* answer, uint32_t ms)
{
    // A failed write, a timeout, or the channel's end all end the helper through Fail.
    if (!m_channel.WriteLine(request) || m_channel.ReadLine(ms, answer) != LineChannel::kLine) {
        Fail("The driver helper stopped answering");
        return false;
    }
    m_lastAnswer = std::chrono::steady_clock::now();
    return true;
}

void SystemPrivilegedRunner::EndAuthorization()
{
    if (m_channel.Fd() >= 0) {
        // Closing this side ends the helper's input.
        close(m_channel.Fd());
        m_channel.Reset(-1);
    }
    // The helper ends at the end of its input once its command is done; through pkexec it is root,
    // and a Kill is refused.
    if (m_helper.IsRunning())
        m_helper.Finish(kEndMs, kEndMs / 4);
}

void SystemPrivilegedRunner::Fail(const std::string& error)
{
    // m_error is set after EndAuthorization, and Error keeps this text until an Authorize clears
    // it.
    EndAuthorization();
    m_error = error;
}
