/*
 * Tests installer::PaintGradient by handing it a Recorder that reports a fixed size in twips and
 * keeps each filled box it is asked to draw. The tests then check the band count, the band edges
 * and the colours, downwards and upwards, as well as components held at 1 and objects both tiny
 * and beyond 16 bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "installer/gradient.h"

namespace {

struct Box {
  int x1, y1, x2, y2;
  TColor color;
};

// An object reached by late binding that records what it is asked to draw.
class Recorder : public runtime::Drawable {
 public:
  Recorder(int height, int width) : height_(height), width_(width) {}
  int HeightTwips() override { return height_; }
  int WidthTwips() override { return width_; }
  void LineBoxFilled(int x1, int y1, int x2, int y2, TColor color) override {
    boxes.push_back({x1, y1, x2, y2, color});
  }
  std::vector<Box> boxes;

 private:
  int height_, width_;
};

TEST(Gradient, SixtyThreeBandsDownwards) {
  Recorder form(6300, 4800);
  installer::PaintGradient(form, 0, 0, 255, 1);
  ASSERT_EQ(form.boxes.size(), 63u);
  for (int k = 1; k <= 63; ++k) {
    const Box& b = form.boxes[static_cast<size_t>(k - 1)];
    // A height of 6300 twips split into 63 bands gives 100 twips per band.
    EXPECT_EQ(b.y1, (k - 1) * 100);
    EXPECT_EQ(b.y2, k * 100);
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.x2, 4800);
    // Band 2 expects 1 + 256 + 65536 * 251. Each later band drops that component by 4, down to 7
    // at band 63.
    const TColor expected = k == 1 ? 0xFF0000 : static_cast<TColor>(1 + 256 * 1 + 65536 * (259 - 4 * k));
    EXPECT_EQ(b.color, expected) << "band " << k;
  }
  EXPECT_EQ(form.boxes.back().color, static_cast<TColor>(1 + 256 + 65536 * 7));
}

TEST(Gradient, UpwardsTheBrightestBandIsAtTheBottom) {
  Recorder form(6300, 100);
  installer::PaintGradient(form, 0, 0, 255, 0);
  ASSERT_EQ(form.boxes.size(), 63u);
  // With direction 0 the first box drawn is the bottom band, at 6300 - 100.
  EXPECT_EQ(form.boxes.front().y1, 6200);
  EXPECT_EQ(form.boxes.front().color, static_cast<TColor>(0xFF0000));
  EXPECT_EQ(form.boxes.back().y1, 0);
}

TEST(Gradient, ComponentsStopAtOneAndSmallOrHugeObjectsPaint) {
  Recorder form(126, 10);
  installer::PaintGradient(form, 2, 200, 3, 1);
  // In band 2 the 200 component falls by 4 to 196, while the 3 component is held at 1.
  EXPECT_EQ(form.boxes[1].color, static_cast<TColor>(1 + 256 * 196 + 65536 * 1));
  EXPECT_EQ(form.boxes[62].color & 0xFF, 1);
  Recorder tiny(63, 10);
  installer::PaintGradient(tiny, 0, 0, 255, 1);
  EXPECT_EQ(tiny.boxes.size(), 63u);
  EXPECT_EQ(tiny.boxes.back().y2, 63);  // bands of 1
  // Over 32767 twips: no 16-bit overflow.
  Recorder tall(63000, 40000);
  installer::PaintGradient(tall, 0, 0, 255, 1);
  EXPECT_EQ(tall.boxes.back().y1, 62000);
  EXPECT_EQ(tall.boxes.back().x2, 40000);
}

}  // namespace
