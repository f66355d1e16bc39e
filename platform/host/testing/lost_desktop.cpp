/*
 * Runs a desktop program against an Xvfb of the test's own, waits for its window to show and its
 * start to quiet down, then kills the X server and records how the program ends. It records how
 * long the program took to end, the processor time it spent since, its exit status, its standard
 * error and which files under `machine` changed. A child that only blocks on a pipe is started
 * beside it and released right after the kill, which measures how long this machine takes to let a
 * waiting process end. LossFaults turns such a run into a text of faults, empty when there are
 * none.
 */
#include "host/testing/lost_desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "host/display.h"
#include "host/testing/desktop_program.h"
#include "host/testing/process_cpu.h"
#include "host/testing/time_limits.h"
#include "host/testing/xvfb.h"

namespace {

// In seconds; both waits below turn it into 60000 ms.
constexpr double kWindowPatience = 60;  // a busy machine may take long to bring a program up
// How many times what the machine adds to a waiting process's end the program may add to its own.
constexpr double kControlTimes = 10;
// Processor time that ending takes: a line on standard error and _exit, far below what a loop
// polling the dead connection spends in the time the program is given to end.
constexpr double kProcessorSecondsToEnd = 0.2;

using Snapshot = std::map<std::string, std::string>;  // path in the folder, contents

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Maps each regular file's path, relative to `folder`, to its contents; an error ends the walk
// quietly, so a missing folder gives an empty snapshot.
Snapshot Take(const std::filesystem::path& folder) {
  Snapshot files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files[std::filesystem::relative(it->path(), folder).string()] = Contents(it->path());
  return files;
}

// Lists changed or removed paths first, then new ones: before {a:1, b:2} and after {a:1, b:3, c:4}
// give b, c.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [path, contents] : before)
    if (auto it = after.find(path); it == after.end() || it->second != contents) changed.push_back(path);
  for (const auto& [path, contents] : after)
    if (!before.count(path)) changed.push_back(path);
  return changed;
}

// A process that ends as soon as the pipe it reads from closes; the pipe's writing end is returned.
pid_t Waiter(int& writeEnd) {
  // The child keeps only the reading end, so its read returns 0 once every writing end is closed.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[1]);
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(pipeEnds[0]);
  // The caller ends the waiter by closing this descriptor.
  writeEnd = pipeEnds[1];
  return child;
}

// For example {2, 500000} gives 2.5.
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Returns -1 when fork fails. The child exits 126 when it cannot enter `folder` and 127 when exec
// fails, both with its standard error already in `errors`.
pid_t Start(const std::vector<std::string>& argv, const std::filesystem::path& folder,
            const std::filesystem::path& errors) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("STARTLOGO_DISPLAY");
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    // Relative paths the program uses resolve under `folder`.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return child;
}

}  // namespace

