#pragma once

namespace glyph::x11 {

// SIGTERM (how savers stop a hack), SIGINT and SIGHUP end the program. The
// handlers only write the signal's number as one byte into a pipe; the
// event loop polls its read end beside the X connection, so the end comes
// at once but in order. Returns the descriptor to poll, or -1 when no pipe
// could be made.
int CatchEndSignals();

// Ends the process by this signal, once the program has cleaned up: its
// default action restored, then raised. Returns only if the signal does
// not end a process by default.
void EndBySignal(int signal);

}  // namespace glyph::x11
