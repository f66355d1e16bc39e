// The installer window through the desktop back end under Xvfb, kept as install_window.ppm.
#include <gtest/gtest.h>

#include "host/testing/window_screenshot.h"
#include "installer/install_form.h"
#include "win32/testing/machine_root.h"

namespace {

constexpr const char* kShotFile = "install_window.ppm";
// A row of the gradient's upper bands, above the controls: blue, red and green at most 1.
constexpr int kBandRow = 30;
bool UpperBand(std::uint32_t p) { return (p & 0xFF) > 0xC0 && (p >> 8) <= 0x0101; }

// The progress bar fills its picture box inside the box's 2-pixel sunken edge: the bar's outer
// right arrow button's dark outer edge touches the edge's light inner line.
std::string ProgressBarFillsItsBox(const host::Image& shot, installer::TForm1* form, const RECT& frame) {
  const POINT box = form->Picture1->ClientToScreen({0, 0});
  const int x0 = box.x - frame.left, y0 = box.y - frame.top;
  const int w = form->Picture1->Width(), h = form->Picture1->Height();
  const auto rgb = [](int index) {
    const COLORREF c = GetSysColor(index);
    return static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  };
  const std::uint32_t dark = rgb(COLOR_3DDKSHADOW), light = rgb(COLOR_3DLIGHT);
  const std::uint32_t right = shot.At(x0 + w - 3, y0 + h / 2), bottom = shot.At(x0 + w - h / 2, y0 + h - 3);
  const std::uint32_t edge = shot.At(x0 + w - 2, y0 + h / 2);
  if (right != dark || bottom != dark || edge != light) return "the progress bar does not reach its box's edge";
  return "";
}

std::string ShowAndShoot() {
  ScopedMachineRoot root;
  auto* form = new installer::TForm1(Application);
  form->SetPosition(poDesigned);  // on the small test screen whatever its size
  form->SetLeft(20);
  form->SetTop(20);
  form->ShowForm();
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetTimer(form->Handle(), 1, 30, nullptr);
  // The gradient shows once the window is on the screen.
  const host::Image shot = ShootWhenShown(
      {frame.left, frame.top, width, height}, [] { Application->HandleMessage(); },
      [&](const host::Image& s) { return UpperBand(s.At(width / 2, kBandRow)); }, kShotFile);
  if (shot.width != width) return "the X server gave no picture";
  if (!UpperBand(shot.At(width / 2, kBandRow))) return "no blue band at the top of the window";
  return ProgressBarFillsItsBox(shot, form, frame);
}

TEST(InstallerScreenshot, WindowUnderXvfb) { ExpectShownUnderX(kShotFile, ShowAndShoot); }

}  // namespace
