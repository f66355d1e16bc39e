// TTimer over the USER layer's thread timers: the timer's id leads back to the component.
#include "classlib/timers.h"

#include <map>

#include "classlib/forms.h"

namespace {

// Timers fire on the thread that set them, so each thread keeps its own table.
thread_local std::map<UINT_PTR, TTimer*> timers;

}  // namespace

// The timer starts with no thread timer (its id is 0) until a setter gives UpdateTimer reason to
// set one.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Clearing enabled_ first makes UpdateTimer kill the thread timer and erase its entry without
// setting a new one, so TimerProc can never find a destroyed component in the table.
TTimer::~TTimer() {
  enabled_ = false;
  UpdateTimer();
}

// Returning on an unchanged value keeps the running thread timer, and so its countdown, untouched.
void TTimer::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (interval_ == Value) return;
  interval_ = Value;
  UpdateTimer();
}

// This setter has no equality check, so assigning any handler kills the thread timer and sets a
// fresh one, which restarts the interval.
void TTimer::SetOnTimer(TNotifyEvent Value) {
  onTimer_ = std::move(Value);
  UpdateTimer();
}

// Each change replaces the timer outright: the old id is killed and dropped, and a new id is set
// only when the timer is enabled, the interval is non-zero and a handler exists. For example, an
// interval of 0 leaves id_ at 0 and no entry in the table.
void TTimer::UpdateTimer() {
  if (id_) {
    KillTimer(nullptr, id_);
    timers.erase(id_);
    id_ = 0;
  }
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  id_ = SetTimer(nullptr, 0, interval_, TimerProc);
  if (!id_) throw EOutOfResources("Not enough timers available");
  timers[id_] = this;
}

// Ids missing from this thread's table are ignored. An exception from the handler is passed to
// Application->HandleException with the timer as sender, rather than unwinding into the message
// loop.
void TTimer::TimerProc(HWND, UINT, UINT_PTR Id, DWORD) {
  auto it = timers.find(Id);
  if (it == timers.end()) return;
  try {
    it->second->Timer();
  } catch (...) {
    Application->HandleException(it->second);
  }
}

void TTimer::Timer() {
  if (onTimer_) onTimer_(this);
}

const TClassInfo& TTimer::StaticClassInfo() {
  using C = TTimer;
  // Enabled and Interval are published with true and 1000 as their last arguments. OnTimer is
  // published as an event, with only a setter.
  static const TClassInfo info("TTimer", &TComponent::StaticClassInfo(),
                               {OrdProperty<C>("Enabled", TypeInfo_Boolean, &C::Enabled, &C::SetEnabled, true),
                                OrdProperty<C>("Interval", TypeInfo_Integer, &C::Interval, &C::SetInterval, 1000),
                                EventProperty<C>("OnTimer", TypeInfo_TNotifyEvent, &C::SetOnTimer)},
                               {}, CreateComponent<TTimer>);
  return info;
}

// Registration runs during static initialisation, so FindClass("TTimer") works before main.
[[maybe_unused]] static const bool timerClassRegistered = (RegisterClass(TTimer::StaticClassInfo()), true);