LostDesktopRun RunUntilDesktopLost(const std::vector<std::string>& argv, const std::string& title,
                                   const std::filesystem::path& folder, const std::filesystem::path& machine,
                                   double patience) {
  LostDesktopRun run;
  // A server of its own even when DISPLAY is set, because this run kills it.
  ScopedXServer server(ScopedXServer::Use::Own);
  if (!server.Available()) {
    run.skipped = "no Xvfb";
    return run;
  }
  // The process id keeps runs side by side from sharing one file.
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("lost-desktop-" + std::to_string(::getpid()) + ".txt");
  // The test's own look-ups come and go while the program starts: the server must not reset.
  xtest::HeldConnection held;
  const pid_t child = Start(argv, folder, errors);
  if (child < 0) return run;
  int status = 0;
  bool endedFirst = false;
  // Polled until either the child has ended or its titled window is viewable. It counts as shown
  // only in the second case.
  run.shown = WaitFor(std::chrono::milliseconds(static_cast<long>(kWindowPatience * 1000)),
                      [&] {
                        endedFirst = ::waitpid(child, &status, WNOHANG) == child;
                        const xtest::XId window = endedFirst ? 0 : xtest::FindByTitle(title);
                        return endedFirst || (window && xtest::Shown(window));
                      }) &&
              !endedFirst;
  // Here the errors file is read but kept.
  if (!run.shown) {
    if (!endedFirst) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    run.errors = Contents(errors);
    return run;
  }
  // A program still busy with its start notices the loss only when that work is done.
  WaitUntilIdle(child, std::chrono::milliseconds(static_cast<long>(kWindowPatience * 1000)));
  // Taken after the start has quieted, so files written while starting do not count as changes.
  const Snapshot before = Take(machine);
  const double cpuBefore = CpuSecondsOf(child);
  int controlPipe = -1;
  // Forked before the kill, so its own start is not part of the time it is measured by.
  const pid_t control = Waiter(controlPipe);
  held.Release();
  // Both durations count from this instant.
  const auto lost = std::chrono::steady_clock::now();
  server.Kill();
  ::close(controlPipe);
  rusage usage{};
  bool controlEnded = false;
  run.ended = WaitFor(std::chrono::milliseconds(static_cast<long>(patience * 1000)), [&] {
    const auto now = std::chrono::steady_clock::now();
    // The assignment sits in the condition so the waiter is reaped and its time recorded once.
    if (!controlEnded && (controlEnded = ::waitpid(control, nullptr, WNOHANG) == control))
      run.controlSecondsToEnd = std::chrono::duration<double>(now - lost).count();
    // wait4 both reaps the program and fills `usage` with its user and system time.
    if (::wait4(child, &status, WNOHANG, &usage) != child) return false;
    run.secondsToEnd = std::chrono::duration<double>(now - lost).count();
    return true;
  });
  if (!controlEnded) ::waitpid(control, nullptr, 0);
  // A program that did not end is charged the whole wait.
  if (!run.ended) run.secondsToEnd = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
  if (!run.ended) {
    // Read from /proc while the process still exists, before the kill.
    run.cpuSecondsAfter = CpuSecondsOf(child) - cpuBefore;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else {
    // For example, 1.3 s used in all with 1.2 s before the loss gives 0.1 s.
    run.cpuSecondsAfter = Seconds(usage.ru_utime) + Seconds(usage.ru_stime) - cpuBefore;
    // -2 marks an end by a signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }
  run.errors = Contents(errors);
  std::filesystem::remove(errors);
  run.changedFiles = Changes(before, Take(machine));
  std::printf(
      "%s %s %.3f s after its X server was killed (a waiting process %.3f s), having spent %.3f s of "
      "processor time since\n",
      argv[0].c_str(), run.ended ? "ended" : "was stopped", run.secondsToEnd, run.controlSecondsToEnd,
      run.cpuSecondsAfter);
  return run;
}

// Returns faults joined by "; ", or an empty string when there are none. The time allowed is
// `seconds` plus ten times the waiter's: 1 s with a 0.05 s waiter allows 1.5 s.
std::string LossFaults(const LostDesktopRun& run, const std::string& program, double seconds) {
  if (!run.shown) return "its window never showed; standard error: " + run.errors;
  std::string faults;
  if (!run.ended)
    faults += "still running " + std::to_string(run.secondsToEnd) + " s after the loss, having spent " +
              std::to_string(run.cpuSecondsAfter) + " s of processor time; ";
  else if (run.secondsToEnd > seconds + kControlTimes * run.controlSecondsToEnd)
    faults += "ended " + std::to_string(run.secondsToEnd) + " s after the loss, a waiting process of the test's " +
              std::to_string(run.controlSecondsToEnd) + " s after it; ";
  // Checked only for a program that ended; one still running is reported above with its processor
  // time.
  if (run.ended && run.cpuSecondsAfter > BuildSeconds(kProcessorSecondsToEnd))
    faults += "spent " + std::to_string(run.cpuSecondsAfter) + " s of processor time after the loss; ";
  if (run.ended && run.status != host::kDesktopLostStatus) faults += "exit status " + std::to_string(run.status) + "; ";
  const std::string said = program + ": the desktop at DISPLAY=";
  // Standard error must begin with the program's name and the DISPLAY phrase, and must contain "
  // was lost". Its first newline must also be its last character: "p: the desktop at DISPLAY=:5
  // was lost\n" passes, two lines do not.
  if (run.errors.rfind(said, 0) != 0 || run.errors.find(" was lost") == std::string::npos ||
      run.errors.find('\n') + 1 != run.errors.size())
    faults += "standard error is not one line that tells of the loss: \"" + run.errors + "\"; ";
  for (const std::string& file : run.changedFiles) faults += file + " changed after the loss; ";
  return faults;
}
