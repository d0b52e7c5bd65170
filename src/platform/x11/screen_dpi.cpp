#include "platform/x11/screen_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace glyph::x11 {
namespace {

// Beyond these the value is a mistake rather than a screen: a 4-point font
// at 24 dpi is not one pixel high, and at 960 dpi one glyph is bigger than
// a small window.
constexpr double kLowestDotsPerInch = 24;
constexpr double kHighestDotsPerInch = 960;

int Parsed(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == text.c_str() || !end || *end != '\0') return kDefaultDotsPerInch;
  if (!(value >= kLowestDotsPerInch && value <= kHighestDotsPerInch)) return kDefaultDotsPerInch;
  return static_cast<int>(std::lround(value));
}

}  // namespace

int DotsPerInchFromResources(const char* resources) {
  if (!resources) return kDefaultDotsPerInch;
  XrmInitialize();
  const XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return kDefaultDotsPerInch;
  char* type = nullptr;
  XrmValue value{};
  int dpi = kDefaultDotsPerInch;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = Parsed(std::string(value.addr, value.size > 0 ? value.size - 1 : 0));
  }
  XrmDestroyDatabase(database);
  return dpi;
}

int ScreenDotsPerInch(Display* display) {
  return DotsPerInchFromResources(XResourceManagerString(display));
}

}  // namespace glyph::x11
