/*
 * Runs a text script against a Harness and writes the outcome to a stream. driverMain() reads the
 * options and opens the script, runDriver() keeps a closed output pipe from killing the process,
 * and runScript() feeds the lines one by one to LineRunner, which splits them into tokens and
 * calls the harness. A bad line is logged and the run goes on; `quit`, the end of the input or a
 * failed output stream ends it. The status is 2 for bad options or a script that cannot be opened,
 * 1 for failed output and 0 otherwise.
 */
#include "engine/headless/driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <limits>
#include <thread>

#include "engine/trace.h"

namespace eng::headless {
namespace {

// A script line that cannot be run: the message goes to the log as `error LINE "message"`.
struct LineError {
    // Empty means that nothing failed; run() tests nothing else.
    std::string message;
};

// The whole token must be a number in range: "-1", "+1", "12x" and "4294967296" are refused. `out`
// may change even then, as "12x" stores 12 before it fails.
bool parseUnsigned32(const std::string& token, std::uint32_t& out) {
    const auto res = std::from_chars(token.data(), token.data() + token.size(), out);
    return res.ec == std::errc{} && res.ptr == token.data() + token.size() && !token.empty();
}

// Carries out single script lines. It keeps references to the harness and the output, so both must
// outlive it.
class LineRunner {
public:
    LineRunner(Harness& harness, NativeDispatch dispatch, std::ostream& out)
        : harness_(harness), dispatch_(std::move(dispatch)), out_(out) {}

    // Runs one line; false after `quit`.
    bool run(const std::string& line, std::size_t number) {
        // '\r' counts as blank here and in tokenize(), so scripts with "\r\n" line ends work too.
        // A line that gets past the next test yields at least one token, which command() needs for
        // t[0].
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') return true;   // blank or a comment
        std::vector<std::string> tokens;
        if (!tokenize(line, tokens)) {
            error(number, "unterminated quote");
            return true;
        }
        LineError failure;
        number_ = number;
        // Two separate answers: the return value says whether to go on, `failure` whether
        // something went wrong. A failed command therefore does not stop the script.
        const bool goOn = command(tokens, failure);
        if (!failure.message.empty()) error(number, failure.message);
        return goOn;
    }

private:
    void error(std::size_t number, const std::string& message) {
        harness_.note("error", std::to_string(number) + " " + trace::quoted(message));
    }

    // Checks the argument count of a command; on a mismatch fills `failure`.
    static bool arity(const std::vector<std::string>& t, std::size_t count, LineError& failure) {
        // t holds the command's name as well, so the subtraction cannot wrap below zero.
        if (t.size() - 1 < count) {
            failure.message = t[0] + ": missing argument";
            return false;
        }
        if (t.size() - 1 > count) {
            failure.message = t[0] + ": too many arguments";
            return false;
        }
        return true;
    }

