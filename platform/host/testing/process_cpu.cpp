#include "host/testing/process_cpu.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/testing/desktop_program.h"

double CpuSecondsOf(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string line((std::istreambuf_iterator<char>(in)), {});
  // The fields after the command name, which may hold spaces, start after its closing parenthesis.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

ThreadsUse ThreadsUseOf(pid_t process) {
  constexpr double kNanoseconds = 1e9;
  const std::string waitsField = "voluntary_ctxt_switches:";
  ThreadsUse use;
  std::error_code error;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
    unsigned long long onCpu = 0;
    std::ifstream(thread.path() / "schedstat") >> onCpu;
    use.cpuSeconds += static_cast<double>(onCpu) / kNanoseconds;
    std::ifstream status(thread.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with(waitsField)) use.waits += std::stol(line.substr(waitsField.size()));
  }
  return use;
}

bool WaitUntilIdle(pid_t process, std::chrono::milliseconds patience) {
  // Six polls 50 ms apart: a process that is only waiting for the processor on a busy machine
  // still gets some of it in that time.
  constexpr int kQuietPolls = 6;
  double last = -1;
  int quiet = 0;
  return WaitFor(patience, [&] {
    const double now = CpuSecondsOf(process);
    quiet = now == last ? quiet + 1 : 0;
    last = now;
    return quiet >= kQuietPolls;
  });
}
