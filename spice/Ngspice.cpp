#include "spice/Ngspice.h"

#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>
#include <ngspice/sharedspice.h>

#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "text/DoubleChars.h"

namespace morvant {
namespace {

constexpr std::size_t kMaxOutputLines = 1000;

using InitFunction = int (*)(SendChar*, SendStat*, ControlledExit*, SendData*, SendInitData*, BGThreadRunning*,
                             void*);
using CommandFunction = int (*)(char*);
using CircuitFunction = int (*)(char**);
using VectorFunction = pvector_info (*)(char*);

// ngspice reads and writes numbers only in the C locale. This thread alone
// runs in it for the length of the object (uselocale), so a window drawing on
// another thread keeps its own. The whole C locale, not only LC_NUMERIC:
// glibc hands it out without allocating, where a mixed one is built afresh
// each time (and leaks a little when LOCPATH is set).
class CLocale {
public:
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CLocale() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(0);
};

// One opened copy of the library, initialised.
struct Instance {
    void* handle = nullptr;
    CommandFunction command = nullptr;
    CircuitFunction circuit = nullptr;
    VectorFunction vector = nullptr;
    std::string version;
};

// The libraries opened and what their callbacks report. Only touched under
// `mutex`. An instance stays open until it asks to quit: ngspice cannot be
// initialised twice in one copy, and unloading it drops the memory it holds.
struct Library {
    std::string fileName = "libngspice.so.0";  // the one to use
    std::map<std::string, Instance> opened;     // by file name; two names may share a handle
    Instance* current = nullptr;                // opened[fileName] once loaded
    std::string loadError;                      // why the last load failed
    bool exitRequested = false;                 // the current one asked to quit: reload it
    int exitStatus = 0;
    std::vector<std::string> output;  // lines since the last clear
};

std::mutex mutex;
Library library;

// How long one analysis may run before it is halted (see setNgspiceTimeLimit).
// Only touched under `mutex`.
std::chrono::milliseconds timeLimit{2000};

// The end of ngspice's background thread, which runs every analysis: set by
// its callback, waited for by the caller. Its own lock, since the callback
// comes from that thread while the caller holds `mutex`.
std::mutex backgroundMutex;
std::condition_variable backgroundChanged;
bool backgroundEnded = true;
pid_t backgroundThread = 0;  // the thread's id, from its start

int receiveOutput(char* text, int, void*) {
    if (text && library.output.size() < kMaxOutputLines) library.output.emplace_back(text);
    return 0;
}
int receiveStatus(char*, int, void*) { return 0; }
int receiveBackgroundState(NG_BOOL notRunning, int, void*) {
    if (!notRunning) {
        std::lock_guard<std::mutex> lock(backgroundMutex);
        backgroundThread = ::gettid();
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(backgroundMutex);
        backgroundEnded = true;
    }
    backgroundChanged.notify_all();
    return 0;
}
int receiveExit(int status, NG_BOOL, NG_BOOL, int, void*) {
    library.exitRequested = true;
    library.exitStatus = status;
    return 0;
}

bool isErrorLine(const std::string& text) { return text.rfind("stderr", 0) == 0; }

std::string withoutStream(const std::string& text) {
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// One line with blanks collapsed and trimmed.
std::string tidied(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// What the "stderr" lines since the output was cleared say, on one line:
// from the first that reports an error, at most three lines joined, so
// "Error on line 4", the line and the reason come together; without an error,
// the first warning alone. Empty when there was none.
std::string errorText() {
    std::vector<std::string> lines;
    for (const std::string& text : library.output)
        if (isErrorLine(text))
            if (std::string line = tidied(withoutStream(text)); !line.empty()) lines.push_back(line);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].find("rror") == std::string::npos) ++first;
    if (first == lines.size()) return lines.empty() ? std::string() : lines.front();
    std::string joined;
    for (std::size_t i = first; i < lines.size() && i < first + 3; ++i) {
        if (!joined.empty()) joined += joined.back() == ':' ? " " : "; ";
        joined += lines[i];
    }
    return joined;
}

// "ngspice-39" from the banner's "** ngspice-39 shared library".
std::string versionFromBanner(const std::vector<std::string>& lines) {
    for (const std::string& text : lines) {
        const std::size_t at = text.find("ngspice-");
        if (at == std::string::npos) continue;
        const std::size_t end = text.find(' ', at);
        return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return "ngspice";
}

// Closes the current instance, which asked to quit; the next load opens the
// library afresh, as ngspice expects.
void unloadAfterExit() {
    void* handle = library.current->handle;
    std::erase_if(library.opened, [handle](const auto& entry) { return entry.second.handle == handle; });
    dlclose(handle);
    library.current = nullptr;
    library.exitRequested = false;
}

void send(const char* command) {
    std::string text(command);
    library.current->command(text.data());
}

// Opens and initialises library.fileName as library.current; false with
// library.loadError set when it cannot.
bool openLibrary() {
    dlerror();
    void* handle = dlopen(library.fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        library.loadError = why ? why : library.fileName;
        return false;
    }
    for (auto& [name, instance] : library.opened) {
        if (instance.handle != handle) continue;
        // Another name for a copy already initialised.
        dlclose(handle);
        library.current = &(library.opened[library.fileName] = instance);
        return true;
    }
    Instance instance;
    instance.handle = handle;
    auto init = reinterpret_cast<InitFunction>(dlsym(handle, "ngSpice_Init"));
    instance.command = reinterpret_cast<CommandFunction>(dlsym(handle, "ngSpice_Command"));
    instance.circuit = reinterpret_cast<CircuitFunction>(dlsym(handle, "ngSpice_Circ"));
    instance.vector = reinterpret_cast<VectorFunction>(dlsym(handle, "ngGet_Vec_Info"));
    if (!init || !instance.command || !instance.circuit || !instance.vector) {
        library.loadError = library.fileName + " is not an ngspice shared library";
        dlclose(handle);
        return false;
    }
    library.current = &(library.opened[library.fileName] = instance);
    CLocale cLocale;
    library.output.clear();
    init(receiveOutput, receiveStatus, receiveExit, nullptr, nullptr, receiveBackgroundState, nullptr);
    // No console to wait on: never ask before quitting, never page output.
    send("set noaskquit");
    send("set nomoremode");
    send("unset interactive");
    // Every command would otherwise stay in the history: memory growing with
    // every check.
    send("set history=10");
    library.current->version = versionFromBanner(library.output);
    library.output.clear();
    return true;
}

bool load() {
    if (library.exitRequested && library.current) unloadAfterExit();
    if (library.current) return true;
    if (auto it = library.opened.find(library.fileName); it != library.opened.end()) {
        library.current = &it->second;
        return true;
    }
    return openLibrary();
}

Message loadFailure() {
    return {"ngspice could not be loaded (" + library.loadError + "); install the Debian package libngspice0",
            "SPICE照合: ngspice を読み込めません（" + library.loadError +
                "）。Debian のパッケージ libngspice0 を入れてください"};
}

Message analysisFailure(const std::string& why) {
    return {"ngspice could not analyse the circuit: " + why,
            "SPICE照合: ngspice で回路を解析できませんでした（" + why + "）"};
}

// The library asked to quit (a fatal error, or "quit" in the netlist); the
// next call loads it afresh.
std::string stopped() { return "ngspice stopped (exit status " + std::to_string(library.exitStatus) + ")"; }

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        lines.emplace_back(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void loadCircuit(std::string_view netlist) {
    std::vector<std::string> lines = splitLines(netlist);
    std::vector<char*> pointers;
    pointers.reserve(lines.size() + 1);
    for (std::string& text : lines) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    library.current->circuit(pointers.data());
}

Complex sample(const vector_info& v, int i) {
    if (v.v_compdata) return {v.v_compdata[i].cx_real, v.v_compdata[i].cx_imag};
    return {v.v_realdata[i], 0.0};
}

// The vector `name` of the current plot, or nullptr when it is missing or empty.
const vector_info* findVector(const std::string& name) {
    std::string text = name;
    const vector_info* v = library.current->vector(text.data());
    if (!v || v->v_length <= 0 || (!v->v_compdata && !v->v_realdata)) return nullptr;
    return v;
}

// What one analysis read back: its scale (frequency or time) and the vectors asked for.
struct Readings {
    Message failure;
    std::vector<double> scale;
    std::vector<std::vector<Complex>> vectors;
};

// Reads the scale vector `scaleName` and the vectors `names` into `into`;
// false with into.failure set when one is missing or short.
bool readResults(const std::string& scaleName, const std::vector<std::string>& names, Readings& into) {
    const vector_info* scale = findVector(scaleName);
    if (!scale) {
        into.failure = analysisFailure("no " + scaleName + " vector after the analysis");
        return false;
    }
    const int length = scale->v_length;
    for (int i = 0; i < length; ++i) into.scale.push_back(sample(*scale, i).re);
    for (const std::string& name : names) {
        const vector_info* v = findVector(name);
        if (!v || v->v_length != length) {
            into.failure = analysisFailure("no full result for " + name);
            return false;
        }
        std::vector<Complex>& values = into.vectors.emplace_back();
        values.reserve(length);
        for (int i = 0; i < length; ++i) values.push_back(sample(*v, i));
    }
    return true;
}

// "2", "0.3": the limit in seconds, shortest.
std::string limitSeconds(std::chrono::milliseconds limit) {
    char buffer[32];
    const double seconds = std::chrono::duration<double>(limit).count();
    const auto result = toChars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

Message unfinished(std::chrono::milliseconds limit) {
    return {"ngspice did not finish in " + limitSeconds(limit) + " s",
            "SPICE照合: ngspice が " + limitSeconds(limit) + " 秒以内に終わりませんでした"};
}

// Waits until the background thread has left the library: ngspice signals its
// end just before the thread returns and does not always join it, and a
// library unloaded (after it asked to quit) under a thread still returning
// into it would crash. Bounded: a thread is gone within microseconds.
void waitForBackgroundThreadGone() {
    pid_t thread = 0;
    {
        std::lock_guard<std::mutex> lock(backgroundMutex);
        std::swap(thread, backgroundThread);
    }
    if (thread == 0) return;
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    for (int i = 0; i < 2000 && ::access(task.c_str(), F_OK) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Runs `command` on ngspice's background thread and waits for its end, at
// most `limit`; false when the time ran out. Either way the thread is then
// halted ("bg_halt": ngspice checks for a halt at every frequency) and waited
// for until it is gone. The library stays usable, and the caller reads the
// thread's output safely after this.
bool runInBackground(const std::string& command, std::chrono::milliseconds limit) {
    {
        std::lock_guard<std::mutex> lock(backgroundMutex);
        backgroundEnded = false;
    }
    send(("bg_" + command).c_str());
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(backgroundMutex);
        finished = backgroundChanged.wait_for(lock, limit, [] { return backgroundEnded; });
    }
    send("bg_halt");
    waitForBackgroundThreadGone();
    return finished;
}

// Runs `command` on `netlist` in a loaded library, at most `limit`; the
// circuit is still loaded after it.
bool analyse(std::string_view netlist, const std::string& command, std::chrono::milliseconds limit,
             const std::string& scaleName, const std::vector<std::string>& names, Readings& into) {
    loadCircuit(netlist);
    if (std::string why = errorText(); !why.empty() || library.exitRequested) {
        into.failure = analysisFailure(why.empty() ? stopped() : why);
        return false;
    }
    if (!runInBackground(command, limit)) {
        into.failure = unfinished(limit);
        return false;
    }
    if (std::string why = errorText(); !why.empty() || library.exitRequested) {
        into.failure = analysisFailure(why.empty() ? stopped() : why);
        return false;
    }
    return readResults(scaleName, names, into);
}

// Loads the library, runs one analysis and leaves nothing behind: the next
// call sees the library as this one did. Holds `mutex` throughout.
bool runAnalysis(std::string_view netlist, const std::string& command, std::chrono::milliseconds limit,
                 const std::string& scaleName, const std::vector<std::string>& names, Readings& into,
                 std::vector<std::string>& output) {
    if (!load()) {
        into.failure = loadFailure();
        return false;
    }
    CLocale cLocale;
    library.output.clear();
    const bool ok = analyse(netlist, command, limit, scaleName, names, into);
    if (!ok) {
        into.scale.clear();
        into.vectors.clear();
    }
    output = library.output;
    if (!library.exitRequested) {
        send("remcirc");
        send("destroy all");
    }
    library.output.clear();
    return ok;
}

}  // namespace

AcResult runAcAnalysis(std::string_view netlist, const AcSweep& sweep, const std::vector<std::string>& vectorNames) {
    std::lock_guard<std::mutex> lock(mutex);
    AcResult result;
    Readings readings;
    result.ok = runAnalysis(netlist, acCommand(sweep), timeLimit, "frequency", vectorNames, readings, result.output);
    result.failure = readings.failure;
    result.frequencies = std::move(readings.scale);
    result.vectors = std::move(readings.vectors);
    return result;
}

TranResult runTransientAnalysis(std::string_view netlist, const std::string& tranCommand,
                                const std::vector<std::string>& vectorNames) {
    std::lock_guard<std::mutex> lock(mutex);
    TranResult result;
    Readings readings;
    result.ok = runAnalysis(netlist, tranCommand, timeLimit * kTransientTimeFactor, "time", vectorNames, readings,
                            result.output);
    result.failure = readings.failure;
    result.times = std::move(readings.scale);
    for (const std::vector<Complex>& v : readings.vectors) {
        std::vector<double>& real = result.vectors.emplace_back();
        real.reserve(v.size());
        for (const Complex& c : v) real.push_back(c.re);
    }
    return result;
}

std::string ngspiceVersion() {
    std::lock_guard<std::mutex> lock(mutex);
    return load() ? library.current->version : std::string();
}

void setNgspiceTimeLimit(std::chrono::milliseconds limit) {
    std::lock_guard<std::mutex> lock(mutex);
    timeLimit = limit;
}

void useNgspiceLibrary(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mutex);
    if (fileName == library.fileName) return;
    if (library.exitRequested && library.current) unloadAfterExit();
    library.fileName = fileName;
    library.current = nullptr;
}

}  // namespace morvant
