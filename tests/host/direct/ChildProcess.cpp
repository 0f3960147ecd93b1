/*
 * Runs a scenario in a forked child and turns its messages and its end into a ChildOutcome. The
 * child writes one line per step or failure to a pipe; the parent gathers them while watching the
 * deadline, and collects the exit status only once the pipe has closed, so messages sent before a
 * crash are kept. Exit code 0 means that no failure was reported.
 */
#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

ChildReport::ChildReport (int writeFd)
    : fd (writeFd)
{
}

void ChildReport::step (const std::string& description)
{
    send ('S', description);
}

void ChildReport::fail (const std::string& description)
{
    // Counted before sending, so the exit code shows the failure even if the message cannot be
    // written.
    ++failures;
    send ('F', description);
}

// One line per message, written straight to the pipe: nothing is lost in a buffer if the child dies.
void ChildReport::send (char kind, const std::string& text)
{
    std::string line = std::string (1, kind) + " " + text;
    // A newline ends a message, so one inside the text would split it in two.
    std::replace (line.begin(), line.end(), '\n', ' ');
    line += '\n';

    for (size_t written = 0; written < line.size();)
    {
        const auto result = write (fd, line.data() + written, line.size() - written);

        if (result < 0 && errno == EINTR)
            continue;

        if (result <= 0)
            return;

        written += (size_t) result;
    }
}

std::string ChildOutcome::describe() const
{
    std::string text;

    // Tested first: after a timeout the exit code and signal keep their initial values and say
    // nothing.
    if (timedOut)
        text = "timed out (killed) after the step: " + lastStep;
    else if (signalNumber != 0)
        text = "killed by signal " + std::to_string (signalNumber) + " (" + strsignal (signalNumber) + ") after the step: " + lastStep;
    else
        text = "exited with code " + std::to_string (exitCode) + " after the step: " + lastStep;

    for (const auto& failure : failures)
        text += "\n  " + failure;

    return text;
}

namespace
{
// Takes out complete lines and leaves an unfinished one for the next read: from "S load\nF cra"
// the step "load" is stored and "F cra" waits.
void collectLines (std::string& pending, ChildOutcome& outcome)
{
    for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
    {
        const auto line = pending.substr (0, end);
        pending.erase (0, end + 1);

        if (line.size() < 2)
            continue;

        if (line[0] == 'S')
            outcome.lastStep = line.substr (2);
        else if (line[0] == 'F')
            outcome.failures.push_back (line.substr (2));
    }
}

[[noreturn]] void runChild (const std::function<void (ChildReport&)>& scenario, int writeFd)
{
    ChildReport report (writeFd);

    try
    {
        scenario (report);
    }
    catch (const std::exception& error)
    {
        report.fail (std::string ("exception: ") + error.what());
    }
    catch (...)
    {
        report.fail ("unknown exception");
    }

    report.step ("done");
    // _exit skips the exit handlers and static destructors copied from the test process, which
    // belong to the parent.
    _exit (report.getFailureCount() == 0 ? 0 : 1);
}
} // namespace

ChildOutcome runInChildProcess (const std::function<void (ChildReport&)>& scenario, std::chrono::seconds timeout)
{
    ChildOutcome outcome;
    int fds[2];

    if (pipe (fds) != 0)
    {
        outcome.failures.push_back ("pipe() failed");
        return outcome;
    }

    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush (stdout);
    std::fflush (stderr);
    const auto child = fork();

    if (child < 0)
    {
        outcome.failures.push_back ("fork() failed");
        return outcome;
    }

    if (child == 0)
    {
        close (fds[0]);
        runChild (scenario, fds[1]);
    }

    // While the parent held its own copy of the write end, read would never report the end of the
    // pipe.
    close (fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string pending;
    bool pipeOpen = true;
    int status = 0;

    for (;;)
    {
        if (pipeOpen)
        {
            pollfd readable { fds[0], POLLIN, 0 };

            // Waits at most 50 ms, so a silent child cannot keep the loop from checking the
            // deadline.
            if (poll (&readable, 1, 50) > 0)
            {
                char buffer[4096];
                const auto count = read (fds[0], buffer, sizeof (buffer));

                if (count > 0)
                    pending.append (buffer, (size_t) count);
                else if (count == 0 || errno != EINTR)
                    pipeOpen = false;

                collectLines (pending, outcome);
            }
        }
        else
        {
            usleep (20000);
        }

        if (! pipeOpen && waitpid (child, &status, WNOHANG) == child)
            break;

        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill (child, SIGKILL);
            // Waits for the killed child to be collected, so that it does not linger as a zombie.
            waitpid (child, &status, 0);
            outcome.timedOut = true;
            break;
        }
    }

    close (fds[0]);

    if (! outcome.timedOut)
    {
        if (WIFEXITED (status))
            outcome.exitCode = WEXITSTATUS (status);
        else if (WIFSIGNALED (status))
            outcome.signalNumber = WTERMSIG (status);
    }

    return outcome;
}
