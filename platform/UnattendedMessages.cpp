#include "platform/UnattendedMessages.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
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

// The regular file at path, opened without following a link or waiting on a FIFO; -1 when there is
// none. flags: O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT.
int OpenRegular(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// The folder of the file at path made when missing; false when it cannot be.
bool MakeFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string error;
    return slash == std::string::npos || slash == 0 || UserConfigFolder::Create(path.substr(0, slash), error);
}

std::string Now()
{
    char stamp[32] = "";
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local))
        strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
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
    for (const Box& box : m_up)
        Write(box);
}

MessageAnswer UnattendedMessages::ShowMessage(const std::string& text, const std::string& caption, uint32_t style)
{
    if (!m_unattended) {
        m_up.push_back({text, caption, style});
        const MessageAnswer answer = m_attended.ShowMessage(text, caption, style);
        m_up.pop_back();
        return answer;
    }
    Write({text, caption, style});
    if (m_record)
        m_record->ShowMessage(text, caption, style);
    return DefaultButton(style);
}

void UnattendedMessages::Write(const Box& box)
{
    const std::string said =
        (box.caption.empty() || box.caption == m_program ? "" : box.caption + ": ") + OneLine(box.text) + "\n";
    WriteAll(STDERR_FILENO, m_program + ": " + said);
    const std::string stamp = Now();
    if (box.style & MessageStyle::KeepUntilSeen)
        Keep(box, stamp);
    if (m_logPath.empty() || !MakeFolderOf(m_logPath))
        return;
    LimitLog();
    const int fd = OpenRegular(m_logPath, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return;
    WriteAll(fd, stamp + " [" + std::to_string(getpid()) + "] " + said);
    close(fd);
}

// A full log goes to "<log>.old". Where something that cannot be replaced is in the way (a folder), the
// log keeps its latest half instead, from a line's start.
void UnattendedMessages::LimitLog()
{
    struct stat info;
    if (stat(m_logPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) <= kLogLimit)
        return;
    if (rename(m_logPath.c_str(), (m_logPath + ".old").c_str()) == 0)
        return;
    std::string tail(kLogLimit / 2, '\0');
    const int fd = OpenRegular(m_logPath, O_RDONLY);
    const ssize_t got = fd < 0 ? -1 : pread(fd, &tail[0], tail.size(), info.st_size - off_t(tail.size()));
    if (fd >= 0)
        close(fd);
    tail.resize(got < 0 ? 0 : size_t(got));
    const size_t line = tail.find('\n');
    tail.erase(0, line == std::string::npos ? tail.size() : line + 1);
    AtomicFile file(m_logPath);
    if (file.Open() && file.Write(tail.data(), tail.size()) && file.Commit())
        return;
    // Not even that: the log starts again.
    const int emptied = open(m_logPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (emptied >= 0)
        close(emptied);
}

// One record of the unseen file: the time, the caption and the text, each ended by a NUL.
void UnattendedMessages::Keep(const Box& box, const std::string& stamp)
{
    if (m_unseenPath.empty() || !MakeFolderOf(m_unseenPath))
        return;
    std::string record = stamp;
    record.push_back('\0');
    record += box.caption;
    record.push_back('\0');
    record += box.text;
    record.push_back('\0');
    const int fd = OpenRegular(m_unseenPath, O_WRONLY | O_APPEND | O_CREAT);
    struct stat info;
    if (fd < 0)
        return;
    if (fstat(fd, &info) == 0 && size_t(info.st_size) + record.size() <= kUnseenLimit)
        WriteAll(fd, record);
    close(fd);
}

std::string UnattendedMessages::TakeUnseen()
{
    if (m_unseenPath.empty())
        return {};
    const int fd = OpenRegular(m_unseenPath, O_RDONLY);
    if (fd < 0)
        return {};
    std::string bytes(kUnseenLimit, '\0');
    size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = read(fd, &bytes[got], bytes.size() - got)) > 0;)
        got += size_t(n);
    close(fd);
    bytes.resize(got);
    unlink(m_unseenPath.c_str());
    std::string text;
    // Whole records only: a write cut short by the end of the process leaves a part of one.
    for (size_t at = 0;;) {
        const size_t stampEnd = bytes.find('\0', at);
        const size_t captionEnd = stampEnd == std::string::npos ? stampEnd : bytes.find('\0', stampEnd + 1);
        const size_t textEnd = captionEnd == std::string::npos ? captionEnd : bytes.find('\0', captionEnd + 1);
        if (textEnd == std::string::npos)
            break;
        text += (text.empty() ? "" : "\n\n") + bytes.substr(at, stampEnd - at) + ": " +
                bytes.substr(captionEnd + 1, textEnd - captionEnd - 1);
        at = textEnd + 1;
    }
    return text;
}
