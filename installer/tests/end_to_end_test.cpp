// The distribution installed into a fresh machine, then the installed rotator run as Windows runs
// it at log-on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "host/testing/child_process.h"
#include "host/testing/on_drive.h"
#include "host/testing/silent_display.h"
#include "installer/install_form.h"
#include "rotator/main_form.h"
#include "rotator/options_form.h"
#include "rotator/settings.h"
#include "runtime/settings.h"
#include "classlib/testing/application.h"
#include "classlib/testing/dialogs.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/registry.h"
#include "win32/shell.h"
#include "win32/user.h"
#include "win32/startup_group.h"
#include "win32/testing/machine_root.h"
#include "host/testing/outside_tools.h"
#include "host/testing/time_limits.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<missing>";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the program and waits at most `seconds`; the exit status, or -1 when it had to be stopped.
int RunFor(const std::vector<std::string>& argv, int seconds) {
  const int child = shell::StartProgram(argv);
  if (child == 0) return -2;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

class EndToEnd : public ::testing::Test {
 protected:
  void Installed() {
    std::ofstream(root.DriveC() / "logo.sys", std::ios::binary) << std::string(2000, 'u');
    std::ofstream(root.DriveC() / "windows/logow.sys", std::ios::binary) << "user wait";
    std::ofstream(root.DriveC() / "windows/logos.sys", std::ios::binary) << "user down";
    installer::TForm1 form(Application);
    ASSERT_TRUE(form.InstallSteps(machine::WindowsPath(STARTLOGO_DISTRIBUTION)).empty());
  }
  void Install() {
    installer::TForm1 form(Application);
    ASSERT_TRUE(form.InstallSteps(machine::WindowsPath(STARTLOGO_DISTRIBUTION)).empty());
  }
  // The rotator's "Uninstall Logo", answered Yes; the message it ends with.
  std::string Uninstall() {
    auto* options = new rotator::TForm5(Application);
    options->Load();
    dialogs_.Answer(IDYES);
    options->Command4_Click();
    delete options;
    return dialogs_.Calls().back().Text;
  }
  static void PutStartLogo(ScopedMachineRoot& machine, const std::string& bytes) {
    std::ofstream(machine.DriveC() / "logo.sys", std::ios::binary) << bytes;
  }
  // Whether the slot holds one of the library's files.
  bool FromLibrary(const std::string& slot, const std::string& library) {
    const std::string content = Bytes(root.DriveC() / slot);
    for (const auto& entry : std::filesystem::directory_iterator(root.DriveC() / "logos" / library))
      if (Bytes(entry.path()) == content) return true;
    return false;
  }
  std::string Logo() { return (root.DriveC() / "logos/logo.exe").string(); }

  ScopedMachineRoot root;
  ScopedLogOnProgramOnPath logOnProgram_{MACHINE_FOLDER_PROGRAM};
  TDialogRecorder dialogs_;  // outlives the application object, whose end may still ask
  TApplicationScope application_;
};

TEST_F(EndToEnd, InstallThenLogoRunRotatesAllThreeSlots) {
  Installed();
  const auto link = shell::ReadLink(shell::ProgramGroupFolder("Startup") + "\\Logo.lnk");
  ASSERT_TRUE(link) << "the StartUp shortcut is no Shell Link";
  EXPECT_EQ(link->Target, "c:\\logos\\logo.exe");
  EXPECT_EQ(link->Arguments, "");
  if (HaveTool("lnkinfo")) {
    const auto file = root.DriveC() / "windows/Start Menu/Programs/StartUp/Logo.lnk";
    EXPECT_EQ(std::system(("lnkinfo '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
  }
  // Each library holds its sample and the original: rotate until both have been seen, which also
  // shows the picks are random.
  bool sawSample = false, sawOriginal = false;
  for (int run = 0; run < 40 && !(sawSample && sawOriginal); ++run) {
    ASSERT_EQ(RunFor({Logo(), "RUN"}, 20), 0);
    EXPECT_TRUE(FromLibrary("logo.sys", "start"));
    EXPECT_TRUE(FromLibrary("windows/logow.sys", "wait"));
    EXPECT_TRUE(FromLibrary("windows/logos.sys", "down"));
    const std::string start = Bytes(root.DriveC() / "logo.sys");
    sawSample |= start == Bytes(root.DriveC() / "logos/start/vorrelstart.sys");
    sawOriginal |= start == std::string(2000, 'u');
    std::this_thread::sleep_for(std::chrono::milliseconds(15));  // the clock seeds each run
  }
  EXPECT_TRUE(sawSample);
  EXPECT_TRUE(sawOriginal);
  EXPECT_EQ(Bytes(root.DriveC() / "logos/start/vorrelstart.sys").size(), 129078u);
}

// How many runs a kill test kills: a few here, hundreds by hand with STARTLOGO_KILL_RUNS.
int KillRuns(int Default) {
  const char* runs = std::getenv("STARTLOGO_KILL_RUNS");
  return runs ? std::atoi(runs) : Default;
}

// The temporaries of replaces under `folder`.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".~")) found.push_back(entry.path().string());
  return found;
}

// Moments from just after the start to a little after a whole run's end.
class KillMoments {
 public:
  explicit KillMoments(double WholeSeconds) : moment_(0.001, WholeSeconds * 1.2) {}
  double Next() { return moment_(random_); }

 private:
  std::mt19937 random_{std::random_device{}()};
  std::uniform_real_distribution<double> moment_;
};

TEST_F(EndToEnd, RotationsKilledAtAnyMomentLeaveWholeSlotsAndNothingAfterTheNextRun) {
  Installed();
  const ChildRun whole = RunWithoutDesktop({Logo(), "RUN"});
  ASSERT_EQ(whole.Status, 0);
  KillMoments moments(whole.Seconds);
  int leaving = 0;
  for (int run = 0; run < KillRuns(12); ++run) {
    const double at = moments.Next();
    RunWithoutDesktop({Logo(), "RUN"}, {}, at);
    leaving += Temporaries(root.Path()).empty() ? 0 : 1;
    EXPECT_TRUE(FromLibrary("logo.sys", "start")) << "killed after " << at << " s";
    EXPECT_TRUE(FromLibrary("windows/logow.sys", "wait")) << "killed after " << at << " s";
    EXPECT_TRUE(FromLibrary("windows/logos.sys", "down")) << "killed after " << at << " s";
  }
  std::printf("%d of %d killed runs left temporaries for the next run to remove\n", leaving, KillRuns(12));
  ASSERT_EQ(RunWithoutDesktop({Logo(), "RUN"}).Status, 0);
  EXPECT_EQ(Temporaries(root.Path()), std::vector<std::string>{});
}

TEST_F(EndToEnd, InstallsKilledAtAnyMomentLeaveWholeFilesAndNothingAfterTheNextInstall) {
  const std::string userLogo(2000, 'u');
  PutStartLogo(root, userLogo);
  const std::filesystem::path dist = STARTLOGO_DISTRIBUTION;
  // Each installed file is missing or a whole copy of its source.
  const std::vector<std::pair<std::string, std::string>> installed = {
      {"logos/logo.exe", Bytes(dist / "logo.exe")},
      {"logos/start/vorrelstart.sys", Bytes(dist / "vorrelstart.sys")},
      {"logos/wait/vorrelwait.sys", Bytes(dist / "vorrelwait.sys")},
      {"logos/start/originalstart.sys", userLogo},
      {"logo.sys", userLogo}};
  auto killedAfter = [&](double seconds) {
    const pid_t child = ::fork();
    if (child < 0) {  // no child to kill: kill(-1) would reach every process
      ADD_FAILURE() << "fork failed";
      return -1.0;
    }
    if (child == 0) {
      installer::TForm1 form(Application);
      form.InstallSteps(machine::WindowsPath(dist));
      ::_exit(0);
    }
    const auto start = std::chrono::steady_clock::now();
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto started = std::chrono::steady_clock::now();
  Install();
  KillMoments moments(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  int leaving = 0;
  for (int run = 0; run < KillRuns(3); ++run) {  // an install copies 40 MB, slow under the sanitizers
    const double at = killedAfter(moments.Next());
    leaving += Temporaries(root.Path()).empty() ? 0 : 1;
    for (const auto& [file, content] : installed) {
      const std::string now = Bytes(root.DriveC() / file);
      EXPECT_TRUE(now == "<missing>" || now == content) << file << " killed after " << at << " s";
    }
  }
  std::printf("%d of %d killed installs left temporaries for the next to remove\n", leaving, KillRuns(3));
  Install();
  EXPECT_EQ(Temporaries(root.Path()), std::vector<std::string>{});
}

TEST_F(EndToEnd, OnlyRunExactlyIsSilent) {
  Installed();
  std::filesystem::remove(root.DriveC() / "logos/start/originalstart.sys");
  std::filesystem::copy_file(root.DriveC() / "logos/start/vorrelstart.sys", root.DriveC() / "logos/start/none.sys");
  std::filesystem::remove(root.DriveC() / "logos/start/vorrelstart.sys");
  // An ordinary start shows the window, which nobody sees here (nothing drives the child's
  // headless display): it ends at once and rotates nothing, even set to close itself.
  runtime::SaveSetting("Plumtrey", "Logo", "Shut", "Yes");
  runtime::SaveSetting("Plumtrey", "Logo", "Time", "1");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"run"}, {" RUN"}, {"RUN", "x"}}) {
    std::vector<std::string> argv{Logo()};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(RunFor(argv, 20), kNoDesktopExitCode) << args[0];
    EXPECT_EQ(Bytes(root.DriveC() / "logo.sys"), std::string(2000, 'u')) << args[0];
  }
  // "RUN" with only "none.sys" in the start library deletes the startup logo.
  EXPECT_EQ(RunFor({Logo(), "RUN"}, 20), 0);
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "logo.sys"));
  EXPECT_TRUE(FromLibrary("windows/logow.sys", "wait"));
}

