// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatoroptions.h"
#include "ptylink.h"
#include "unitserver.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signal handler writes to end 1; the server is given end 0.
int g_stopPipe[2] = { -1, -1 };

void requestStop(int)
{
    // Only async-signal-safe work here: the main loop sees the byte in poll().
    const char byte = 1;
    // A failed write can be ignored: if the pipe is full, bytes are already waiting to be seen.
    [[maybe_unused]] const ssize_t ignored = write(g_stopPipe[1], &byte, 1);
}

// The pipe has to exist before the first handler is installed, as a signal may arrive at once.
bool installStopHandlers()
{
    if (pipe(g_stopPipe) != 0)
        return false;
    for (int fd : g_stopPipe) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        // Without O_NONBLOCK a full pipe would block the handler, and the program with it.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    // Writing to a closed pipe then fails with an error instead of killing the process before the
    // link is removed.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string program = argc > 0 ? argv[0] : "unit-emulator";
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), parsed.error.c_str());
        return 2;
    }
    const EmulatorOptions &options = parsed.options;
    if (options.help) {
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    }
    // Comes before the link is made, so a signal during open() leaves a byte in the pipe rather
    // than ending the process with the link in place.
    if (!installStopHandlers()) {
        std::perror("unit-emulator: cannot install signal handlers");
        return 1;
    }

    PtyLink link(options.dir + "/" + options.linkName);
    std::string error;
    if (!link.open(options.baud, &error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", link.slavePath().c_str());
    // Standard output is fully buffered when it is a pipe; without the flush a parent waiting for
    // the path would not get it while the server runs.
    std::fflush(stdout);

    UnitServer server(link, options, g_stopPipe[0]);
    const int result = server.run();
    link.close();
    return result;
}
