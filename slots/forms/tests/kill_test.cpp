// Corvane's Backup, Restore and switch killed with SIGKILL at random moments, each in a process of
// its own (slot-operation): after every kill each slot, backup and original is a whole file, and
// no picture of the user's is gone; after the next complete start a switch is whole: the slot and
// the backup hold the two pictures; no temporary file of a killed run outlives the next complete
// run of its operation. STARTLOGO_KILL_RUNS sets the kills per operation.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include "host/testing/time_limits.h"
#include "slot_test_files.h"
#include "slots/slot_files.h"

namespace {

using slot_test::BitmapBytes;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 12;  // a few seconds; hundreds by hand

int Runs() {
  const char* runs = std::getenv("STARTLOGO_KILL_RUNS");
  return runs && std::atoi(runs) > 0 ? std::atoi(runs) : kDefaultRuns;
}

std::optional<Bytes> Content(const std::string& path) {
  if (!slot_test::Exists(path)) return std::nullopt;
  return slot_test::ReadFile(path);
}

// A run of slot-operation; the moments its "ready" and "done" came.
struct TChild {
  pid_t Pid = -1;
  int Out = -1;
  Clock::time_point Started, Ready, Done;

  TChild(const std::string& operation, int slot) {
    int pipe[2];
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const std::string slotText = std::to_string(slot);
    const char* argv[] = {SLOT_OPERATION, operation.c_str(), slotText.c_str(), slot_test::kStartDir, nullptr};
    Started = Clock::now();
    Pid = ::fork();
    EXPECT_GE(Pid, 0) << "fork failed";
    if (Pid == 0) {
      ::dup2(pipe[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::execv(argv[0], const_cast<char**>(argv));
      ::_exit(127);
    }
    ::close(pipe[1]);
    Out = pipe[0];
  }
  ~TChild() {
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
    ::close(Out);
  }
  // Reads the child's next line but its status lines, which go into Statuses: false at its end,
  // and a failure when no line comes in a time no working run comes near.
  bool Line(const char* expected) {
    std::string line;
    while (NextLine(kHungChildSeconds, line))
      if (!TakenAsStatus(line)) return line == expected;
    return false;
  }
  // Takes the status lines the child has written so far, so that it never waits for room in the
  // pipe.
  void TakeStatuses() {
    std::string line;
    while (NextLine(0, line)) EXPECT_TRUE(TakenAsStatus(line)) << line;
  }
  std::vector<std::string> Statuses;
  // Lets the child end by itself; its exit status.
  int Finish() {
    const bool ready = Line("ready");
    Ready = Clock::now();
    const bool done = ready && Line("done");
    Done = Clock::now();
    if (!done && Pid > 0) ::kill(Pid, SIGKILL);  // hung, or already ended
    int status = 0;
    ::waitpid(Pid, &status, 0);
    Pid = -1;
    return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void KillAfter(Clock::duration delay) {
    std::this_thread::sleep_until(Clock::now() + delay);
    if (Pid <= 0) return;  // no child: kill(-1) would reach every process
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }

 private:
  static constexpr std::string_view kStatus = "status: ";
  std::string partial_;  // what came of a line that has not ended yet

  // The child's next whole line within `seconds`: false at its end or when none came.
  bool NextLine(double seconds, std::string& line) {
    char c;
    while (Read(seconds, c)) {
      if (c != '\n') {
        partial_ += c;
      } else {
        line = std::exchange(partial_, {});
        return true;
      }
    }
    return false;
  }
  // The child's next byte within `seconds`; no byte in a wait of some seconds is a failure.
  bool Read(double seconds, char& c) {
    pollfd ready{Out, POLLIN, 0};
    const int waited = ::poll(&ready, 1, static_cast<int>(seconds * 1000));
    if (waited == 0 && seconds > 0)
      ADD_FAILURE() << "slot-operation " << Pid << " wrote nothing for " << seconds << " s";
    return waited == 1 && ::read(Out, &c, 1) == 1;
  }
  bool TakenAsStatus(const std::string& line) {
    if (!line.starts_with(kStatus)) return false;
    Statuses.push_back(line.substr(kStatus.size()));
    return true;
  }
};

class SlotKillTest : public MachineRootTest {
 protected:
  SlotKillTest() {
    CreateDirectoryA("C:\\Program Files", nullptr);
    CreateDirectoryA(slot_test::kStartDir, nullptr);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      slot_test::WriteFile(Logo(slot), a);
      slot_test::WriteFile(Backup(slot), b);
    }
    // Complete runs keep the originals and tell how long a start and each operation take.
    for (const char* operation : {"start", "backup", "restore", "switch"}) {
      TChild timing(operation, lsStartup);
      EXPECT_EQ(timing.Finish(), 0) << operation;
      startTime = timing.Ready - timing.Started;
      operationTime[operation] = timing.Done - timing.Ready;
    }
    slot_test::WriteFile(Logo(lsStartup), a);
    slot_test::WriteFile(Backup(lsStartup), b);
  }

  static std::string Logo(int slot) { return LogoPath(slot_test::WindowsFolder(), slot); }
  static std::string Backup(int slot) { return BackupPath(slot_test::kStartDir, slot); }
  static std::string Original(int slot) { return OriginalPath(slot_test::kStartDir, slot); }
  static std::string Temp(int slot) { return SwitchTempPath(Logo(slot)); }

  // Runs the operation and kills it: half the time at a moment of the whole run, half the time
  // at a moment of the operation itself (from its "ready").
  void RunKilled(const std::string& operation, int slot, int run) {
    TChild child(operation, slot);
    const bool fromReady = run % 2 == 1;
    const Clock::duration operationTook = operationTime.at(operation);
    const auto window = fromReady ? operationTook * 3 / 2 : (startTime + operationTook) * 11 / 10;
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(window).count());
    if (fromReady && !child.Line("ready")) return;
    child.KillAfter(std::chrono::microseconds(delay(random)));
  }

  // No file, or one of the two pictures whole: neither torn nor foreign.
  bool Whole(const std::optional<Bytes>& file) const { return !file || *file == a || *file == b; }

  // The atomic replace's temporary files (".~<hex>.tmp") in the folders Corvane writes to.
  int Leftovers() const {
    int count = 0;
    for (const std::string folder :
         {"C:\\", "C:\\WINDOWS", "C:\\Program Files\\Corvane\\BACKUP", "C:\\Program Files\\Corvane\\ORIGINAL"})
      for (const auto& entry : std::filesystem::directory_iterator(machine::HostPath(folder))) {
        const std::string name = entry.path().filename().string();
        count += name.rfind(".~", 0) == 0 && entry.path().extension() == ".tmp";
      }
    return count;
  }

  // A complete run in each slot replaces a file in every folder the operation writes to, and so
  // removes what the killed runs left there.
  void CompleteOnEverySlot(const std::string& operation) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      TChild complete(operation, slot);
      EXPECT_EQ(complete.Finish(), 0) << operation << " in slot " << slot;
    }
  }