// Started with no desktop, the installer and the rotator's window say so and end at once; the
// rotator's "RUN" needs nobody.
TEST_F(EndToEnd, WithoutADesktopTheWindowsEndAtOnceAndSayWhy) {
  const std::filesystem::path install = std::filesystem::path(STARTLOGO_DISTRIBUTION) / "install";
  const std::filesystem::path logo = std::filesystem::path(STARTLOGO_DISTRIBUTION) / "logo.exe";
  const struct {
    std::vector<std::string> argv;
    const char* program;
  } cases[] = {{{install.string()}, "install"}, {{logo.string()}, "logo.exe"}, {{logo.string(), "run"}, "logo.exe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.back());
    const ChildRun run = RunWithoutDesktop(c.argv, root.Path() / "stderr.txt", kHungChildSeconds);
    EXPECT_EQ(run.Status, kNoDesktopExitCode) << run.Errors;
    EXPECT_LT(run.Seconds, BuildSeconds(5));
    EXPECT_EQ(run.Errors.rfind(std::string(c.program) + ": no desktop to show its window on (DISPLAY and "
                                                        "WAYLAND_DISPLAY are not set)",
                               0),
              0u)
        << run.Errors;
    EXPECT_NE(run.Errors.find("\"tarnquill /AUTO\""), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find("\"logo.exe RUN\""), std::string::npos) << run.Errors;
  }
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "logos")) << "the installer did nothing";
}

