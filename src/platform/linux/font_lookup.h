#pragma once
#include <string>
#include <string_view>

#include "platform/linux/font_file.h"

namespace glyph::linux_host {

// The lookups are serialised, so any thread may make them. Their answers
// are kept between runs (cached_font_lookups.h): a run whose lookups were
// all answered before, with nothing that steers fontconfig changed since,
// never loads fontconfig.

// Looks a face up by family name. Fontconfig always offers its best match;
// this returns true only when one of the match's family names is `family`
// itself (ignoring case), so a missing face is told from a present one.
bool FindFamily(std::string_view family, FontFile* found);

// The fixed-pitch face that stands in for a missing one: the first of
// kPreferredFixedPitch that is installed and covers every character of
// `needed`; else the first fixed-pitch scalable face fontconfig sorts
// highest that covers them; else the best fixed-pitch face at all. False
// only when there is no fixed-pitch face whatever.
bool FindFixedPitchSubstitute(const std::u32string& needed, FontFile* found);

// DejaVu Sans Mono comes first: it is the one fixed-pitch face the
// project's own dependencies install (fonts-dejavu-core), it covers all of
// code page 437's graphic characters, and at 4 points it gives more
// distinct ink tones (17, in a 3 x 7 cell) than the other covering Debian
// faces (Liberation Mono 13, FreeMono 12).
inline constexpr std::string_view kPreferredFixedPitch[] = {"DejaVu Sans Mono"};

// The best match fontconfig gives for a family that is not installed, as a
// proportional fallback.
bool FindAnyFace(std::string_view family, FontFile* found);

}  // namespace glyph::linux_host