    static bool point(const std::vector<std::string>& t, Vec2& p, LineError& failure) {
        if (!arity(t, 2, failure)) return false;
        double x = 0, y = 0;
        for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
            double& v = i == 1 ? x : y;
            // Coordinates become floats: a value past the float range would not convert.
            if (!parseScriptNumber(t[i], v) || std::fabs(v) > std::numeric_limits<float>::max()) {
                failure.message = t[0] + ": bad number \"" + t[i] + "\"";
                return false;
            }
        }
        // Reached when both numbers are good; after a failure the caller's point is unchanged.
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // Returns false for a well-formed `quit` alone; failed checks return true with the message in
    // `failure`.
    bool command(const std::vector<std::string>& t, LineError& failure) {
        const std::string& name = t[0];
        Vec2 p;
        if (name == "advance") {
            if (!arity(t, 1, failure)) return true;
            double seconds = 0;
            // Zero passes and reaches the harness as an advance of 0 seconds.
            if (!parseScriptNumber(t[1], seconds) || seconds < 0) {
                failure.message = "advance: bad number \"" + t[1] + "\"";
                return true;
            }
            if (seconds > kMaxAdvanceSeconds) {
                // Said first, so the line stands where the long advance was asked for.
                error(number_, "advance: " + t[1] + " s is more than the limit of " + trace::real(kMaxAdvanceSeconds) +
                                   " s; advancing " + trace::real(kMaxAdvanceSeconds) + " s");
                seconds = kMaxAdvanceSeconds;
            }
            harness_.advance(seconds);
        } else if (name == "tap") {
            if (point(t, p, failure)) harness_.tap(p);
        } else if (name == "down") {
            if (point(t, p, failure)) harness_.down(p);
        } else if (name == "move") {
            if (point(t, p, failure)) harness_.move(p);
        } else if (name == "up") {
            if (point(t, p, failure)) harness_.up(p);
        } else if (name == "back") {
            if (arity(t, 0, failure)) harness_.back();
        } else if (name == "background") {
            if (arity(t, 0, failure)) harness_.background();
        } else if (name == "foreground") {
            if (arity(t, 0, failure)) harness_.foreground();
        } else if (name == "host") {
            host(t, failure);
        } else if (name == "random") {
            random(t, failure);
        } else if (name == "dump") {
            if (arity(t, 0, failure)) out_ << harness_.dump();
        } else if (name == "store") {
            if (arity(t, 0, failure)) out_ << harness_.storeListing();
        } else if (name == "quit") {
            // `quit now` fails the count, falls through to the return below and leaves the script
            // running.
            if (arity(t, 0, failure)) return false;
        } else {
            failure.message = "unknown command \"" + name + "\"";
        }
        return true;
    }

    void host(const std::vector<std::string>& t, LineError& failure) {
        if (t.size() < 2) {
            failure.message = "host: missing argument";
            return;
        }
        // With just the callback's name given, begin() + 2 is end() and the list is empty.
        const std::vector<std::string> args(t.begin() + 2, t.end());
        std::optional<std::string> result;
        // A driver started without a dispatch function reports every callback as missing.
        if (!dispatch_ || !dispatch_(t[1], args, result)) {
            failure.message = "host: no native callback \"" + t[1] + "\"";
            return;
        }
        // A callback that leaves `result` unset writes no result line.
        if (result) harness_.note("result", *result);
    }

    void random(const std::vector<std::string>& t, LineError& failure) {
        if (t.size() < 2) {
            failure.message = "random: missing argument";
            return;
        }
        // Collected first and handed over together, so `random 1 2 x` injects nothing at all.
        std::vector<std::uint32_t> values;
        for (std::size_t i = 1; i < t.size(); ++i) {
            std::uint32_t v = 0;
            if (!parseUnsigned32(t[i], v)) {
                failure.message = "random: bad number \"" + t[i] + "\"";
                return;
            }
            values.push_back(v);
        }
        harness_.injectRandom(values);
    }