// A desktop named by DISPLAY that does not answer, hung or gone, is no desktop: the installer and
// the rotator's window say which one and end; the rotator's "RUN" still rotates.
TEST_F(EndToEnd, AtADesktopThatDoesNotAnswerTheWindowsEndSayingWhichAndRunStillRotates) {
  Installed();
  const std::filesystem::path install = std::filesystem::path(STARTLOGO_DISTRIBUTION) / "install";
  const struct {
    SilentDisplay::At at;
    const char* reason;
  } displays[] = {{SilentDisplay::At::Listening, "did not answer within 3 s"},
                  {SilentDisplay::At::Nothing, "could not be opened"}};
  for (const auto& d : displays) {
    const SilentDisplay display(d.at);
    ASSERT_NE(display.Name(), "") << "no free display number";
    for (const auto& [argv, program] : {std::pair{std::vector<std::string>{install.string()}, "install"},
                                        std::pair{std::vector<std::string>{Logo()}, "logo.exe"}}) {
      SCOPED_TRACE(display.Name() + " " + program);
      const ChildRun run = RunOnDisplay(display.Name(), argv, root.Path() / "stderr.txt", kHungChildSeconds);
      EXPECT_EQ(run.Status, kNoDesktopExitCode) << run.Errors;
      EXPECT_LT(run.Seconds, BuildSeconds(5));
      EXPECT_EQ(run.Errors.rfind(std::string(program) + ": no desktop to show its window on (the desktop at DISPLAY=" +
                                     display.Name() + " " + d.reason + ")",
                                 0),
                0u)
          << run.Errors;
    }
    std::filesystem::remove(root.DriveC() / "logo.sys");
    EXPECT_EQ(RunOnDisplay(display.Name(), {Logo(), "RUN"}, root.Path() / "stderr.txt", kHungChildSeconds).Status, 0);
    EXPECT_TRUE(FromLibrary("logo.sys", "start"));
  }
  // The silent rotation shows no window: it never asks the desktop, answering or not.
  const SilentDisplay hung(SilentDisplay::At::Listening);
  std::filesystem::remove(root.DriveC() / "logo.sys");
  EXPECT_EQ(RunOnDisplay(hung.Name(), {Logo(), "RUN"}, root.Path() / "stderr.txt", kHungChildSeconds).Status, 0);
  EXPECT_TRUE(FromLibrary("logo.sys", "start"));
  EXPECT_FALSE(hung.Asked());
}

