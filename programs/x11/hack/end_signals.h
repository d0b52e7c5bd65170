#pragma once

namespace glyph::x11 {

// SIGTERM (how savers stop a hack), SIGINT and SIGHUP end the program. The
// handlers only write a byte into a pipe; the event loop polls its read end
// beside the X connection, so the end comes at once but in order.
// Returns the descriptor to poll, or -1 when no pipe could be made.
int CatchEndSignals();

}  // namespace glyph::x11
