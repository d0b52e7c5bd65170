#pragma once
#include <cstddef>
#include <functional>

namespace glyph {

// Runs work(0) .. work(count - 1), on up to `threads` threads counting the
// calling one, which takes part and returns once every item is done. Items
// are handed out in order as threads come free. When threads cannot be
// started the ones there are do all the work. The first exception an item
// throws ends the handing out and is thrown again here once all threads
// have stopped.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work);

}  // namespace glyph