constexpr const char* kRemoved = "Logo was removed! You will have to delete c:\\logos\\logo.exe";

// A machine without a startup logo: the user adds one between installs, with or without an
// uninstall in between; the last uninstall leaves it in place, byte for byte.
TEST_F(EndToEnd, TheUsersOwnLogoSurvivesInstallingAgainAndUninstalling) {
  const std::string users(3000, 'm');
  for (const bool uninstallFirst : {true, false}) {
    ScopedMachineRoot fresh;
    Install();
    if (uninstallFirst) {
      EXPECT_EQ(Uninstall(), kRemoved);
    }
    PutStartLogo(fresh, users);
    Install();
    EXPECT_EQ(runtime::GetSetting("Plumtrey", "Logo", "Oldone"), "Yes") << uninstallFirst;
    EXPECT_EQ(Uninstall(), kRemoved);
    EXPECT_EQ(Bytes(fresh.DriveC() / "logo.sys"), users) << uninstallFirst;
    EXPECT_FALSE(std::filesystem::exists(fresh.DriveC() / "logos/start")) << uninstallFirst;
  }
}

// The rotator puts a library logo into the slot; the uninstall removes it where the machine had no
// logo ("No") and puts the user's back where it had one ("Yes").
TEST_F(EndToEnd, ARotatedLogoIsRemovedOrTheOriginalPutBack) {
  for (const bool hadLogo : {false, true}) {
    ScopedMachineRoot fresh;
    if (hadLogo) PutStartLogo(fresh, std::string(2000, 'u'));
    Install();
    const std::string sample = Bytes(fresh.DriveC() / "logos/start/vorrelstart.sys");
    for (int run = 0; run < 40 && Bytes(fresh.DriveC() / "logo.sys") != sample; ++run) {
      ASSERT_EQ(RunFor({(fresh.DriveC() / "logos/logo.exe").string(), "RUN"}, 20), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));  // the clock seeds each run
    }
    ASSERT_EQ(Bytes(fresh.DriveC() / "logo.sys"), sample);
    EXPECT_EQ(Uninstall(), kRemoved);
    EXPECT_EQ(Bytes(fresh.DriveC() / "logo.sys"), hadLogo ? std::string(2000, 'u') : "<missing>");
  }
}

// The StartUp shortcut goes with the uninstall, and the log-in entry with the group's last one.
TEST_F(EndToEnd, TheUninstallTakesItsStartUpShortcutAndTheLastOneTheLogInEntry) {
  const std::string startUp = shell::ProgramGroupFolder("Startup");
  const std::filesystem::path entry = shell::LogOnEntryFile(machine::Root());
  shell::Link other;
  other.Target = "c:\\other.exe";
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "with another StartUp shortcut" : "alone");
    if (another) {
      ASSERT_TRUE(shell::WriteLink(startUp + "\\Other.lnk", other));
    }
    Install();
    ASSERT_TRUE(shell::ReadLink(startUp + "\\Logo.lnk"));
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_EQ(Uninstall(), kRemoved);
    EXPECT_FALSE(shell::ReadLink(startUp + "\\Logo.lnk"));
    EXPECT_EQ(std::filesystem::exists(entry), another);
    if (another) {
      ASSERT_TRUE(DeleteFileA((startUp + "\\Other.lnk").c_str()));
    }
    EXPECT_FALSE(std::filesystem::exists(entry));
  }
}

TEST_F(EndToEnd, AReadOnlyLibraryFileIsNamedByTheUninstall) {
  Install();
  ASSERT_TRUE(SetFileAttributesA("c:\\logos\\wait\\vorrelwait.sys", FILE_ATTRIBUTE_READONLY));
  const std::string message = Uninstall();
  EXPECT_EQ(message,
            std::string(kRemoved) +
                "\n\nThese steps failed:\n- deleting c:\\logos\\wait\\vorrelwait.sys\n- removing c:\\logos\\wait");
  EXPECT_TRUE(std::filesystem::exists(root.DriveC() / "logos/wait/vorrelwait.sys"));
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "logos/down"));
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "logos/start"));
}

