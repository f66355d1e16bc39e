// Message queues: sending, posting, reading and dispatching, timers and waiting.
#include "queue.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "input.h"
#include "kernel/ticks.h"
#include "paint.h"
#include "win32/kernel.h"
#include "window.h"

namespace user {
namespace {

std::mutex gQueuesMutex;
std::map<DWORD, std::weak_ptr<ThreadQueue>> gQueues;

// Stores the answer to a cross-thread send under the sender's mutex, then wakes the sender. The
// wait in SendMessageA tests done under that same mutex, so the wakeup cannot be missed between
// its check and its sleep.
void Complete(const std::shared_ptr<SentMessage>& sent, LRESULT result) {
  {
    std::lock_guard lock(sent->sender->mutex);
    sent->result = result;
    sent->done = true;
  }
  sent->sender->Wake();
}

// The thread's queue; when the thread ends, messages waiting for it are answered with 0 and its
// payloads freed.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  // Runs on the first CurrentQueue call on each thread, so a thread that never touches messages
  // has no queue and QueueOfThread cannot find it.
  QueueHolder() : queue(std::make_shared<ThreadQueue>(GetCurrentThreadId())) {
    std::lock_guard lock(gQueuesMutex);
    gQueues[queue->threadId] = queue;
  }
  // Unregistering first stops new lookups from finding this queue. Clearing alive under its mutex
  // makes Post and SendMessageA refuse further work. The queued items are swapped out and handled
  // after unlocking, so Complete and the free callbacks never run while this queue's mutex is
  // held.
  ~QueueHolder() {
    {
      std::lock_guard lock(gQueuesMutex);
      gQueues.erase(queue->threadId);
    }
    std::deque<std::shared_ptr<SentMessage>> waiting;
    std::deque<PostedMessage> posted;
    {
      std::lock_guard lock(queue->mutex);
      queue->alive = false;
      waiting.swap(queue->incoming);
      posted.swap(queue->posted);
    }
    for (auto& s : waiting) Complete(s, 0);
    for (auto& p : posted)
      if (p.freePayload) p.freePayload(p.msg.lParam);
  }
};

// Both bounds zero means no filter; otherwise both ends are inclusive, so min=max=WM_TIMER accepts
// exactly WM_TIMER.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

// A null filter matches every message, and the value -1 matches only windowless thread messages.
// Any other window matches itself and any window IsChild reports beneath it.
bool WindowMatches(HWND messageWindow, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return messageWindow == nullptr;
  return messageWindow == filter || IsChild(filter, messageWindow);
}

// Runs each pending cross-thread send on this thread, one at a time. The mutex is held only for
// the pop, so the window procedure runs unlocked and may itself send or post. handlingSent counts
// nesting for InSendMessage.
void HandleIncoming(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(q.mutex);
      if (q.incoming.empty()) return;
      sent = q.incoming.front();
      q.incoming.pop_front();
    }
    ++q.handlingSent;
    LRESULT result = CallProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
    --q.handlingSent;
    Complete(sent, result);
  }
}

POINT CursorNow() {
  POINT p{0, 0};
  GetCursorPos(&p);
  return p;
}

// Returns the first posted message in order that passes both filters. With remove, that message is
// erased and kept in lastRead so DispatchMessageA can pair it with its payload. Messages whose
// window no longer exists are dropped on the way and freed after unlocking. WM_QUIT is made from
// the quit flag only when no posted message matched, so it follows everything already posted;
// removing it clears the flag.
bool TakePosted(ThreadQueue& q, LPMSG msg, HWND filter, UINT min, UINT max, bool remove) {
  std::vector<PostedMessage> dead;
  bool found = false;
  {
    std::lock_guard lock(q.mutex);
    for (auto it = q.posted.begin(); it != q.posted.end();) {
      if (it->msg.hwnd && !IsWindow(it->msg.hwnd)) {  // posted while the window was going away
        dead.push_back(*it);
        it = q.posted.erase(it);
        continue;
      }
      if (WindowMatches(it->msg.hwnd, filter) && InRange(it->msg.message, min, max)) {
        *msg = it->msg;
        if (remove) {
          q.lastRead = *it;
          q.posted.erase(it);
        }
        found = true;
        break;
      }
      ++it;
    }
    if (!found && q.quit && InRange(WM_QUIT, min, max)) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), CursorNow()};
      if (remove) q.quit = false;
      found = true;
    }
  }
  for (auto& p : dead)
    if (p.freePayload) p.freePayload(p.msg.lParam);
  return found;
}

