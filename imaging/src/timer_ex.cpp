/*
 * Runs an OnTimer event at a steady interval in one of two modes: a hidden window's system timer
 * on the main thread, or a worker thread that waits on a condition variable. Every setter funnels
 * into UpdateTimer, which picks the mode, tears down the other one and then re-arms the window
 * timer or bumps generation_ and wakes the worker so it starts a fresh interval. The worker and
 * the timer share mutex_, generation_, the stop flag and onTimer_. Ticks reach the main thread
 * through Synchronize. When threadSafe_ is set, the event runs on the worker and only its
 * exceptions are carried to the main thread.
 */
#include "imaging/timer_ex.h"

#include <algorithm>
#include <chrono>

#include "classlib/forms.h"
#include "classlib/utilwindow.h"
#include "win32/user.h"

namespace {

// Id of the single window timer; KillTimer and SetTimer both name it, so re-arming replaces the
// old timer.
constexpr UINT_PTR kTimerId = 1;
constexpr unsigned kShortestInterval = 10;  // as the system's window timers

// Passes the exception now being handled to the application's handler; with no Application object
// the caller's catch block simply ends.
void HandToApplication(TObject* Sender) {
  if (Application) Application->HandleException(Sender);
}

}  // namespace

// ---- Worker ----------------------------------------------------------------------------------

TTimerThread::~TTimerThread() {
  // Asks the loop to end and, unless the thread was never resumed, waits for Execute to return
  // before the object goes away.
  Stop();
  if (!Suspended()) WaitFor();
}

void TTimerThread::Stop() {
  {
    // The flag is set under the timer's mutex so the worker cannot test its wait predicate, miss
    // the change and then sleep through the notify.
    std::lock_guard lock(timer_->mutex_);
    stop_ = true;
  }
  timer_->changed_.notify_all();
}

// Ticks keep their cadence from the last (re)start: the time the main thread takes to run one does
// not push the next one back. A change of the timer starts a full interval afresh.
void TTimerThread::Execute() {
  using Clock = std::chrono::steady_clock;
  // Priority is taken once at start; later changes arrive through UpdateTimer's SetPriority call.
  SetPriority(timer_->ThreadPriority());
  // The interval is read afresh on each use and raised to at least 10 ms: a setting of 3 waits 10
  // ms.
  const auto interval = [this] {
    return std::chrono::milliseconds(std::max(timer_->interval_.load(), kShortestInterval));
  };
  std::unique_lock lock(timer_->mutex_);
  unsigned generation = timer_->generation_ - 1;  // differs: the first round starts an interval
  Clock::time_point deadline;
  while (!stop_) {
    // Sleeps until stopped or until the timer is enabled with a positive interval and a handler;
    // UpdateTimer notifies on every change.
    timer_->changed_.wait(lock, [this] { return stop_ || timer_->Active(); });
    if (stop_) break;
    if (generation != timer_->generation_) {
      generation = timer_->generation_;
      deadline = Clock::now() + interval();
    }
    // Returns true on an early wake from a stop or a new generation, and the loop goes round again
    // so a new generation gets its fresh deadline.
    if (timer_->changed_.wait_until(lock, deadline, [&] { return stop_ || timer_->generation_ != generation; }))
      continue;
    // The lock is dropped during the tick so setters and Stop can proceed while the handler runs.
    lock.unlock();
    Fire();
    lock.lock();
    // With a 100 ms interval started at 0, the deadlines are 100 and then 200. If a tick ends at
    // 250, the deadline 200 has passed, so the next one is 350 and not an immediate catch-up tick.
    deadline += interval();
    if (deadline <= Clock::now()) deadline = Clock::now() + interval();  // fell behind: no burst of ticks
  }
}

void TTimerThread::Fire() {
  // A stop that arrived during the wait skips this tick.
  if (stop_) return;
  if (timer_->threadSafe_) {
    try {
      timer_->FireTimer();  // a descendant's own, too
    } catch (...) {
      // The exception is carried to the main thread and rethrown inside a try there, so
      // HandToApplication sees it as the exception being handled.
      std::exception_ptr error = std::current_exception();
      Synchronize([this, error] {
        if (stop_) return;
        try {
          std::rethrow_exception(error);
        } catch (...) {
          HandToApplication(timer_);
        }
      });
    }
    return;
  }
  // The stop flag is read again on the main thread: the timer may be on its way out by then.
  Synchronize([this] {
    if (!stop_) timer_->FireGuarded();
  });
}

// ---- Timer -----------------------------------------------------------------------------------

TTimerEx::TTimerEx(TComponent* AOwner) : TComponent(AOwner) {
  // The worker exists from construction and sleeps in Execute until the timer becomes Active.
  thread_ = new TTimerThread(this);
  thread_->Resume();
}