// After a first line when no slot changed, one line for each slot "RUN" did not fill, naming it,
// and no other line.
void ExpectSlotsNamed(const std::string& errors, const std::vector<std::string>& slots) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = errors.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(errors.substr(at, end - at));
  EXPECT_TRUE(errors.ends_with("\n")) << errors;
  if (!lines.empty() && lines[0].starts_with("logo.exe RUN: no logo could be put into any slot"))
    lines.erase(lines.begin());
  ASSERT_EQ(lines.size(), slots.size()) << errors;
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with("logo.exe RUN: " + slots[i] + " was not changed (")) << errors;
}

// "RUN" that can put no logo into any slot, on a full drive (no file may grow past one block,
// room for the message but not for a logo: a shell sets the limit and ignores the signal it would
// send) or with read-only slots, says so in one line on standard error and ends with status 1;
// the slots keep their logos.
TEST_F(EndToEnd, RunThatPutsNoLogoIntoAnySlotEndsWithStatusOneAndSaysSo) {
  Installed();
  const std::string large(4096, 'o');  // larger than the block, as every real logo is
  for (const char* original : {"logos/wait/originalwait.sys", "logos/down/originaldown.sys"})
    std::ofstream(root.DriveC() / original, std::ios::binary) << large;
  const char* slots[] = {"logo.sys", "windows/logow.sys", "windows/logos.sys"};
  const auto contents = [&] {
    std::vector<std::string> now;
    for (const char* slot : slots) now.push_back(Bytes(root.DriveC() / slot));
    return now;
  };
  const std::vector<std::string> before = contents();
  const ChildRun full = RunWithoutDesktop({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" RUN", Logo()},
                                          root.Path() / "full.txt", kHungChildSeconds);
  for (const char* slot : {"c:\\logo.sys", "c:\\windows\\logow.sys", "c:\\windows\\logos.sys"})
    ASSERT_TRUE(SetFileAttributesA(slot, FILE_ATTRIBUTE_READONLY));
  const ChildRun readOnly = RunWithoutDesktop({Logo(), "RUN"}, root.Path() / "read-only.txt", kHungChildSeconds);
  for (const ChildRun& run : {full, readOnly}) {
    EXPECT_EQ(run.Status, rotator::kNothingRotatedExitCode) << run.Errors;
    EXPECT_TRUE(run.Errors.starts_with("logo.exe RUN: no logo could be put into any slot")) << run.Errors;
    ExpectSlotsNamed(run.Errors, {"c:\\logo.sys", "c:\\windows\\logow.sys", "c:\\windows\\logos.sys"});
  }
  EXPECT_EQ(contents(), before);
}

// The same on a drive C: that is really full (no byte and no file entry left) or mounted
// read-only, which binds the superuser too.
TEST_F(EndToEnd, RunOnAFullOrReadOnlyDriveEndsWithStatusOneAndSaysSo) {
  Installed();
  for (const char* state : {"full", "read-only"}) {
    SCOPED_TRACE(state);
    const ChildRun run = RunWithoutDesktop({ON_DRIVE, state, root.DriveC().string(), Logo(), "RUN"},
                                           root.Path() / "errors.txt", kHungChildSeconds);
    if (run.Status == kOnDriveCannotMount) GTEST_SKIP() << "no mount allowed here: " << run.Errors;
    EXPECT_EQ(run.Status, rotator::kNothingRotatedExitCode) << run.Errors;
    EXPECT_TRUE(run.Errors.starts_with("logo.exe RUN: no logo could be put into any slot")) << run.Errors;
    ExpectSlotsNamed(run.Errors, {"c:\\logo.sys", "c:\\windows\\logow.sys", "c:\\windows\\logos.sys"});
  }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

const std::string kUserStart(2000, 'u'), kUserWait = "user wait", kUserDown = "user down";

// The slots' files, in the order start, wait, turn-off.
std::vector<std::string> Slots(const ScopedMachineRoot& machine) {
  return {Bytes(machine.DriveC() / "logo.sys"), Bytes(machine.DriveC() / "windows/logow.sys"),
          Bytes(machine.DriveC() / "windows/logos.sys")};
}

// How many rounds a race test runs: a few here, more by hand with STARTLOGO_RACE_ROUNDS.
int RaceRounds(int Default) {
  const char* rounds = std::getenv("STARTLOGO_RACE_ROUNDS");
  return rounds ? std::atoi(rounds) : Default;
}

// "logo.exe RUN" again and again, as log-ons start it, until it is stopped; every run's status
// and standard error are kept. The first run has ended when the constructor returns, so the loop
// is going when the program it races starts.
class RunLoop {
 public:
  RunLoop(std::string logo, fs::path errors) : logo_(std::move(logo)), errors_(std::move(errors)) {
    thread_ = std::thread([this] {
      while (!stop_) {
        ChildRun run = RunWithoutDesktop({logo_, "RUN"}, errors_, kHungChildSeconds);
        const std::lock_guard guard(mutex_);
        runs_.push_back(std::move(run));
        ran_.notify_all();
      }
    });
    std::unique_lock guard(mutex_);
    ran_.wait(guard, [this] { return !runs_.empty(); });
  }
  ~RunLoop() { Stop(); }
  std::vector<ChildRun> Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return runs_;
  }

 private:
  std::string logo_;
  fs::path errors_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ran_;
  std::vector<ChildRun> runs_;
  std::thread thread_;
};

