/*
 * Does the driver bookkeeping declared in the header. Authorize keeps the runner that granted the
 * rights. Unload and Reload send driver commands through that runner and keep m_unloaded in unload
 * order. Report passes failure lines to the callback when one is set.
 */
#include "CtrlPanel/firmware/DriverManager.h"

#include "platform/Clock.h"

void DriverManager::Report(const std::string& line)
{
    if (m_report)
        m_report(line);
}

bool DriverManager::Authorize()
{
    // Rights already held are kept, and the user is not asked again.
    if (m_runner)
        return true;
    PrivilegedRunner& runner = GetPrivilegedRunner();
    if (!runner.Authorize()) {
        Report("Administrator rights were not granted: " + runner.Error());
        return false;
    }
    m_runner = &runner;
    return true;
}

void DriverManager::EndAuthorization()
{
    if (m_runner)
        m_runner->EndAuthorization();
    m_runner = nullptr;
}

void DriverManager::KeepAlive()
{
    if (m_runner)
        m_runner->KeepAlive();
}

bool DriverManager::Unload(const std::vector<std::string>& drivers)
{
    if (!m_runner)
        return false;
    for (size_t i = 0; i < drivers.size(); ++i) {
        const int status = m_runner->RunDriverCommand(DriverAction::Unload, drivers[i]);
        // The wait follows every command, a failed one too, before its status is checked. A driver
        // that failed to unload is not added to m_unloaded.
        GetClock().SleepMs(i == 0 ? 2000 : 1000);
        if (status != 0) {
            Report("Could not unload driver " + drivers[i] + " (status " + std::to_string(status) + ")");
            return false;
        }
        m_unloaded.push_back(drivers[i]);
    }
    return true;
}

bool DriverManager::Reload()
{
    if (m_unloaded.empty())
        return true;
    if (!m_runner)
        return false;
    GetClock().SleepMs(1000);
    std::vector<std::string> failed;
    // Walks backwards, and inserting at the front keeps the failures in unload order: with [a, b,
    // c] unloaded and a and c failing, the list becomes [a, c].
    for (size_t i = m_unloaded.size(); i-- > 0;) {
        if (i + 1 < m_unloaded.size())
            GetClock().SleepMs(2000);
        const int status = m_runner->RunDriverCommand(DriverAction::Load, m_unloaded[i]);
        if (status != 0) {
            Report("Could not load driver " + m_unloaded[i] + " again (status " + std::to_string(status) + ")");
            failed.insert(failed.begin(), m_unloaded[i]);
        }
    }
    m_unloaded = failed;
    return failed.empty();
}
