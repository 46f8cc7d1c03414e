#include "platform/UnattendedMessages.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UserConfigFolder.h"

namespace {

// The text's lines joined by spaces, without empty ones: one line for a terminal or the journal.
std::string OneLine(const std::string& text)
{
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        while (!part.empty() && (part.back() == '\r' || part.back() == ' '))
            part.pop_back();
        if (!part.empty())
            line += (line.empty() ? "" : " ") + part;
        start = end + 1;
    }
    return line;
}

// Writes all of bytes to fd. A reader that has gone (a closed pipe) fails the write instead of
// ending the process with SIGPIPE.
void WriteAll(int fd, const std::string& bytes)
{
    sigset_t pipe, old, pending;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    sigpending(&pending);
    if (!wasPending && sigismember(&pending, SIGPIPE)) {
        const timespec now = {0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

MessageAnswer DefaultButton(uint32_t style)
{
    if (style & MessageStyle::YesNo)
        return (style & MessageStyle::NoDefault) ? MessageAnswer::No : MessageAnswer::Yes;
    return MessageAnswer::Ok;
}

}  // namespace

UnattendedMessages::UnattendedMessages(MessageSink& attended, MessageSink* record, std::string program)
    : m_attended(attended), m_record(record), m_program(std::move(program))
{
}

void UnattendedMessages::Unattend(const std::string& logPath)
{
    if (m_unattended)
        return;
    m_unattended = true;
    m_logPath = logPath;
    for (const auto& [text, caption] : m_up)
        Write(text, caption);
}

MessageAnswer UnattendedMessages::ShowMessage(const std::string& text, const std::string& caption, uint32_t style)
{
    if (!m_unattended) {
        m_up.emplace_back(text, caption);
        const MessageAnswer answer = m_attended.ShowMessage(text, caption, style);
        m_up.pop_back();
        return answer;
    }
    Write(text, caption);
    if (m_record)
        m_record->ShowMessage(text, caption, style);
    return DefaultButton(style);
}

void UnattendedMessages::Write(const std::string& text, const std::string& caption)
{
    const std::string said = (caption.empty() || caption == m_program ? "" : caption + ": ") + OneLine(text) + "\n";
    WriteAll(STDERR_FILENO, m_program + ": " + said);
    if (m_logPath.empty())
        return;
    const size_t slash = m_logPath.rfind('/');
    std::string error;
    if (slash != std::string::npos && slash > 0 && !UserConfigFolder::Create(m_logPath.substr(0, slash), error))
        return;
    struct stat info;
    if (stat(m_logPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) > kLogLimit)
        rename(m_logPath.c_str(), (m_logPath + ".old").c_str());
    // Non-blocking: a FIFO in the log's place, without a reader, is refused instead of waited on.
    const int fd =
        open(m_logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return;
    }
    char stamp[32] = "";
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local))
        strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    WriteAll(fd, std::string(stamp) + " [" + std::to_string(getpid()) + "] " + said);
    close(fd);
}
