/*
 * Runs a test program in a forked child the way log-on would start it, and reports how it ended.
 * Run builds argv and envp before the fork. It points the child's standard error at a file or
 * /dev/null, and its input and output at /dev/null. It then waits for the child, either without
 * limit or by polling until a deadline, and reads the error file back. The public entry points
 * differ only in the environment they hand to Run. ProgramRunning scans /proc, and
 * CopyProgramFolder makes a runnable copy of a program's folder.
 */
#include "host/testing/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// The test's environment without a desktop, or with only DISPLAY given.
std::vector<std::string> EnvironmentFor(const std::string& display) {
  std::vector<std::string> environment;
  // Keeps each inherited entry unless it starts with one of the three display names; rfind at
  // position 0 is a prefix test.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("STARTLOGO_DISPLAY=", 0) != 0)
      environment.push_back(entry);
  }
  // An empty `display` adds nothing, so the child has no display at all.
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  return environment;
}

ChildRun Run(std::vector<std::string> environment, const std::vector<std::string>& argv,
             const std::filesystem::path& errorsFile, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  // Everything the child needs is made before the fork: only async-signal-safe calls after it.
  std::vector<char*> args;
  // execve takes char*, but it does not write through these pointers; the strings in `argv` live
  // until Run returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  // `environment` is Run's own copy, taken by value, so these pointers stay valid up to the exec.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string errors = errorsFile.empty() ? std::string("/dev/null") : errorsFile.string();
  const pid_t child = ::fork();
  if (child == 0) {
    // O_TRUNC keeps output from an earlier run of the same file out of Errors.
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  auto readErrors = [&] {
    if (errorsFile.empty()) return std::string();
    std::ifstream in(errorsFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ChildRun run;
  int status = 0;
  // With zero or negative `seconds` the wait has no limit.
  if (seconds <= 0) {
    ::waitpid(child, &status, 0);
  } else {
    const auto end = start + std::chrono::duration<double>(seconds);
    while (::waitpid(child, &status, WNOHANG) == 0) {
      // On timeout the child is killed and reaped. Status keeps its -1 and Seconds its 0, which
      // tells a stopped run apart from a finished one.
      if (std::chrono::steady_clock::now() > end) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        run.Errors = readErrors();
        return run;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Any end other than a normal exit, such as death by a signal, gives -2.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  run.Errors = readErrors();
  return run;
}

}  // namespace

ChildRun RunWithoutDesktop(const std::vector<std::string>& argv, const std::filesystem::path& errorsFile,
                           double seconds) {
  // `{}` is an empty display, so every display variable is left out.
  return Run(EnvironmentFor({}), argv, errorsFile, seconds);
}

ChildRun RunOnDisplay(const std::string& display, const std::vector<std::string>& argv,
                      const std::filesystem::path& errorsFile, double seconds) {
  return Run(EnvironmentFor(display), argv, errorsFile, seconds);
}

ChildRun RunInEnvironment(const std::vector<std::string>& environment, const std::vector<std::string>& argv,
                          const std::filesystem::path& errorsFile, double seconds) {
  // The environment is passed on exactly as given; no entries are removed.
  return Run(environment, argv, errorsFile, seconds);
}

bool ProgramRunning(const std::filesystem::path& program) {
  std::error_code ec;
  for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
    std::error_code gone;  // the process may end while it is looked at; an ended one has no program
    if (std::filesystem::equivalent(std::filesystem::read_symlink(process.path() / "exe", gone), program, gone))
      return true;
  }
  return false;
}

std::filesystem::path CopyProgramFolder(const std::filesystem::path& program, const std::filesystem::path& folder,
                                        const std::string& except) {
  std::filesystem::create_directories(folder);
  // Only regular files are copied, so subfolders and anything named `except` are left behind.
  for (const auto& entry : std::filesystem::directory_iterator(program.parent_path()))
    if (entry.is_regular_file() && entry.path().filename() != except)
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  return folder / program.filename();
}
