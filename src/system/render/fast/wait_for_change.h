// Waiting on an atomic until it changes, and waking its waiters. The C++ library's own wait
// blocks through the system's futex on Linux; Emscripten's library has no such wait and sleeps
// ever longer instead (up to milliseconds per wait, which would stall the replay at every
// block), so there the wait goes to Emscripten's futex, which blocks on Atomics.wait.
#pragma once

#include <atomic>
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>

namespace waitDetail {
// The value the one waiting thread waits on, or null. A wake costs a call into JavaScript, so
// it is made only for the value waited on: the waiter names it before its futex compares the
// value, a waker looks after its store, so one of them sees the other.
inline std::atomic<const void*> awaited{nullptr};
}  // namespace waitDetail
#endif

// Returns once the value may differ from `seen` (also spuriously: callers look again). One
// thread at a time waits: the replay, for the workers' blocks.
inline void waitForChange(const std::atomic<std::int64_t>& value, std::int64_t seen) {
#ifdef __EMSCRIPTEN__
  // The futex word is the low half of the value (WebAssembly is little-endian); a change that
  // leaves it alike is seen at the latest when the wait times out.
  static_assert(sizeof value == 8 && std::atomic<std::int64_t>::is_always_lock_free);
  constexpr double longestWaitMs = 1;
  waitDetail::awaited.store(&value);
  emscripten_futex_wait(const_cast<std::atomic<std::int64_t>*>(&value),
                        static_cast<std::uint32_t>(seen), longestWaitMs);
  waitDetail::awaited.store(nullptr);
#else
  value.wait(seen, std::memory_order_acquire);
#endif
}

// After a store to the value.
inline void wakeWaiters(std::atomic<std::int64_t>& value) {
#ifdef __EMSCRIPTEN__
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (waitDetail::awaited.load() == &value) emscripten_futex_wake(&value, INT32_MAX);
#else
  value.notify_all();
#endif
}