    Harness& harness_;
    NativeDispatch dispatch_;
    std::ostream& out_;
    std::size_t number_ = 0;   // the line being run
};

}   // namespace

// Gives the file-local LineRunner a name that ScriptRunner can hold through impl_.
struct ScriptRunner::Impl : LineRunner {
    using LineRunner::LineRunner;
};

ScriptRunner::ScriptRunner(Harness& harness, NativeDispatch dispatch, std::ostream& out)
    : impl_(std::make_unique<Impl>(harness, std::move(dispatch), out)) {}
// Defined here, where Impl is a complete type, so that impl_ can delete it.
ScriptRunner::~ScriptRunner() = default;
bool ScriptRunner::run(const std::string& line, std::size_t number) { return impl_->run(line, number); }

namespace {
// Reads one line (without its '\n') into `line`, keeping at most kMaxScriptLineBytes of it;
// false at the end of the input. `tooLong` says that more was read through and dropped.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without '\n' still counts: it is returned as true, and the next call,
            // finding nothing, returns false.
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Past the limit the bytes are read but not kept, so memory stays bounded and the next
        // call starts at the next line.
        if (line.size() < kMaxScriptLineBytes) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
}

int runScript(const HarnessOptions& harnessOptions, EntryPoint entryPoint, NativeDispatch dispatch,
              std::istream& script, std::ostream& out) {
    Harness harness(harnessOptions, std::move(entryPoint));
    // Declared after the harness it refers to, and so destroyed before it.
    ScriptRunner runner(harness, std::move(dispatch), out);

    int status = 0;
    std::string line;
    bool tooLong = false;
    std::size_t number = 0;
    while (readLine(script, line, tooLong)) {
        // Blank, comment and overlong lines count too, so the numbers in the log match the script.
        ++number;
        bool goOn = true;
        if (tooLong)
            harness.note("error", std::to_string(number) + " " +
                                      trace::quoted("the line is longer than the limit of " +
                                                    std::to_string(kMaxScriptLineBytes) + " bytes; not run"));
        else goOn = runner.run(line, number);
        // Flushed after each line, so a program that writes the script through a pipe can read the
        // answer before it sends more. The test of `out` below needs it too: a failed write of
        // buffered text may not show until the flush.
        out.flush();
        harness.clearLines();   // the log already went to `out`; keep a long run's memory flat
        if (!out) {
            status = 1;
            break;
        }
        if (!goOn) break;
    }
    out.flush();
    return status;
}

// A script read from a descriptor it owns; `first` holds what was read before the stream began.
class ScriptBuffer : public std::streambuf {
public:
    ScriptBuffer(int fd, std::string first) : fd_(fd), buffer_(std::move(first)) {
        // Serves the bytes already read before touching the descriptor; when there are none, the
        // first read goes straight to underflow().
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    }
    ~ScriptBuffer() override { ::close(fd_); }
    ScriptBuffer(const ScriptBuffer&) = delete;
    ScriptBuffer& operator=(const ScriptBuffer&) = delete;

private:
    // Called when the present bytes are used up. Resizing may move the buffer, so the pointers are
    // set again after a successful read. A read error ends the script just as its end does.
    int_type underflow() override {
        buffer_.resize(kChunk);
        ssize_t n;
        // A signal can interrupt the read before any data came; that is not the end of the script,
        // so it is tried again.
        do n = ::read(fd_, buffer_.data(), buffer_.size());
        while (n < 0 && errno == EINTR);
        if (n <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        // Through to_int_type(), so that a byte 0xFF is not taken for the end of the input.
        return traits_type::to_int_type(buffer_[0]);
    }
    static constexpr std::size_t kChunk = 64 * 1024;
    int fd_;
    std::string buffer_;
};

// Opens a --script: a regular file, or a FIFO some program has open for writing (a FIFO nobody
// writes to would block the run for ever). Returns the descriptor, or -1 with `why` set; `first`
// gets what had to be read to tell.
int openScript(const std::string& path, std::string& first, std::string& why) {
    // O_NONBLOCK lets the open return at once for a FIFO without a writer, which would otherwise
    // wait here with no limit.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // `why` stays empty, so the caller's message names just the path.
    if (fd < 0) return -1;
    struct stat st {};
    // A directory can be opened for reading as well, so the kind is checked on the open
    // descriptor.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        why = " (not a file or a pipe)";
        return -1;
    }
    if (S_ISFIFO(st.st_mode)) {
        // With nothing to read, a FIFO that has a writer answers "try again", one without "end".
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kScriptWriterWaitSeconds);
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(fd, &byte, 1);
            // A byte taken from a FIFO cannot be put back; it travels in `first` to ScriptBuffer,
            // which serves it before the rest.
            if (n == 1) first.push_back(byte);
            // A byte or EAGAIN proves a writer. A result of 0 means none yet, so the loop sleeps
            // and asks again until the time is up.
            if (n == 1 || (n < 0 && errno == EAGAIN)) break;
            if (std::chrono::steady_clock::now() >= until) {
                ::close(fd);
                why = " (a pipe nobody writes to)";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Blocking again by now: ScriptBuffer takes a failed read for the end, so EAGAIN from a slow
    // writer would cut the script short.
    return fd;
}

}   // namespace

// Accepts a finite decimal number that fills the whole token. "1e999" is out of range, "5s" leaves
// a rest, and "inf" and "nan" parse but fail the last test.
bool parseScriptNumber(const std::string& token, double& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars() does not take a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    const auto res = std::from_chars(first, last, out);
    return res.ec == std::errc{} && res.ptr == last && std::isfinite(out);
}

// Splits a line at blanks, with double quotes to keep blanks inside a token. Quotes may start in
// mid-token: a"b c"d is the single token `ab cd`, and "" is an empty token. On false, `tokens`
// holds what came before the broken one.
bool tokenize(const std::string& line, std::vector<std::string>& tokens) {
    tokens.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        std::string token;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    const char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < n) {
                        const char e = line[i++];
                        token.push_back(e == 'n' ? '\n' : e);
                    } else {
                        token.push_back(c);
                    }
                }
                if (!closed) return false;
            } else {
                // Outside quotes a backslash has no special meaning.
                token.push_back(line[i++]);
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

int runDriver(const DriverOptions& options, EntryPoint entryPoint, NativeDispatch dispatch, std::istream& script,
              std::ostream& out) {
    // A reader that goes away (the far end of a pipe closed) shows as a failed stream rather
    // than a SIGPIPE, so the run still ends through its destructors and removes its store.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, nullptr, &previous);
    // Taken over only from the default action: a handler the process has set stays in force.
    // `ignoring` also records whether there is something to restore.
    const bool ignoring = previous.sa_handler == SIG_DFL && ::sigaction(SIGPIPE, &ignore, nullptr) == 0;

    HarnessOptions harnessOptions = options.harness;
    // Set on a copy, so the caller's options never keep a pointer to this stream.
    harnessOptions.echo = &out;
    const int status = runScript(harnessOptions, std::move(entryPoint), std::move(dispatch), script, out);
    // Restored after runScript() has returned, when its harness is already destroyed and can write
    // no more.
    if (ignoring) ::sigaction(SIGPIPE, &previous, nullptr);
    return status;
}

int driverMain(const std::vector<std::string>& args, EntryPoint entryPoint, NativeDispatch dispatch, std::ostream& out,
               std::ostream& err) {
    DriverOptions options;
    std::string problem;
    if (!parseDriverArgs(args, options, problem)) {
        err << "tumbleroot --headless: " << problem << "\n"
            << "usage: tumbleroot --headless [--seed N] [--store FILE] [--resources DIR] [--script FILE]\n";
        return 2;
    }
    // No path, or "-", means standard input, which is read without the checks of openScript().
    if (options.scriptPath.empty() || options.scriptPath == "-")
        return runDriver(options, std::move(entryPoint), std::move(dispatch), std::cin, out);
    std::string first, why;
    const int fd = openScript(options.scriptPath, first, why);
    if (fd < 0) {
        err << "tumbleroot --headless: cannot read the script " << options.scriptPath << why << "\n";
        return 2;
    }
    // Takes over the descriptor and closes it at the end. It is declared before the istream, which
    // uses the buffer without owning it.
    ScriptBuffer file(fd, std::move(first));
    std::istream script(&file);
    return runDriver(options, std::move(entryPoint), std::move(dispatch), script, out);
}

// Fills `options` as it goes: a repeated option keeps its last value, and after an error the
// earlier ones stay set.
bool parseDriverArgs(const std::vector<std::string>& args, DriverOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool known = flag == "--seed" || flag == "--store" || flag == "--resources" || flag == "--script";
        // Tested before the missing value, so an unknown option at the end is reported as unknown.
        if (!known) {
            error = "unknown option " + flag;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like: `--store --seed` sets the store path to
        // "--seed".
        const std::string& value = args[++i];
        if (flag == "--seed") {
            if (!parseUnsigned32(value, options.harness.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not " + value;
                return false;
            }
        } else if (flag == "--store") {
            options.harness.storePath = value;
        } else if (flag == "--resources") {
            options.harness.resourceDir = value;
        } else {
            // Only --script is left here, since unknown options were turned away above.
            options.scriptPath = value;
        }
    }
    return true;
}

}   // namespace eng::headless
