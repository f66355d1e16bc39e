// TThread and the synchronisation of worker threads with the main thread.
#include "classlib/threads.h"

#include <deque>

#include "win32/user.h"

const TTypeInfo TypeInfo_TThreadPriority{
    "TThreadPriority",
    tkEnumeration,
    {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"}};

namespace {

// Static initialisation runs on the main thread.
const std::thread::id gMainThread = std::this_thread::get_id();
// Captured at static initialisation like gMainThread; used as the target of wake posts.
const DWORD gMainThreadId = GetCurrentThreadId();

// Lives on the waiting worker's stack; the main thread sets Error and Done under the queue mutex
// while the worker waits on done.
struct TSyncRequest {
  const TThreadMethod* Method;
  std::exception_ptr Error;
  bool Done = false;
};

struct TSyncQueue {
  std::mutex mutex;
  std::condition_variable posted;
  std::condition_variable done;
  std::deque<TSyncRequest*> pending;
  // Set while requests are pending, so that waits on the main thread wake for them.
  HANDLE signal = CreateWaitableSignal();
  // The default wake posts WM_NULL so a main thread waiting for messages returns and can serve the
  // queue; SetWakeMainThread replaces it.
  std::function<void()> wake = [] { PostThreadMessageA(gMainThreadId, WM_NULL, 0, 0); };
};

TSyncQueue& SyncQueue() {
  static TSyncQueue queue;
  return queue;
}

bool OnMainThread() { return std::this_thread::get_id() == gMainThread; }

// A thread's message queue exists only after its first USER call, and a post to a thread without
// one is lost: the main thread makes its queue before any worker may wake it.
void EnsureMainThreadQueue() {
  static const bool made = [] {
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE);
    return true;
  }();
  (void)made;
}

void RunOnMainThread(const TThreadMethod& method) {
  TSyncQueue& q = SyncQueue();
  TSyncRequest request{&method, nullptr};
  std::function<void()> wake;
  {
    std::lock_guard lock(q.mutex);
    q.pending.push_back(&request);
    SetWaitableSignal(q.signal);
    // The wake function is copied under the lock and called after it is released, so it runs
    // without holding the mutex.
    wake = q.wake;
  }
  q.posted.notify_all();
  if (wake) wake();
  std::unique_lock lock(q.mutex);
  q.done.wait(lock, [&] { return request.Done; });
  // An exception thrown by the method on the main thread is rethrown in the calling thread.
  if (request.Error) std::rethrow_exception(request.Error);
}

}  // namespace

DWORD MainThreadID() { return gMainThreadId; }

void SetWakeMainThread(std::function<void()> Wake) {
  TSyncQueue& q = SyncQueue();
  std::lock_guard lock(q.mutex);
  q.wake = std::move(Wake);
}

bool CheckSynchronize(DWORD TimeoutMs) {
  // Runs every request queued so far; with an empty queue and a nonzero timeout it first waits up
  // to TimeoutMs for a post.
  if (!OnMainThread()) throw EThread("CheckSynchronize called from a thread other than the main thread");
  TSyncQueue& q = SyncQueue();
  std::deque<TSyncRequest*> batch;
  {
    std::unique_lock lock(q.mutex);
    if (q.pending.empty() && TimeoutMs > 0)
      q.posted.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [&] { return !q.pending.empty(); });
    // The batch is taken and the signal reset in one locked step, so a later post sets it again.
    batch.swap(q.pending);
    ResetWaitableSignal(q.signal);
  }
  for (TSyncRequest* request : batch) {
    try {
      (*request->Method)();
    } catch (...) {
      request->Error = std::current_exception();
    }
    {
      std::lock_guard lock(q.mutex);
      // Done is set under the lock so the waiter's predicate check cannot miss it.
      request->Done = true;
    }
    q.done.notify_all();
  }
  // True when any request ran.
  return !batch.empty();
}

