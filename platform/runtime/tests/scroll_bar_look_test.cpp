// The horizontal scroll bar as it shows: arrow glyphs on both buttons and a thumb that runs the
// whole track between them, whichever way Min and Max lie.
#include <gtest/gtest.h>

#include "runtime/controls.h"
#include "classlib/forms.h"
#include "classlib/testing/application.h"
#include "win32/testing/machine_root.h"
#include "win32/testing/windows.h"

namespace {

// The installer's progress bar, in pixels.
constexpr int kWidth = 213, kHeight = 21;

std::uint32_t Rgb(COLORREF c) {
  return static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

// Glyph pixels inside an arrow button, its raised edge left out.
int GlyphPixels(const host::Image& shot, int left) {
  const std::uint32_t text = Rgb(GetSysColor(COLOR_BTNTEXT));
  int n = 0;
  for (int y = 3; y < kHeight - 3; ++y)
    for (int x = left + 3; x < left + kHeight - 3; ++x) n += shot.At(x, y) == text;
  return n;
}

// The columns of the track that the thumb covers: the track's dither alternates from one row to
// the next, the thumb does not.
struct Span {
  int first = -1, last = -1;
};
Span Thumb(const host::Image& shot) {
  Span s;
  const int row = kHeight / 2;
  for (int x = kHeight; x < kWidth - kHeight; ++x)
    if (shot.At(x, row) == shot.At(x, row + 1)) {
      if (s.first < 0) s.first = x;
      s.last = x;
    }
  return s;
}

class ScrollBarLook : public MachineRootTest {
 protected:
  TApplicationScope application_;
};

TEST_F(ScrollBarLook, ArrowsShowAndTheThumbRunsTheWholeTrack) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(40, 40, kWidth + 20, kHeight + 20);
  auto* bar = new runtime::HScrollBar(&form);
  bar->SetBounds(10, 10, kWidth, kHeight);
  bar->SetParent(&form);
  form.Show();
  const int firstTrack = kHeight, lastTrack = kWidth - kHeight - 1;  // square arrow buttons
  struct Case {
    int min, max, value;
    int first, last;  // where the thumb is to start or end; -1: anywhere
  };
  const Case cases[] = {
      {0, 15, 0, firstTrack, -1},
      {0, 15, 15, -1, lastTrack},
      {15, 0, 15, firstTrack, -1},  // Min above Max: Min stays at the left
      {15, 0, 0, -1, lastTrack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
    bar->SetRange(c.min, c.max);
    bar->SetValue(c.value);
    PumpMessages();
    const host::Image shot = CaptureClient(bar->Handle());
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_GE(GlyphPixels(shot, 0), 4) << "no arrow on the left button";
    EXPECT_GE(GlyphPixels(shot, kWidth - kHeight), 4) << "no arrow on the right button";
    const Span thumb = Thumb(shot);
    ASSERT_GE(thumb.first, 0) << "no thumb";
    // A square thumb: the dither fills the rest of the track up to both buttons.
    EXPECT_EQ(thumb.last - thumb.first + 1, kHeight);
    if (c.first >= 0) {
      EXPECT_EQ(thumb.first, c.first);
    }
    if (c.last >= 0) {
      EXPECT_EQ(thumb.last, c.last);
    }
  }
  // Half way, the thumb stands in the middle.
  bar->SetRange(0, 16);
  bar->SetValue(8);
  PumpMessages();
  const Span middle = Thumb(CaptureClient(bar->Handle()));
  EXPECT_NEAR((middle.first + middle.last) / 2, kWidth / 2, 2);
}

}  // namespace