TTimerEx::~TTimerEx() {
  // Disabling first means any tick already on its way finds enabled_ false in FireTimer.
  enabled_ = false;
  UpdateTimer();
  StopThread();
  if (window_) DeallocateHWnd(window_);
  window_ = nullptr;
}

void TTimerEx::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimerEx::SetInterval(unsigned Value) {
  if (interval_ == Value) return;
  interval_ = Value;
  UpdateTimer();
}

void TTimerEx::SetThreaded(bool Value) {
  if (threaded_ == Value) return;
  threaded_ = Value;
  UpdateTimer();
}

// Priority only matters to the worker, so in window mode a change does not rebuild the timer.
void TTimerEx::SetThreadPriority(TThreadPriority Value) {
  if (priority_ == Value) return;
  priority_ = Value;
  if (threaded_) UpdateTimer();
}

// The handler is copied under mutex_ because the worker thread reads it when it fires.
TNotifyEvent TTimerEx::OnTimer() const {
  std::lock_guard lock(mutex_);
  return onTimer_;
}

void TTimerEx::SetOnTimer(TNotifyEvent Value) {
  {
    std::lock_guard lock(mutex_);
    onTimer_ = std::move(Value);
  }
  UpdateTimer();
}

// Reads onTimer_ unguarded; both callers shown, the worker's wait predicate and UpdateTimer, hold
// mutex_.
bool TTimerEx::Active() const { return enabled_ && interval_ > 0 && static_cast<bool>(onTimer_); }

void TTimerEx::FireTimer() {
  // Checked again at fire time, so a tick queued before a disable is dropped.
  if (!enabled_) return;
  TNotifyEvent event = OnTimer();
  if (event) event(this);
}

void TTimerEx::FireGuarded() {
  try {
    FireTimer();
  } catch (...) {
    HandToApplication(this);
  }
}

void TTimerEx::StopThread() {
  if (!thread_) return;
  // The member is cleared before stopping, so a repeated call finds nothing left to stop.
  TTimerThread* thread = thread_;
  thread_ = nullptr;
  thread->Stop();
  thread->WaitFor();
  delete thread;
}

void TTimerEx::UpdateTimer() {
  // Any window timer is killed first; whichever mode follows re-arms from scratch.
  if (window_) KillTimer(window_, kTimerId);
  if (threaded_) {
    if (window_) DeallocateHWnd(window_);
    window_ = nullptr;
    if (!thread_) {
      thread_ = new TTimerThread(this);
      thread_->Resume();
    }
  } else {
    // Window mode ends the worker and gives the hidden window WindowMethod as its procedure.
    StopThread();
    if (!window_) window_ = AllocateHWnd([this](TMessage& Message) { WindowMethod(Message); });
  }
  if (threaded_) {
    thread_->SetPriority(priority_);
    {
      std::lock_guard lock(mutex_);
      // The bump happens under the mutex so the worker's predicates see it; the notify wakes
      // either of its two waits.
      ++generation_;
    }
    changed_.notify_all();
    return;
  }
  bool active;
  {
    std::lock_guard lock(mutex_);
    active = Active();
  }
  if (!active) return;
  // SetTimer returns zero on failure, which is reported as running out of resources.
  if (!SetTimer(window_, kTimerId, interval_, nullptr)) throw EOutOfResources("No More Timers Available");
}

void TTimerEx::WindowMethod(TMessage& Message) {
  if (Message.Msg == WM_TIMER) {
    FireGuarded();
    Message.Result = 0;
    return;
  }
  Message.Result = DefWindowProcA(window_, Message.Msg, Message.WParam, Message.LParam);
}

const TClassInfo& TTimerEx::StaticClassInfo() {
  using C = TTimerEx;
  // Property table for the class registry. Each entry pairs a getter with a setter, and its last
  // value is the default recorded for that property; OnTimer has only a setter.
  static const TClassInfo info(
      "TTimerEx", &TComponent::StaticClassInfo(),
      {OrdProperty<C>("Enabled", TypeInfo_Boolean, &C::Enabled, &C::SetEnabled, true),
       OrdProperty<C>("Interval", TypeInfo_Integer, &C::Interval, &C::SetInterval, 1000),
       OrdProperty<C>("Threaded", TypeInfo_Boolean, &C::Threaded, &C::SetThreaded, true),
       OrdProperty<C>("ThreadPriority", TypeInfo_TThreadPriority, &C::ThreadPriority, &C::SetThreadPriority, tpNormal),
       OrdProperty<C>("ThreadSafe", TypeInfo_Boolean, &C::ThreadSafe, &C::SetThreadSafe, false),
       EventProperty<C>("OnTimer", TypeInfo_TNotifyEvent, &C::SetOnTimer)},
      {}, CreateComponent<TTimerEx>);
  return info;
}

// Registers the class info during static initialisation; the comma expression lets a constant hold
// the call.
[[maybe_unused]] static const bool timerExRegistered = (RegisterClass(TTimerEx::StaticClassInfo()), true);