// Picks the earliest due timer that passes the window filter. Removing reschedules it one interval
// from now, not from its old due time. With interval 100 ms, due at 1000 and read at 1250, the
// next due is 1350, so a late loop gets one WM_TIMER, not a burst. lParam carries the callback for
// DispatchMessageA.
bool TakeTimer(ThreadQueue& q, LPMSG msg, HWND filter, bool remove) {
  std::lock_guard lock(q.mutex);
  Clock::time_point now = ticks::Now();
  Timer* best = nullptr;
  for (Timer& t : q.timers)
    if (t.due <= now && WindowMatches(t.window, filter) && (!best || t.due < best->due)) best = &t;
  if (!best) return false;
  *msg = MSG{best->window, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), GetTickCount(), CursorNow()};
  if (remove) best->due = now + std::chrono::milliseconds(best->interval);
  return true;
}

// Waits until the queue may have something or `deadline` passes. The thread that reads the
// display's input waits for that input too; a change to the queue interrupts that wait.
void WaitForWork(ThreadQueue& q, Clock::time_point deadline) {
  std::unique_lock lock(q.mutex);
  // Timers shorten the deadline so a timer coming due ends the wait: a max deadline with a timer
  // due in 50 ms waits at most 50 ms.
  for (const Timer& t : q.timers) deadline = std::min(deadline, t.due);
  // A driven clock moves only by the test's Advance, which wakes every queue.
  if (ticks::Driven()) deadline = Clock::time_point::max();
  // wakeHint covers wakes that leave the queue contents unchanged: a new timer, WakeAllQueues, or
  // a finished send reported by Complete.
  auto ready = [&] { return q.wakeHint || !q.incoming.empty() || !q.posted.empty() || q.quit; };
  host::Display& display = host::TheDisplay();
  if (!display.CanAwaitInput()) {
    q.changed.wait_until(lock, deadline, ready);
  } else if (!ready()) {
    // Set under the mutex: whoever changes the queue after this look sees it and interrupts.
    q.waitsOnDisplay = true;
    lock.unlock();
    display.AwaitInput(deadline);
    lock.lock();
    q.waitsOnDisplay = false;
  }
  // Cleared after every wait, woken or timed out, so one hint ends only one wait.
  q.wakeHint = false;
}

// A manual-reset flag behind a handle from CreateWaitableSignal; once set it stays set until
// ResetWaitableSignal.
struct Signal {
  bool set = false;
};
std::mutex gSignalsMutex;
std::map<HANDLE, Signal> gSignals;
// Value of the next handle; each creation advances it by 4.
std::uintptr_t gNextSignal = 0x7A000;

}  // namespace

// Frees any payloads still queued when the last shared owner releases the queue.
ThreadQueue::~ThreadQueue() {
  for (auto& p : posted)
    if (p.freePayload) p.freePayload(p.msg.lParam);
}

// Setting wakeHint makes a waiting WaitForWork return even though the queue contents did not
// change.
void ThreadQueue::Wake() {
  {
    std::lock_guard lock(mutex);
    wakeHint = true;
  }
  Notify();
}

// Callers invoke this after releasing the mutex. It wakes condition waiters and, when the owner
// thread is blocked on display input, interrupts that wait as well.
void ThreadQueue::Notify() {
  changed.notify_all();
  if (waitsOnDisplay) host::TheDisplay().Interrupt();
}

// The first call in the process installs WakeAllQueues as the display's wake handler; each thread
// gets its own queue from its thread-local holder.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  static thread_local QueueHolder holder;
  static std::once_flag wakeInstalled;
  std::call_once(wakeInstalled, [] { host::TheDisplay().SetWakeHandler(WakeAllQueues); });
  return holder.queue;
}

