/*
 * Keeps all state under one mutex. Authorize grants or refuses the rights. RunDriverCommand
 * records each authorized command with a valid name, checks the scripted failures, and then tracks
 * the unloaded drivers. The inspection methods return copies.
 */
#include "platform/sim/SimPrivilegedRunner.h"

SimPrivilegedRunner& SimPrivilegedRunner::Default()
{
    static SimPrivilegedRunner runner;
    return runner;
}

bool SimPrivilegedRunner::Authorize()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Rights already held answer true without counting a new ask, so Authorizations counts only
    // real asks.
    if (m_authorized)
        return true;
    ++m_authorizations;
    // A refused ask leaves the runner unauthorized, so a later Authorize asks, and counts, again.
    m_authorized = !m_refuse;
    return m_authorized;
}

int SimPrivilegedRunner::RunDriverCommand(DriverAction action, const std::string& driver)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Refused commands return -1 before they are recorded or observed.
    if (!m_authorized || !DriverCommand::IsValidName(driver))
        return -1;
    const std::vector<std::string> argv = DriverCommand::Line(action, driver);
    m_commands.push_back(argv);
    // The observer runs while the non-recursive lock is held, so it must not call back into this
    // runner.
    if (m_observer)
        m_observer(argv);
    auto f = m_failures.find(argv);
    // A scripted failure returns its status and leaves the unloaded set alone. With count 2, the
    // first two runs fail and the entry is erased on the second.
    if (f != m_failures.end() && f->second.count > 0) {
        const int status = f->second.status;
        if (--f->second.count == 0)
            m_failures.erase(f);
        return status;
    }
    // A load takes the driver out of the set; loading a driver that was never unloaded changes
    // nothing.
    if (action == DriverAction::Unload)
        m_unloaded.insert(driver);
    else
        m_unloaded.erase(driver);
    return 0;
}

bool SimPrivilegedRunner::KeepAlive()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_authorized;
}

void SimPrivilegedRunner::EndAuthorization()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_authorized = false;
}

std::string SimPrivilegedRunner::Error() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_refuse ? "refused by the simulation" : "";
}

void SimPrivilegedRunner::RefuseAuthorization(bool refuse)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_refuse = refuse;
}

void SimPrivilegedRunner::FailCommand(const std::vector<std::string>& argv, int status, int count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_failures[argv] = {status, count};
}

void SimPrivilegedRunner::SetObserver(std::function<void(const std::vector<std::string>&)> observer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_observer = std::move(observer);
}

std::vector<std::vector<std::string>> SimPrivilegedRunner::Commands() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_commands;
}

std::vector<std::string> SimPrivilegedRunner::UnloadedDrivers() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return {m_unloaded.begin(), m_unloaded.end()};
}

int SimPrivilegedRunner::Authorizations() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_authorizations;
}

bool SimPrivilegedRunner::IsAuthorized() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_authorized;
}

void SimPrivilegedRunner::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.clear();
    m_failures.clear();
    m_authorizations = 0;
    m_refuse = false;
}