TThread::TThread(bool CreateSuspended) : suspendCount_(CreateSuspended ? 1 : 0), endSignal_(CreateWaitableSignal()) {
  // The main thread's queue is made before the worker can post to it.
  if (OnMainThread()) EnsureMainThreadQueue();
  thread_ = std::thread([this] {
    {
      std::lock_guard lock(mutex_);
      threadId_ = GetCurrentThreadId();
    }
    changed_.notify_all();
    Run();
  });
  std::unique_lock lock(mutex_);
  // Waits until the worker has stored its id, so OnOwnThread answers correctly as soon as the
  // constructor returns.
  changed_.wait(lock, [this] { return threadId_ != 0; });
}

TThread::~TThread() {
  if (thread_.joinable()) {
    if (OnOwnThread()) {
      thread_.detach();  // FreeOnTerminate: the thread is ending here
    } else {
      {
        std::lock_guard lock(mutex_);
        terminated_ = true;
        // freeOnTerminate_ is cleared so the thread does not delete an object this destructor is
        // already destroying.
        suspendCount_ = 0;  // a suspended thread must get to its end
        freeOnTerminate_ = false;
      }
      changed_.notify_all();
      WaitFor();
      thread_.join();
    }
  }
  CloseWaitableSignal(endSignal_);
}

void TThread::Run() {
  WaitWhileSuspended();
  bool run;
  {
    std::lock_guard lock(mutex_);
    run = !terminated_;
  }
  if (run) {
    try {
      Execute();
    } catch (...) {
      // An exception from Execute is kept in fatalException_; one from DoTerminate is kept only if
      // none came before.
      fatalException_ = std::current_exception();
    }
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!fatalException_) fatalException_ = std::current_exception();
  }
  // Signalled before it counts as finished, so a waiter that returns finds the handle signalled.
  SetWaitableSignal(endSignal_);
  bool freeSelf;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    freeSelf = freeOnTerminate_;
  }
  changed_.notify_all();
  // Deleting itself is the last step, after every member access.
  if (freeSelf) delete this;
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::WaitWhileSuspended() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return suspendCount_ == 0; });
}

void TThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    // Each Suspend needs its own Resume; extra Resumes stop at zero.
    if (suspendCount_ > 0) --suspendCount_;
  }
  changed_.notify_all();
}

void TThread::Suspend() {
  {
    std::lock_guard lock(mutex_);
    ++suspendCount_;
  }
  // From another thread only the count rises; the worker blocks at its next Terminated or
  // Synchronize call.
  if (OnOwnThread()) WaitWhileSuspended();
}

bool TThread::Suspended() const {
  std::lock_guard lock(mutex_);
  return suspendCount_ > 0;
}

void TThread::Terminate() {
  std::lock_guard lock(mutex_);
  terminated_ = true;
}

bool TThread::Terminated() {
  // Checking Terminated is where the worker's own thread stops while suspended.
  if (OnOwnThread()) WaitWhileSuspended();
  std::lock_guard lock(mutex_);
  return terminated_;
}

int TThread::WaitFor() {
  if (OnOwnThread()) throw EThread("A thread cannot wait for itself");
  if (freeOnTerminate_) throw EThread("Cannot wait for a thread that frees itself");
  if (OnMainThread()) {
    // On the main thread the wait also watches the sync signal and sent messages, so the awaited
    // thread's Synchronize calls are served rather than deadlocking.
    const HANDLE handles[2] = {endSignal_, SyncQueue().signal};
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (finished_) break;
      }
      const DWORD woken = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
      // With two handles, WAIT_OBJECT_0 + 1 is the sync signal and WAIT_OBJECT_0 + 2 means message
      // input arrived.
      if (woken == WAIT_OBJECT_0 + 1) {
        CheckSynchronize();
      } else if (woken == WAIT_OBJECT_0 + 2) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // serves the sent messages
      } else if (woken == WAIT_FAILED) {
        throw EThread("Thread wait failed");
      }
    }
  } else {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
  }
  return ReturnValue;
}

void TThread::Synchronize(const TThreadMethod& Method) {
  // Called from the main thread, the method runs at once; otherwise the caller waits out any
  // suspension and then blocks until the main thread runs it.
  if (!OnOwnThread() && OnMainThread()) {
    Method();
    return;
  }
  WaitWhileSuspended();
  RunOnMainThread(Method);
}