// Null for a thread with no registered queue or one already released.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  std::lock_guard lock(gQueuesMutex);
  auto it = gQueues.find(threadId);
  return it == gQueues.end() ? nullptr : it->second.lock();
}

// The live queues are copied out first so Wake, which takes each queue's mutex, runs without
// gQueuesMutex held.
void WakeAllQueues() {
  std::vector<std::shared_ptr<ThreadQueue>> all;
  {
    std::lock_guard lock(gQueuesMutex);
    for (auto& [id, weak] : gQueues)
      if (auto q = weak.lock()) all.push_back(q);
  }
  for (auto& q : all) q->Wake();
}

// Fails for a null queue or one whose thread has ended; the caller then still owns any payload.
bool Post(const std::shared_ptr<ThreadQueue>& queue, const PostedMessage& message) {
  if (!queue) return false;
  {
    std::lock_guard lock(queue->mutex);
    if (!queue->alive) return false;
    queue->posted.push_back(message);
  }
  queue->Notify();
  return true;
}

// Drops posted messages and timers addressed to the window, freeing payloads after unlocking.
void ForgetWindow(ThreadQueue& q, HWND window) {
  std::vector<PostedMessage> dropped;
  {
    std::lock_guard lock(q.mutex);
    for (auto it = q.posted.begin(); it != q.posted.end();) {
      if (it->msg.hwnd == window) {
        dropped.push_back(*it);
        it = q.posted.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(q.timers, [&](const Timer& t) { return t.window == window; });
  }
  for (auto& p : dropped)
    if (p.freePayload) p.freePayload(p.msg.lParam);
}

}  // namespace user

using namespace user;

// Cached per thread on first call; gettid gives the kernel's id for the thread.
DWORD GetCurrentThreadId() {
  static thread_local DWORD id = static_cast<DWORD>(::gettid());
  return id;
}

// 0 for an unknown window or one with no queue; the process id is always this process's.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  WindowPtr w = Find(window);
  if (!w || !w->queue) return 0;
  if (processId) *processId = static_cast<DWORD>(::getpid());
  return w->queue->threadId;
}

// Windows with no queue or on this thread are called directly. Otherwise the message joins the
// owner's incoming list and this thread blocks until it is answered. Meanwhile it serves sends
// aimed at itself, so two threads sending to each other do not deadlock. The result is 0 if the
// owner's thread has ended.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(window);
  if (!w) return 0;
  std::shared_ptr<ThreadQueue> me = CurrentQueue();
  if (!w->queue || w->queue == me) return CallProcedure(window, message, wParam, lParam);
  auto sent = std::make_shared<SentMessage>();
  *sent = SentMessage{window, message, wParam, lParam, 0, false, me};
  {
    std::lock_guard lock(w->queue->mutex);
    if (!w->queue->alive) return 0;
    w->queue->incoming.push_back(sent);
    w->queue->wakeHint = true;
  }
  w->queue->Notify();
  for (;;) {
    HandleIncoming(*me);  // the other thread may send back to us while we wait
    std::unique_lock lock(me->mutex);
    if (sent->done) return sent->result;
    // Woken by Complete setting done, or by a new incoming send, which the next loop turn handles
    // first.
    me->changed.wait(lock, [&] { return sent->done || !me->incoming.empty(); });
    if (sent->done) return sent->result;
  }
}

BOOL InSendMessage() { return CurrentQueue()->handlingSent > 0; }

// If posting fails (window unknown, being destroyed or queue-less, or thread ended), freePayload
// runs at once. Once posted, the queue frees the payload if the message is discarded unread. A
// null window posts to the calling thread.
BOOL PostOwnedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void (*freePayload)(LPARAM)) {
  PostedMessage p;
  p.msg = MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
  GetCursorPos(&p.msg.pt);
  p.freePayload = freePayload;
  bool posted = false;
  if (!window) {
    posted = Post(CurrentQueue(), p);
  } else if (WindowPtr w = Find(window); w && !w->destroying && w->queue) {
    posted = Post(w->queue, p);
  }
  if (!posted && freePayload) freePayload(lParam);
  return posted ? TRUE : FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostOwnedMessage(window, message, wParam, lParam, nullptr);
}