// Each run's status says what its standard error does: 0 with nothing to say, 1 with its reasons.
void ExpectTruthfulRuns(const std::vector<ChildRun>& runs, int round) {
  for (const ChildRun& run : runs)
    EXPECT_TRUE(run.Status == 0 ? run.Errors.empty() : run.Status == 1 && !run.Errors.empty())
        << "round " << round << ", status " << run.Status << ": " << run.Errors;
}

// How many runs raced, and how many of them rotated every slot.
struct RaceCount {
  int runs = 0, rotated = 0;
  void Add(const std::vector<ChildRun>& round) {
    runs += static_cast<int>(round.size());
    rotated +=
        static_cast<int>(std::count_if(round.begin(), round.end(), [](const ChildRun& r) { return r.Status == 0; }));
  }
  void Print(const char* what, int rounds) const {
    std::printf("%d rounds of %s raced %d runs of \"RUN\", %d of which rotated every slot\n", rounds, what, runs,
                rotated);
  }
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class SlotSafety : public EndToEnd {
 protected:
  void PutUsersLogos(const ScopedMachineRoot& machine) {
    std::ofstream(machine.DriveC() / "logo.sys", std::ios::binary) << kUserStart;
    std::ofstream(machine.DriveC() / "windows/logow.sys", std::ios::binary) << kUserWait;
    std::ofstream(machine.DriveC() / "windows/logos.sys", std::ios::binary) << kUserDown;
  }
  // Rotates until the startup slot holds the start library's sample.
  void RotateToTheSample(const ScopedMachineRoot& machine) {
    const std::string sample = Bytes(machine.DriveC() / "logos/start/vorrelstart.sys");
    for (int run = 0; run < 60 && Bytes(machine.DriveC() / "logo.sys") != sample; ++run) {
      ASSERT_EQ(RunFor({(machine.DriveC() / "logos/logo.exe").string(), "RUN"}, 20), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));  // the clock seeds each run
    }
    ASSERT_EQ(Bytes(machine.DriveC() / "logo.sys"), sample);
  }
};

// A hive the platform cannot read is kept aside and started anew: "Oldone" is gone with it.
void DamageTheUsersHive(const ScopedMachineRoot& machine) {
  std::ofstream(machine.Path() / "registry/HKEY_CURRENT_USER.reg", std::ios::binary | std::ios::trunc)
      << std::string(300, '\x7f');
  static int told = 0;
  told = 0;
  SetMessageBoxAnswer(
      [](HWND, LPCSTR, LPCSTR, UINT, void*) {
        ++told;
        return IDOK;
      },
      nullptr);
  EXPECT_EQ(runtime::GetSetting("Plumtrey", "Logo", "Oldone"), "");
  SetMessageBoxAnswer(nullptr, nullptr);
  EXPECT_EQ(told, 1) << "the platform says it kept the hive aside";
}

void RemoveOldone(const ScopedMachineRoot&) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Run-time Program Settings\\Plumtrey\\Logo", 0, KEY_WRITE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "Oldone"), ERROR_SUCCESS);
  RegCloseKey(key);
}