  const Bytes a = BitmapBytes({}, 1), b = BitmapBytes({}, 9);
  Clock::duration startTime{};
  std::map<std::string, Clock::duration> operationTime;
  const unsigned seed = std::random_device{}();
  std::mt19937 random{seed};
};

// Backup copies the logo over the backup, Restore (No) the backup over the logo: each file is
// the old one or the new one, whole; the logo a Restore overwrites is the one it was asked to.
TEST_F(SlotKillTest, BackupAndRestoreKilledAtAnyMomentLeaveWholeFiles) {
  for (const std::string operation : {"backup", "restore"}) {
    int before = 0, after = 0;
    for (int run = 0; run < Runs(); ++run) {
      const int slot = run % kSlotCount;
      // The logo differs from the backup, so that the operation changes a file.
      slot_test::WriteFile(Logo(slot), *Content(Backup(slot)) == a ? b : a);
      const Bytes logo = *Content(Logo(slot)), backup = *Content(Backup(slot));
      RunKilled(operation, slot, run);
      SCOPED_TRACE(operation + " run " + std::to_string(run) + ", seed " + std::to_string(seed));
      const auto logoNow = Content(Logo(slot)), backupNow = Content(Backup(slot));
      ASSERT_TRUE(logoNow && backupNow);
      const bool backingUp = operation == "backup";
      const Bytes& kept = backingUp ? logo : backup;
      const Bytes& changing = backingUp ? backup : logo;
      const auto& keptNow = backingUp ? logoNow : backupNow;
      const auto& changingNow = backingUp ? backupNow : logoNow;
      ASSERT_EQ(*keptNow, kept) << "the source is never touched";
      ASSERT_TRUE(*changingNow == changing || *changingNow == kept) << "a torn file";
      ++(*changingNow == changing ? before : after);
      ASSERT_EQ(Content(Original(slot)), a);
      ASSERT_FALSE(slot_test::Exists(Temp(slot)));
    }
    std::cout << operation << ": " << Runs() << " kills, " << before << " before the copy took effect, " << after
              << " after; leftovers of the atomic replace: " << Leftovers() << "\n";
    CompleteOnEverySlot(operation);
    EXPECT_EQ(Leftovers(), 0) << "the temporary files of killed runs outlive a complete " << operation;
  }
}