// A thread that has not yet created its queue cannot receive, and the call fails.
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  PostedMessage p;
  p.msg = MSG{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
  return Post(threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(threadId), p) ? TRUE : FALSE;
}

// A flag rather than a queued message: repeated calls keep only the last exit code, and WM_QUIT
// appears once posted messages matching the filter run out.
void PostQuitMessage(int exitCode) {
  auto q = CurrentQueue();
  {
    std::lock_guard lock(q->mutex);
    q->quit = true;
    q->quitCode = exitCode;
  }
  q->Notify();
}

// Sources are tried in order: pending sends are run first and never returned, then input is
// pumped, then posted messages and WM_QUIT, paint, and last timers. A timer is therefore reported
// only when nothing else matches.
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  auto q = CurrentQueue();
  HandleIncoming(*q);
  PumpInput();
  bool remove = (removeFlags & PM_REMOVE) != 0;
  bool found = TakePosted(*q, msg, window, filterMin, filterMax, remove) ||
               (InRange(WM_PAINT, filterMin, filterMax) && NextPaintMessage(window, *msg));
  if (!found) {
    // Nothing is posted and nothing waits for its paint: what was drawn is shown now, before a
    // due timer runs, so a loop that is slower than its timers (or that only peeks) still shows it.
    MSG paint;
    // Presents when this call asked for paint for any window, or when no window needs painting at
    // all.
    if ((!window && InRange(WM_PAINT, filterMin, filterMax)) || !NextPaintMessage(nullptr, paint))
      PresentDrawnWindows();
    found = InRange(WM_TIMER, filterMin, filterMax) && TakeTimer(*q, msg, window, remove);
  }
  // Only removal updates the time and position for GetMessageTime and GetMessagePos. lastRead is
  // cleared for messages that did not come from the posted list, so DispatchMessageA never pairs
  // them with an older payload.
  if (found && remove) {
    q->lastTime = msg->time;
    q->lastPos = msg->pt;
    NoteInputRead(*msg);
    if (msg->message == WM_PAINT || msg->message == WM_TIMER || msg->message == WM_QUIT) q->lastRead = PostedMessage{};
  }
  return found ? TRUE : FALSE;
}

// FALSE only for WM_QUIT. Drawn windows are presented before sleeping so the screen is current
// while idle.
BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  auto q = CurrentQueue();
  for (;;) {
    if (PeekMessageA(msg, window, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    PresentDrawnWindows();
    WaitForWork(*q, Clock::time_point::max());
  }
}

// Returns once anything could be read, leaving it in the queue.
BOOL WaitMessage() {
  auto q = CurrentQueue();
  MSG m;
  while (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    PresentDrawnWindows();
    WaitForWork(*q, Clock::time_point::max());
  }
  return TRUE;
}

DWORD GetMessageTime() { return CurrentQueue()->lastTime; }

// x goes in the low word and y in the high word; a negative coordinate keeps its 16-bit two's
// complement, so x=-1 becomes 0xFFFF.
DWORD GetMessagePos() {
  POINT p = CurrentQueue()->lastPos;
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// lastRead is consumed on every call, so it pairs only with the message read just before. A timer
// carrying a callback runs that callback with the current tick count instead of the window
// procedure. If the window vanished since the read, a matching owned payload is freed here.
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  auto q = CurrentQueue();
  PostedMessage read = q->lastRead;
  q->lastRead = PostedMessage{};
  bool owned = read.freePayload && read.msg.hwnd == msg->hwnd && read.msg.message == msg->message &&
               read.msg.lParam == msg->lParam;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  if (!IsWindow(msg->hwnd)) {
    if (owned) read.freePayload(read.msg.lParam);
    return 0;
  }
  if (ScrollBarTrackingMessage(*msg)) return 0;
  return CallProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Window timers are keyed by window and id on the window's queue and return 1. Thread timers with
// id 0 or an unknown id get a fresh id from a counter shared by the process; a known id is reset.
// Resetting restarts the interval from now and replaces the callback.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q;
  if (window) {
    WindowPtr w = Find(window);
    if (!w || !w->queue) return 0;
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  elapse = std::max<UINT>(elapse, 10);  // the shortest interval Windows allows
  std::lock_guard lock(q->mutex);
  if (!window) {
    bool known =
        id && std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.window && t.id == id; });
    if (!known) {
      static UINT_PTR next = 0x7FF0;
      id = ++next;
    }
  }
  Clock::time_point due = ticks::Now() + std::chrono::milliseconds(elapse);
  for (Timer& t : q->timers)
    if (t.window == window && t.id == id) {
      t = Timer{window, id, elapse, proc, due};
      return window ? 1 : id;
    }
  q->timers.push_back(Timer{window, id, elapse, proc, due});
  q->wakeHint = true;
  q->Notify();
  return window ? 1 : id;
}

