/*
 * Fills the drawable with 63 horizontal bands of twip height, starting at the top when direction
 * is 1 and at the bottom otherwise, each band 4 darker per component than the last.
 */
#include "installer/gradient.h"

#include <cmath>

namespace installer {

void PaintGradient(runtime::Drawable& object, long red, long green, long blue, short direction) {
  const long height = object.HeightTwips();
  // A height of 3600 twips gives 57.14, so each band is 57 twips; the 63 bands then cover 3591
  // twips.
  const long band = std::lrint(static_cast<double>(height) / 63.0);  // the FPU rounds halves to even
  long top = direction == 1 ? 0 : height - band;
  long bottom = top + band;
  const long left = 0, right = object.WidthTwips();
  for (int i = 1; i <= 63; ++i) {
    object.LineBoxFilled(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom), static_cast<TColor>(red + 256 * green + 65536 * blue));
    for (long* component : {&red, &green, &blue}) {
      *component -= 4;
      // A component at 0 or below is held at 1, so blue 255 reaches 7 after 62 steps while red and
      // green stay at 1.
      if (*component <= 0) *component = 1;
    }
    top = direction == 1 ? bottom : top - band;
    bottom = top + band;
  }
}

}  // namespace installer
