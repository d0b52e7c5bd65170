#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glyph::art {

// Runs work(index, worker) for every index below count on `threads`
// threads (worker is 0..threads-1, for state a thread keeps to itself) and
// hands each result to deliver(index, result) on the calling thread, in
// order of index, as soon as it and all before it are done. At most
// `ahead` results wait for delivery at once, so a slow early job does not
// let finished results pile up without bound. While it waits, the calling
// thread calls idle() about every 100 ms (for a progress line).
//
// work must not throw: it reports failures in its result.
template <typename Result>
void RunInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<Result(std::size_t index, unsigned worker)>& work,
                const std::function<void(std::size_t index, Result&& result)>& deliver,
                const std::function<void()>& idle = {}) {
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(count, 1))));
  ahead = std::max<std::size_t>(ahead, threads);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> slots(count);
  std::size_t next = 0;       // the next index to start
  std::size_t delivered = 0;  // indices below this are handed over

  auto run = [&](unsigned worker) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return next >= count || next < delivered + ahead; });
      if (next >= count) return;
      const std::size_t index = next++;
      lock.unlock();
      Result result = work(index, worker);
      lock.lock();
      slots[index].emplace(std::move(result));
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(run, t);

  std::unique_lock lock(mutex);
  while (delivered < count) {
    if (!slots[delivered]) {
      changed.wait_for(lock, std::chrono::milliseconds(100));
      if (!slots[delivered]) {
        if (idle) {
          lock.unlock();
          idle();
          lock.lock();
        }
        continue;
      }
    }
    Result result = std::move(*slots[delivered]);
    slots[delivered].reset();
    const std::size_t index = delivered;
    lock.unlock();
    deliver(index, std::move(result));
    lock.lock();
    ++delivered;
    changed.notify_all();
  }
  lock.unlock();
  for (std::thread& t : pool) t.join();
}

}  // namespace glyph::art
