/*
 * Builds the About box's texts: depth and size, as "16 bits, 800 x 600", and a remark chosen by
 * colour depth.
 */
#include "slots/about_texts.h"

#include "classlib/sysutils.h"

std::string AboutResolutionText(int BitsPerPixel, int Width, int Height) {
  return Format("%d bits, %d x %d", {BitsPerPixel, Width, Height});
}

std::string AboutWarningText(int BitsPerPixel) {
  // Depths of 16 bits and more get the praise; 15 and below get the reminder.
  return BitsPerPixel > 15 ? "Perfect! You're running this program in an optimal grafical environment."
                           : "Remember: this program looks and works best in at least 16 bit colors !";
}
