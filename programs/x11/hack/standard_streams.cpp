/*
 * Fills closed standard descriptors in rising order, because open hands out the lowest free
 * number.
 */
#include "x11/hack/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace glyph::x11 {

void ReopenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // F_GETFD fails when the descriptor is closed.
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace glyph::x11