// Without a stored "Oldone" the uninstall puts the user's startup logo back where the slot holds a
// library logo, and keeps it in the library, named, where the slot holds a logo of the user's own.
TEST_F(SlotSafety, UninstallWithoutOldoneKeepsACopyOfTheUsersStartupLogo) {
  const struct {
    const char* name;
    void (*lose)(const ScopedMachineRoot&);
  } losses[] = {{"Oldone removed", RemoveOldone}, {"hive damaged", DamageTheUsersHive}};
  const std::string newer(3000, 'n');
  for (const auto& loss : losses)
    for (const bool usersOwnInSlot : {false, true}) {
      SCOPED_TRACE(std::string(loss.name) + (usersOwnInSlot ? ", a newer logo of the user's" : ", a library logo"));
      ScopedMachineRoot fresh;
      PutUsersLogos(fresh);
      Install();
      RotateToTheSample(fresh);
      if (usersOwnInSlot) PutStartLogo(fresh, newer);
      loss.lose(fresh);
      ASSERT_EQ(runtime::GetSetting("Plumtrey", "Logo", "Oldone"), "");
      const std::string message = Uninstall();
      if (usersOwnInSlot) {
        EXPECT_EQ(Bytes(fresh.DriveC() / "logo.sys"), newer);
        EXPECT_EQ(Bytes(fresh.DriveC() / "logos/start/originalstart.sys"), kUserStart);
        EXPECT_EQ(message, std::string(kRemoved) +
                               "\n\nThese original logos were not put back and stay where they are:\n- "
                               "c:\\logos\\start\\originalstart.sys");
        EXPECT_EQ(Names(fresh.DriveC() / "logos/start"), std::vector<std::string>{"originalstart.sys"})
            << "the library's other files go";
      } else {
        EXPECT_EQ(Bytes(fresh.DriveC() / "logo.sys"), kUserStart);
        EXPECT_FALSE(fs::exists(fresh.DriveC() / "logos/start"));
        EXPECT_EQ(message, kRemoved);
      }
      EXPECT_EQ(Bytes(fresh.DriveC() / "windows/logow.sys"), kUserWait);
      EXPECT_FALSE(fs::exists(fresh.DriveC() / "logos/wait"));
    }
}

