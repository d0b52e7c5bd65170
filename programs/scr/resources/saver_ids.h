/* Resource numbers of the saver. Read by the resource compiler as well as
   by C++, so only plain #define lines. */
#pragma once

#define IDR_GLYPH_PREVIEW_SAMPLE 201 /* JPEG, 152 x 112: the preview's sample */