// Both window and id must match exactly; FALSE if the window is unknown or nothing was removed.
BOOL KillTimer(HWND window, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> q;
  if (window) {
    WindowPtr w = Find(window);
    if (!w || !w->queue) return FALSE;
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  std::lock_guard lock(q->mutex);
  auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  return n ? TRUE : FALSE;
}

// These handles are valid only for the Signal functions and MsgWaitForMultipleObjects.
HANDLE CreateWaitableSignal() {
  std::lock_guard lock(gSignalsMutex);
  HANDLE h = reinterpret_cast<HANDLE>(gNextSignal);
  gNextSignal += 4;
  gSignals[h] = Signal{};
  return h;
}

// Every queue is woken because any thread may be waiting on this signal; unknown handles are
// ignored.
void SetWaitableSignal(HANDLE signal) {
  {
    std::lock_guard lock(gSignalsMutex);
    auto it = gSignals.find(signal);
    if (it == gSignals.end()) return;
    it->second.set = true;
  }
  WakeAllQueues();
}

void ResetWaitableSignal(HANDLE signal) {
  std::lock_guard lock(gSignalsMutex);
  auto it = gSignals.find(signal);
  if (it != gSignals.end()) it->second.set = false;
}

void CloseWaitableSignal(HANDLE signal) {
  std::lock_guard lock(gSignalsMutex);
  gSignals.erase(signal);
}

// Each pass checks signals, then input and queue state against wakeMask, then paint, then the
// deadline, and otherwise sleeps. With handles {a,b}, only b set and waitAll false, the result is
// WAIT_OBJECT_0+1. Queue activity gives WAIT_OBJECT_0+count. Signals are left set.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
  if (count && !handles) return WAIT_FAILED;
  auto q = CurrentQueue();
  Clock::time_point deadline = milliseconds == INFINITE ? Clock::time_point::max()
                                                        : ticks::Now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    {
      std::lock_guard lock(gSignalsMutex);
      DWORD setCount = 0, first = count;
      for (DWORD i = 0; i < count; ++i) {
        auto it = gSignals.find(handles[i]);
        if (it == gSignals.end()) return WAIT_FAILED;
        if (it->second.set) {
          ++setCount;
          first = std::min(first, i);
        }
      }
      // With count 0, signals can never satisfy the wait; only queue activity or timeout returns.
      if (waitAll ? (count && setCount == count) : setCount > 0) return WAIT_OBJECT_0 + (waitAll ? 0 : first);
    }
    PumpInput();
    {
      std::lock_guard lock(q->mutex);
      bool sent = !q->incoming.empty() && (wakeMask & QS_SENDMESSAGE);
      bool posted = (!q->posted.empty() || q->quit) && (wakeMask & (QS_POSTMESSAGE | QS_INPUT));
      bool timer = (wakeMask & QS_TIMER) && std::any_of(q->timers.begin(), q->timers.end(),
                                                        [](const Timer& t) { return t.due <= ticks::Now(); });
      if (sent || posted || timer) return WAIT_OBJECT_0 + count;
    }
    if (wakeMask & QS_PAINT) {
      MSG m;
      if (NextPaintMessage(nullptr, m)) return WAIT_OBJECT_0 + count;
    }
    // The deadline is checked after a full pass, so a zero timeout still reports anything already
    // ready.
    if (ticks::Now() >= deadline) return WAIT_TIMEOUT;
    PresentDrawnWindows();
    WaitForWork(*q, deadline);
  }
}
