// tarvela-sim: serves a simulated datalogger station, for trying the program without hardware.
#include "modelfile.h"
#include "stationserver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: tarvela-sim MODEL_FILE (--tcp PORT | --pty) [--baud RATE]\n"
    "  --tcp PORT   serve on 127.0.0.1:PORT (0 picks a free port)\n"
    "  --pty        serve on a pseudo-terminal and print its device path\n"
    "  --baud RATE  pace the station's output like a serial line at RATE bits per second\n";

// This accepts only a whole decimal number within [low, high]. An empty text fails on !*text,
// "12x" fails because end stops at 'x', and "70000" fails against 65535.
bool ParseCount(const char* text, int low, int high, int* value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high)
        return false;
    *value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string model;
    // port stays -1 unless --tcp was given, and baud stays 0 without --baud.
    int port = -1, baud = 0;
    bool pty = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag whose value is missing or out of range falls through. Because it starts with '-',
        // it then lands in the error branch.
        bool hasValue = i + 1 < argc;
        if (a == "--pty")
            pty = true;
        else if (a == "--tcp" && hasValue && ParseCount(argv[i + 1], 0, 65535, &port))
            ++i;
        else if (a == "--baud" && hasValue && ParseCount(argv[i + 1], 1, 10000000, &baud))
            ++i;
        else if (model.empty() && a[0] != '-')
            model = a;
        else {
            std::fprintf(stderr, "tarvela-sim: cannot use \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // The equality is true when both --pty and --tcp were given or neither was, so exactly one is
    // required.
    if (model.empty() || pty == (port >= 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    std::unique_ptr<SimStation> station = LoadStation(model, &error);
    if (!station) {
        std::fprintf(stderr, "tarvela-sim: %s: %s\n", model.c_str(), error.c_str());
        return 1;
    }
    station->SetBaud(baud);

    // Block the stop signals before the server thread starts, so that only sigwait sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    // The server keeps a reference to *station. Declaring it after station means it is destroyed
    // first.
    StationServer server(*station);
    if (pty ? !server.ServePty(&error) : !server.ServeTcp(port, &error)) {
        std::fprintf(stderr, "tarvela-sim: %s\n", error.c_str());
        return 1;
    }
    if (pty)
        std::printf("serial device %s\n", server.SlaveName().c_str());
    else
        std::printf("listening on 127.0.0.1:%d\n", server.Port());
    // Flushing makes the device path or port reach a reader of stdout before the program blocks in
    // sigwait.
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    // Serving is stopped on SIGINT or SIGTERM, before station and server are destroyed.
    server.Stop();
    return 0;
}