// The switch exchanges logo and backup through the temporary file; a kill between its copies
// leaves the file, which the next start mends. Every run starts where the kill before it left
// off, so that kills also land in the mending.
TEST_F(SlotKillTest, ASwitchKilledAtAnyMomentIsMendedByTheNextStartWithBothPicturesKept) {
  std::map<std::string, int> seen;
  for (int run = 0; run < Runs(); ++run) {
    const int slot = run % kSlotCount;
    RunKilled("switch", slot, run);
    SCOPED_TRACE("switch run " + std::to_string(run) + ", seed " + std::to_string(seed));
    const auto logo = Content(Logo(slot)), backup = Content(Backup(slot)), temp = Content(Temp(slot));
    ASSERT_TRUE(logo && backup);
    const bool tempEmpty = temp && temp->empty();  // made, the logo not yet copied into it
    ASSERT_TRUE(Whole(logo) && Whole(backup) && (tempEmpty || Whole(temp)));
    ASSERT_TRUE(*logo == a || *backup == a || temp == a) << "the user's picture is gone";
    ASSERT_TRUE(*logo == b || *backup == b || temp == b) << "the backup's picture is gone";
    ASSERT_EQ(Content(Original(slot)), a);
    if (!temp) ++seen["no temporary file"];
    else if (tempEmpty)
      ++seen["an empty temporary file"];
    else if (*temp == *logo && *logo != *backup)
      ++seen["the temporary file a copy of the logo"];
    else if (*logo == *backup)
      ++seen["logo and backup alike, the old logo in the temporary file"];
    else
      ++seen["the temporary file a copy of the backup"];
    if (run % 3 != 2) continue;
    // The next complete start.
    TChild start("start", slot);
    ASSERT_EQ(start.Finish(), 0);
    for (int s = 0; s < kSlotCount; ++s) {
      const auto l = Content(Logo(s)), k = Content(Backup(s));
      ASSERT_TRUE(l && k);
      ASSERT_TRUE((*l == a && *k == b) || (*l == b && *k == a)) << "slot " << s;
      ASSERT_FALSE(slot_test::Exists(Temp(s))) << "slot " << s;
    }
  }
  std::cout << "switch: " << Runs() << " kills;";
  for (const auto& [state, count] : seen) std::cout << " " << state << ": " << count << ";";
  std::cout << " leftovers of the atomic replace: " << Leftovers() << "\n";
  CompleteOnEverySlot("switch");
  EXPECT_EQ(Leftovers(), 0) << "the temporary files of killed runs outlive a complete switch";
}

// How many times the second Corvane starts and switches while the first switches on: a few here,
// hundreds by hand with STARTLOGO_SWITCH_RUNS.
int SwitchRuns() {
  constexpr int kDefault = 10;
  const char* runs = std::getenv("STARTLOGO_SWITCH_RUNS");
  return runs && std::atoi(runs) > 0 ? std::atoi(runs) : kDefault;
}

// Two Corvanes on one machine: one switches the startup slot again and again, the other starts,
// switches it and ends, again and again, and a third process looks at the files whenever no
// switch holds the slot. Every switch succeeds; the slot and the backup always hold the two
// pictures, neither lost; no temporary file outlives its switch.
TEST_F(SlotKillTest, TwoCorvanesSwitchingTheSameSlotAtOnceKeepBothPictures) {
  const std::string stop = std::string(slot_test::kStartDir) + "\\stop";
  std::atomic<bool> running{true};
  std::atomic<int> looks{0}, lost{0};
  std::thread looker([&] {
    while (running) {
      {
        const machine::FolderLock lock(machine::HostPath(Logo(lsStartup)).parent_path());
        const auto logo = Content(Logo(lsStartup)), backup = Content(Backup(lsStartup));
        lost += !((logo == a && backup == b) || (logo == b && backup == a)) || slot_test::Exists(Temp(lsStartup));
        ++looks;
      }
      // The lock is not fair: without a pause outside it the Corvanes could wait for it for ever.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  TChild first("switches", lsStartup);
  EXPECT_TRUE(first.Line("ready"));
  std::vector<std::string> statuses;
  for (int run = 0; run < SwitchRuns(); ++run) {
    TChild second("switch", lsStartup);
    EXPECT_EQ(second.Finish(), 0) << "run " << run;
    first.TakeStatuses();
    statuses.insert(statuses.end(), second.Statuses.begin(), second.Statuses.end());
  }
  slot_test::WriteFile(stop, {});
  EXPECT_TRUE(first.Line("done"));
  running = false;
  looker.join();
  statuses.insert(statuses.end(), first.Statuses.begin(), first.Statuses.end());
  const auto succeeded = std::count(statuses.begin(), statuses.end(), "Restore operation successfully completed.");
  std::cout << "two Corvanes: " << first.Statuses.size() << " switches by the first, " << SwitchRuns()
            << " starts and switches by the second, " << looks << " looks at the files, " << lost
            << " of them with a picture lost or a temporary file\n";
  EXPECT_EQ(succeeded, static_cast<long>(statuses.size())) << "a switch failed or said something else";
  EXPECT_GT(first.Statuses.size(), 0u);
  EXPECT_EQ(lost, 0);
  const auto logo = Content(Logo(lsStartup)), backup = Content(Backup(lsStartup));
  EXPECT_TRUE((logo == a && backup == b) || (logo == b && backup == a));
}

}  // namespace
