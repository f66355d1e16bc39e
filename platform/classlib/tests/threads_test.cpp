/*
 * Tests TThread through TFnThread, which runs a std::function as its Execute and hands the body
 * the thread itself. Each test covers one case: suspended creation and Resume, WaitFor's return
 * value, Terminate, Suspend, self-freeing threads, or Synchronize. Synchronized calls from workers
 * are run on the main thread by CheckSynchronize, which RunMessageLoop calls after each dispatched
 * message, or by WaitFor while it waits. Workers that finish while the main thread sits in
 * GetMessageA post WM_NULL so that the loop wakes and sees their flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "classlib/threads.h"
#include "win32/user.h"

namespace {

using namespace std::chrono_literals;

// A thread running a function; created suspended and resumed once constructed, and ended in its
// own destructor, as the header asks of descendants.
class TFnThread : public TThread {
 public:
  using TBody = std::function<void(TFnThread&)>;
  // The base is always built suspended, so Execute cannot start before body_ is set; Resume then
  // starts the thread unless the caller asked for it suspended.
  explicit TFnThread(TBody body, bool suspended = false) : TThread(true), body_(std::move(body)) {
    if (!suspended) Resume();
  }
  // A self-freeing thread is left alone. Otherwise Terminate sets the flag the body polls, Resume
  // is repeated for as long as Suspended reports true, and WaitFor makes sure Execute is over
  // before body_ is destroyed.
  ~TFnThread() override {
    if (FreeOnTerminate()) return;
    Terminate();
    while (Suspended()) Resume();
    WaitFor();
  }
  using TThread::ReturnValue;
  using TThread::Synchronize;
  using TThread::Terminated;

 protected:
  // The body gets the thread so it can reach ReturnValue, Terminated and Synchronize, which the
  // using-declarations above make public.
  void Execute() override { body_(*this); }

 private:
  TBody body_;
};

// Pumps the main thread's queue as the application's loop does, until done.
void RunMessageLoop(const std::function<bool()>& done) {
  // done is checked before each blocking GetMessageA, so a flag set without a posted message would
  // leave the loop waiting.
  while (!done()) {
    MSG msg;
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
    // Runs the Synchronize calls queued by other threads once each message is handled.
    CheckSynchronize();
  }
}

TEST(Thread, WaitForGivesTheReturnValueAndSuspendedThreadsWaitForResume) {
  std::atomic<bool> ran{false};
  TFnThread thread(
      [&](TFnThread& t) {
        ran = true;
        t.ReturnValue = 42;
      },
      true);
  // The thread already has an id while still suspended, and it is not the main thread's id.
  EXPECT_NE(thread.ThreadID(), 0u);
  EXPECT_NE(thread.ThreadID(), MainThreadID());
  // Gives a wrongly started thread time to run, so the checks below would catch it.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(thread.Suspended());
  EXPECT_FALSE(ran);
  thread.Resume();
  // WaitFor returns the ReturnValue the body set, 42.
  EXPECT_EQ(thread.WaitFor(), 42);
  EXPECT_TRUE(ran);
  const HANDLE handle = thread.Handle();
  // A zero timeout only polls: the handle is signalled once the thread has ended.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 0, 0), WAIT_OBJECT_0);
}

TEST(Thread, TerminateEndsALoopThatPollsTerminated) {
  std::atomic<bool> looping{false};
  TFnThread thread([&](TFnThread& t) {
    looping = true;
    while (!t.Terminated()) std::this_thread::sleep_for(1ms);
    t.ReturnValue = 7;
  });
  // Terminated before it starts, a thread never runs Execute at all.
  while (!looping) std::this_thread::sleep_for(1ms);
  // Terminate only sets the flag; the body ends on its own when it next polls Terminated.
  thread.Terminate();
  // 7 is set only after the loop has seen the flag, so getting it back shows the loop ended.
  EXPECT_EQ(thread.WaitFor(), 7);
}

TEST(Thread, FreeingASuspendedThreadNeitherHangsNorRunsExecute) {
  std::atomic<bool> ran{false};
  // The destructor terminates the suspended thread before resuming it, so Execute is skipped.
  delete new TFnThread([&](TFnThread&) { ran = true; }, true);
  EXPECT_FALSE(ran);
}

TEST(Thread, SuspendFromOutsideStopsTheThreadAtItsNextSuspensionPoint) {
  std::atomic<int> rounds{0};
  TFnThread thread([&](TFnThread& t) {
    while (!t.Terminated()) {
      ++rounds;
      std::this_thread::sleep_for(1ms);
    }
  });
  std::this_thread::sleep_for(10ms);
  // Suspend takes effect at the thread's next suspension point, so the following sleep lets it get
  // there before the count is sampled.
  thread.Suspend();
  std::this_thread::sleep_for(10ms);
  const int parked = rounds;
  std::this_thread::sleep_for(30ms);
  // Thirty milliseconds with the thread parked must add no rounds.
  EXPECT_EQ(rounds, parked);
  thread.Resume();
  std::this_thread::sleep_for(20ms);
  EXPECT_GT(rounds, parked);
}

TEST(Thread, FreeOnTerminateFreesItselfAfterOnTerminateRanOnTheMainThread) {
  std::atomic<bool> freed{false};
  std::thread::id terminateThread;
  // Raises the flag from its destructor; because FreeOnTerminate is set, ~TFnThread returns
  // without waiting for the thread.
  struct TFlagOnFree : TFnThread {
    TFlagOnFree(std::atomic<bool>& flag) : TFnThread([](TFnThread&) {}, true), flag_(flag) {}
    ~TFlagOnFree() override { flag_ = true; }
    std::atomic<bool>& flag_;
  };
  auto* thread = new TFlagOnFree(freed);
  thread->SetFreeOnTerminate(true);
  // Records which thread ran OnTerminate; the check at the end expects it to be the main thread.
  thread->OnTerminate = [&](TObject* sender) {
    EXPECT_EQ(sender, thread);
    terminateThread = std::this_thread::get_id();
  };
  thread->Resume();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!freed && std::chrono::steady_clock::now() < deadline) CheckSynchronize(10);
  EXPECT_TRUE(freed);
  EXPECT_EQ(terminateThread, std::this_thread::get_id());
}

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileItsLoopWaits) {
  std::thread::id ranOn;
  std::atomic<bool> done{false};
  TFnThread thread([&](TFnThread& t) {
    std::this_thread::sleep_for(20ms);  // the main thread is blocked in GetMessage by now
    // Synchronize blocks this worker until the main thread, waiting in GetMessageA, is woken and
    // runs the closure.
    t.Synchronize([&] { ranOn = std::this_thread::get_id(); });
    done = true;
    PostThreadMessageA(MainThreadID(), WM_NULL, 0, 0);
  });
  RunMessageLoop([&] { return done.load(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Thread, SynchronizeIsServedByANestedLoop) {
  std::atomic<bool> innerRan{false};
  std::atomic<bool> outerDone{false};
  TFnThread* inner = nullptr;
  TFnThread outer([&](TFnThread& t) {
    // Runs a loop of its own on the main thread, as a modal window would.
    t.Synchronize([&] {
      // The inner thread is created while the outer thread's Synchronize is still running on the
      // main thread, so its own Synchronize can be served only by the nested loop.
      inner = new TFnThread([&](TFnThread& u) { u.Synchronize([&] { innerRan = true; }); });
      RunMessageLoop([&] { return innerRan.load(); });
    });
    outerDone = true;
    PostThreadMessageA(MainThreadID(), WM_NULL, 0, 0);
  });
  RunMessageLoop([&] { return outerDone.load(); });
  EXPECT_TRUE(innerRan);
  // inner finished before the nested loop returned; deleting it lets the destructor wait for the
  // thread to end.
  delete inner;
}

TEST(Thread, AnExceptionInASynchronizedMethodIsRaisedInTheThread) {
  std::string caught;
  TFnThread thread([&](TFnThread& t) {
    try {
      // The closure throws on the main thread, and the exception surfaces from Synchronize in the
      // worker.
      t.Synchronize([] { throw EConvertError("'x' is not a valid integer value"); });
    } catch (const EConvertError& e) {
      caught = e.Message;
    }
  });
  thread.WaitFor();  // serves the synchronised call meanwhile
  EXPECT_EQ(caught, "'x' is not a valid integer value");
}

TEST(Thread, WaitForRefusesSelfFreeingThreads) {
  std::atomic<bool> freed{false};
  auto* thread = new TFnThread([&](TFnThread&) {}, true);
  thread->SetFreeOnTerminate(true);
  thread->OnTerminate = [&](TObject*) { freed = true; };
  // WaitFor throws EThread for a self-freeing thread; the thread is resumed afterwards so that it
  // frees itself.
  EXPECT_THROW(thread->WaitFor(), EThread);
  thread->Resume();
  // The thread must be gone before the program's statics are.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!freed && std::chrono::steady_clock::now() < deadline) CheckSynchronize(10);
  EXPECT_TRUE(freed);
  // freed is raised by OnTerminate, which runs before the object is freed, so this pause gives the
  // freeing time to finish.
  std::this_thread::sleep_for(20ms);
}

}  // namespace

TEST(ThreadPriority, NamesItsValuesForFormDescriptions) {
  // GetEnumName gives the exact spelling of each enumerator.
  EXPECT_EQ(GetEnumName(TypeInfo_TThreadPriority, tpIdle), "tpIdle");
  EXPECT_EQ(GetEnumName(TypeInfo_TThreadPriority, tpTimeCritical), "tpTimeCritical");
  // GetEnumValue matches names regardless of letter case.
  EXPECT_EQ(GetEnumValue(TypeInfo_TThreadPriority, "tpnormal"), tpNormal);
}