// An install that cannot keep the user's logos or store "Oldone" (drive C: full, the registry's
// folder read-only) names the failed steps, ends with status 1, writes no StartUp shortcut (nor
// the log-in entry) and leaves the slots as they were.
TEST_F(SlotSafety, AnInstallThatCannotKeepTheUsersLogosSaysSoAndWritesNoShortcut) {
  const struct {
    const char* state;
    const char* folder;
    std::vector<std::string> failed;
  } cases[] = {
      {"full",
       "drive_c",
       {"creating c:\\logos", "creating c:\\logos\\wait", "creating c:\\logos\\down", "creating c:\\logos\\start",
        "keeping c:\\logo.sys as c:\\logos\\start\\originalstart.sys",
        "keeping c:\\windows\\logos.sys as c:\\logos\\down\\originaldown.sys",
        "keeping c:\\windows\\logow.sys as c:\\logos\\wait\\originalwait.sys", "copying logo.exe to c:\\logos"}},
      {"read-only", "registry", {"storing \"Oldone\" (whether the uninstall puts c:\\logo.sys back)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ScopedMachineRoot fresh;
    PutUsersLogos(fresh);
    runtime::SaveSetting("Plumtrey", "Logo", "Time", "6");  // the hive is there, and stays readable
    const fs::path media = fresh.Path() / "media";
    CopyProgramFolder(STARTLOGO_DISTRIBUTION "/install", media, "install");
    fs::copy_file(INSTALL_RUN, media / "install-run");
    const std::vector<std::string> before = Slots(fresh);
    const ChildRun run =
        RunWithoutDesktop({ON_DRIVE, c.state, (fresh.Path() / c.folder).string(), (media / "install-run").string()},
                          fresh.Path() / "errors.txt", kHungChildSeconds);
    if (run.Status == kOnDriveCannotMount) GTEST_SKIP() << "no mount allowed here: " << run.Errors;
    EXPECT_EQ(run.Status, installer::kInstallFailedExitCode) << run.Errors;
    std::string report = "box: The program Logo has NOT been installed completely!||These steps failed:";
    for (const std::string& step : c.failed) report += "|- " + step;
    report += "|- the StartUp shortcut (not made after the failures above)\nbox: Thank you!\n";
    EXPECT_EQ(run.Errors, report);
    EXPECT_FALSE(shell::ReadLink(shell::ProgramGroupFolder("Startup") + "\\Logo.lnk"));
    EXPECT_FALSE(fs::exists(shell::LogOnEntryFile(machine::Root())));
    EXPECT_EQ(Slots(fresh), before);
  }
}

// A slot "RUN" cannot fill (here a folder in its place) ends it with status 1 and a line naming
// that slot; the others are filled.
TEST_F(SlotSafety, RunWithOneSlotItCannotFillEndsWithOneNamingIt) {
  Installed();
  fs::remove(root.DriveC() / "windows/logow.sys");
  fs::create_directory(root.DriveC() / "windows/logow.sys");
  const ChildRun run = RunWithoutDesktop({Logo(), "RUN"}, root.Path() / "errors.txt", kHungChildSeconds);
  EXPECT_EQ(run.Status, rotator::kNothingRotatedExitCode);
  ExpectSlotsNamed(run.Errors, {"c:\\windows\\logow.sys"});
  EXPECT_TRUE(FromLibrary("logo.sys", "start"));
  EXPECT_TRUE(FromLibrary("windows/logos.sys", "down"));
  EXPECT_TRUE(fs::is_directory(root.DriveC() / "windows/logow.sys"));
}

// "RUN" waits a bounded time while another program holds the slots' lock, then says so, changes
// nothing and ends with status 1; once the lock is let go it rotates.
TEST_F(SlotSafety, RunWaitsABoundedTimeForTheSlotsThenSaysSo) {
  Installed();
  const std::vector<std::string> before = Slots(root);
  {
    const machine::FolderLocks held = rotator::LockSlots(std::chrono::steady_clock::now(), {});
    ASSERT_TRUE(held.Held());
    const ChildRun run = RunWithoutDesktop({Logo(), "RUN"}, root.Path() / "errors.txt", kHungChildSeconds);
    EXPECT_EQ(run.Status, rotator::kNothingRotatedExitCode);
    EXPECT_GE(run.Seconds, static_cast<double>(rotator::kRunLockWait.count()));
    EXPECT_EQ(run.Errors, "logo.exe RUN: the logo slots stayed in use by another program for " +
                              std::to_string(rotator::kRunLockWait.count()) + " s; no logo was changed\n");
    EXPECT_EQ(Slots(root), before);
  }
  EXPECT_EQ(RunWithoutDesktop({Logo(), "RUN"}).Status, 0);
  EXPECT_TRUE(FromLibrary("windows/logow.sys", "wait"));
}

// The installer while log-ons run "RUN": the install keeps the user's logos, not a library's,
// and says it did.
TEST_F(SlotSafety, InstallingWhileRunsRotateLosesNoLogo) {
  const std::string rotator = (fs::path(STARTLOGO_DISTRIBUTION) / "logo.exe").string();
  RaceCount count;
  for (int round = 0; round < RaceRounds(3); ++round) {
    ScopedMachineRoot fresh;
    PutUsersLogos(fresh);
    std::vector<ChildRun> runs;
    {
      RunLoop loop(rotator, fresh.Path() / "run-errors.txt");
      installer::TForm1 form(Application);
      EXPECT_EQ(form.InstallSteps(machine::WindowsPath(STARTLOGO_DISTRIBUTION)), std::vector<std::string>{})
          << "round " << round;
      runs = loop.Stop();
    }
    EXPECT_EQ(Bytes(fresh.DriveC() / "logos/start/originalstart.sys"), kUserStart) << "round " << round;
    EXPECT_EQ(Bytes(fresh.DriveC() / "logos/wait/originalwait.sys"), kUserWait) << "round " << round;
    EXPECT_EQ(Bytes(fresh.DriveC() / "logos/down/originaldown.sys"), kUserDown) << "round " << round;
    ExpectTruthfulRuns(runs, round);
    count.Add(runs);
  }
  count.Print("the installer", RaceRounds(3));
}

// "Uninstall Logo" while log-ons run "RUN": the user's logos are back in their slots, the
// libraries gone, and the closing message says just that.
TEST_F(SlotSafety, UninstallingWhileRunsRotateLosesNoLogo) {
  RaceCount count;
  for (int round = 0; round < RaceRounds(3); ++round) {
    ScopedMachineRoot fresh;
    PutUsersLogos(fresh);
    Install();
    std::string message;
    std::vector<ChildRun> runs;
    {
      RunLoop loop((fresh.DriveC() / "logos/logo.exe").string(), fresh.Path() / "run-errors.txt");
      message = Uninstall();
      runs = loop.Stop();
    }
    EXPECT_EQ(Slots(fresh), (std::vector<std::string>{kUserStart, kUserWait, kUserDown})) << "round " << round;
    EXPECT_EQ(message, kRemoved) << "round " << round;
    EXPECT_FALSE(fs::exists(fresh.DriveC() / "logos/start")) << "round " << round;
    ExpectTruthfulRuns(runs, round);
    count.Add(runs);
  }
  count.Print("\"Uninstall Logo\"", RaceRounds(3));
}

}  // namespace
