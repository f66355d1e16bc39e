/*
 * Chooses, once and on first use, the display the program runs on. It picks the SDL back end when
 * the environment names a desktop that can be reached, and the headless one otherwise. The reason
 * there is no desktop is kept for NoDesktopReason. NeedNoDesktop takes effect only if it is called
 * before the first TheDisplay or NoDesktopReason, since the choice is then fixed.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/display.h"
#include "x11_probe.h"

namespace host {
namespace {

std::atomic<bool> gDriven{false};

// How long an X server may take to answer before the program goes on without it.
constexpr std::chrono::seconds kDesktopPatience{3};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool gNoDesktopNeeded = false;

bool ForcedHeadless() { return gNoDesktopNeeded || Environment("STARTLOGO_DISPLAY") == "headless"; }

// The desktop named by the environment, as "DISPLAY=:0"; empty when none is.
std::string DesktopNamed() {
  if (ForcedHeadless()) return "";
  // DISPLAY wins over WAYLAND_DISPLAY: with DISPLAY set to :1 the result is "DISPLAY=:1" whatever
  // WAYLAND_DISPLAY holds.
  if (const std::string x = Environment("DISPLAY"); !x.empty()) return "DISPLAY=" + x;
  if (const std::string wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty()) return "WAYLAND_DISPLAY=" + wayland;
  return "";
}

struct Chosen {
  std::unique_ptr<Display> display;
  std::string noDesktopReason;
};

// Why the named desktop cannot be used, "" when it can.
std::string Unreachable(const std::string& named) {
  const std::string x = Environment("DISPLAY");
  // Only an X server is probed; a Wayland name returns "" and goes straight to SDL.
  if (x.empty() || named != "DISPLAY=" + x) return "";
  switch (ProbeXServer(x, kDesktopPatience)) {
    case XServerState::Answers: return "";
    case XServerState::Refuses: return "the desktop at " + named + " could not be opened";
    case XServerState::Silent:
      return "the desktop at " + named + " did not answer within " + std::to_string(kDesktopPatience.count()) + " s";
  }
  return "";
}

Chosen& TheChosen() {
  // A function-local static, so the choice is made once even when several threads ask first.
  static Chosen chosen = [] {
    Chosen c;
    const std::string named = DesktopNamed();
    if (!named.empty()) c.noDesktopReason = Unreachable(named);
    if (!named.empty() && c.noDesktopReason.empty()) c.display = MakeSdlDisplay();
    if (c.display) return c;
    c.display = MakeHeadlessDisplay();
    // When SDL was tried and failed without a probe reason, the last branch gives the generic one.
    if (gNoDesktopNeeded) c.noDesktopReason = "the run shows no window";
    else if (ForcedHeadless())
      c.noDesktopReason = "STARTLOGO_DISPLAY=headless";
    else if (named.empty())
      c.noDesktopReason = "DISPLAY and WAYLAND_DISPLAY are not set";
    else if (c.noDesktopReason.empty())
      c.noDesktopReason = "the desktop at " + named + " could not be opened";
    return c;
  }();
  return chosen;
}

}  // namespace

Display& TheDisplay() { return *TheChosen().display; }

// A headless display counts as unattended until SetHeadlessDriven(true).
bool Unattended() { return !gDriven && std::strcmp(TheDisplay().Name(), "headless") == 0; }

void SetHeadlessDriven(bool driven) { gDriven = driven; }

void NeedNoDesktop() { gNoDesktopNeeded = true; }

std::string NoDesktopReason() { return TheChosen().noDesktopReason; }

}  // namespace host
