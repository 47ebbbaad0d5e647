// The headless driver: runs a script of commands (advance, tap, down, move, up, back, background,
// foreground, host, random, dump, store, quit) against a Harness and prints the event log. One
// script line at a time, output flushed after each, so another program can drive it through a
// pipe. A line that cannot be parsed or run prints `error LINE_NUMBER "message"` and the run goes on.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/harness.h"

namespace eng::headless {

// Calls the application's native callback NAME with the script's argument tokens (quotes removed;
// arrays still one comma-separated token, `[]` for empty). Returns false when there is no such
// callback (the driver then logs an error). `result` is set when the callback returns a value
// (written to the log as `result VALUE`).
using NativeDispatch = std::function<bool(const std::string& name, const std::vector<std::string>& args,
                                          std::optional<std::string>& result)>;

// The longest one `advance` runs: a longer one runs this long, after an `error` line saying so,
// so that a mistyped figure cannot keep a run busy for hours of wall time.
constexpr double kMaxAdvanceSeconds = 3600;

// The longest script line: a longer one is read through to its end, not kept, and answered with
// an `error` line naming it, so that a script without line breaks cannot fill the memory.
constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

// How long a --script that is a FIFO may wait for a program to open it for writing.
constexpr double kScriptWriterWaitSeconds = 2;

struct DriverOptions {
    HarnessOptions harness;
    std::string scriptPath;   // empty or "-": standard input
};

// Runs script lines against a harness, one at a time, writing `dump` and `store` listings to
// `out` and `error` lines to the log: what runDriver does with each line it reads.
class ScriptRunner {
public:
    ScriptRunner(Harness& harness, NativeDispatch dispatch, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    // Runs line `number` of the script; false after `quit`.
    bool run(const std::string& line, std::size_t number);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Splits a script line into tokens: spaces separate, double quotes group (\" and \\ escapes).
// Returns false for an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& tokens);

// Reads a script's number: a whole token, finite, an optional leading '+'.
bool parseScriptNumber(const std::string& token, double& out);

// Runs the whole script; returns the exit status (0 after quit or end of input, 1 when `out`
// can no longer be written, e.g. the reader of a pipe went away).
int runDriver(const DriverOptions& options, EntryPoint entryPoint, NativeDispatch dispatch, std::istream& script,
              std::ostream& out);

// Parses `tumbleroot --headless ...` arguments (argv after the program name). Returns false with
// a message for a bad command line (exit status 2).
bool parseDriverArgs(const std::vector<std::string>& args, DriverOptions& options, std::string& error);

// The whole headless mode: parses the arguments, opens the script (standard input without
// --script or with "-") and runs it. A bad command line or an unreadable script writes a message
// to `err` and returns 2; so does a script that is neither a regular file nor a pipe (a folder,
// a device such as /dev/zero), or a FIFO nobody opens for writing within kScriptWriterWaitSeconds.
int driverMain(const std::vector<std::string>& args, EntryPoint entryPoint, NativeDispatch dispatch, std::ostream& out,
               std::ostream& err);

}   // namespace eng::headless
