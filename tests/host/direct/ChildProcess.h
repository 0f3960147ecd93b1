#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

/** The child's side of a scenario run in its own process. Steps and failures reach the parent as
    they happen, so a crash or a hang still shows how far the scenario got. */
class ChildReport
{
public:
    explicit ChildReport (int writeFd);

    void step (const std::string& description);
    void fail (const std::string& description);
    int getFailureCount() const { return failures; }

private:
    void send (char kind, const std::string& text);

    int fd;
    int failures = 0;
};

/** How a scenario's child process ended, as the parent saw it. */
struct ChildOutcome
{
    bool timedOut = false;
    int exitCode = -1;    // when it exited
    int signalNumber = 0; // when a signal ended it
    std::string lastStep;
    std::vector<std::string> failures;

    bool passed() const { return ! timedOut && exitCode == 0 && signalNumber == 0 && failures.empty(); }
    std::string describe() const;
};

/** Runs a scenario in a forked child process and waits for it; a child that is not done within
    the timeout is killed. Exceptions from the scenario count as failures. */
ChildOutcome runInChildProcess (const std::function<void (ChildReport&)>& scenario, std::chrono::seconds timeout);
