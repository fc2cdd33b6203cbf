// Times one launch of an X11 program from outside, as a person sees it:
//   glintra_launch_probe [-t TIMEOUT_S] [-q QUIET_MS] -- PROGRAM ARGS...
// Starts PROGRAM, waits for its top-level window (the first mapped window whose
// _NET_WM_PID is the child's), then watches the window's pixels until they have not
// changed, and the process has used no CPU, for QUIET_MS. Then it asks the window to
// close as a window manager would (WM_DELETE_WINDOW) and waits for the exit.
// Prints one line of JSON: status, times in seconds from the start (map, shown: the
// last change of the pixels before the quiet), close (from the request to the exit),
// the exit code and the peak resident memory at the time shown (VmHWM, KiB).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long StatusKiB(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    // After the command name: state is field 3; utime and stime are fields 14 and 15.
    long long utime = 0, stime = 0;
    const char* p = all.c_str() + close + 2;
    for (int field = 3; field < 14; ++field) p = std::strchr(p, ' ') + 1;
    std::sscanf(p, "%lld %lld", &utime, &stime);
    return utime + stime;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* dpy, Window w, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// A hash of what the window shows now, or 0 when it cannot be read.
unsigned long long Pixels(Display* dpy, Window w) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.map_state != IsViewable) return 0;
    XImage* image = XGetImage(dpy, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    // Eight bytes a step: a poll must cost little beside the time it measures.
    unsigned long long h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
    const long size = static_cast<long>(image->bytes_per_line) * image->height;
    long i = 0;
    for (; i + 8 <= size; i += 8) {
        unsigned long long word;
        std::memcpy(&word, bytes + i, sizeof word);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    XDestroyImage(image);
    return h ? h : 1;
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 60, quiet = 0.3;
    int opt;
    while ((opt = getopt(argc, argv, "t:q:")) != -1) {
        if (opt == 't')
            timeout = std::atof(optarg);
        else if (opt == 'q')
            quiet = std::atof(optarg) / 1000.0;
        else
            return 2;
    }
    if (optind >= argc) {
        std::fprintf(stderr, "usage: %s [-t timeout_s] [-q quiet_ms] -- program args...\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSync(dpy, False);

    const double t0 = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    const char* status = "shown";
    Window win = 0;
    double tMap = -1, tShown = -1, tClose = -1, lastChange = -1;
    unsigned long long lastPixels = 0;
    long long lastCpu = CpuTicks(pid);
    double lastCpuChange = Now();
    long hwm = -1;
    int exitStatus = -1;
    bool exited = false;

    auto reap = [&](int flags) {
        int st = 0;
        if (!exited && waitpid(pid, &st, flags) == pid) {
            exited = true;
            exitStatus = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        return exited;
    };

    while (true) {
        const double t = Now();
        if (reap(WNOHANG)) {
            status = win ? "exited_early" : "exited_before_map";
            break;
        }
        if (t - t0 > timeout) {
            status = win ? "timeout_quiet" : "timeout_map";
            break;
        }
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !win && WindowPid(dpy, ev.xmap.window, pidAtom) == pid) {
                win = ev.xmap.window;
                tMap = Now() - t0;
            }
        }
        if (win) {
            // A change is dated when the pixels were asked for, not when they were compared.
            const double asked = Now();
            const unsigned long long pixels = Pixels(dpy, win);
            if (pixels && pixels != lastPixels) {
                lastPixels = pixels;
                lastChange = asked;
            }
            const long long cpu = CpuTicks(pid);
            if (cpu != lastCpu) {
                lastCpu = cpu;
                lastCpuChange = Now();
            }
            const double now = Now();
            if (lastChange > 0 && now - lastChange >= quiet && now - lastCpuChange >= quiet) {
                tShown = lastChange - t0;
                hwm = StatusKiB(pid, "VmHWM:");
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    if (std::strcmp(status, "shown") == 0) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = win;
        close.xclient.message_type = protocols;
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(deleteWindow);
        close.xclient.data.l[1] = CurrentTime;
        const double asked = Now();
        XSendEvent(dpy, win, False, NoEventMask, &close);
        XFlush(dpy);
        while (!reap(WNOHANG) && Now() - asked < timeout)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (exited)
            tClose = Now() - asked;
        else
            status = "timeout_close";
    }
    if (!exited) {
        kill(pid, SIGKILL);
        reap(0);
    }
    std::printf("{\"status\":\"%s\",\"map\":%.4f,\"shown\":%.4f,\"close\":%.4f,\"exit\":%d,\"hwm_kib\":%ld}\n",
                status, tMap, tShown, tClose, exitStatus, hwm);
    XCloseDisplay(dpy);
    return std::strcmp(status, "shown") == 0 ? 0 : 1;
}
