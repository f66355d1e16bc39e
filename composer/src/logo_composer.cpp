/*
 * Composes the 640 x 400 startup logo from TLogoState: a background of one colour, a vertical
 * gradient or a picture goes into background_, which covers only the 380 rows above the bar.
 * ComposeLogo copies that into composite_, fits and draws the question and answer that
 * RefreshTexts chose, and DrawAnimationBar paints the bar rows from shown_. BuildAnimationPalette
 * must run before the bar is drawn, and TimerTimer rotates shown_ to animate it. btLogoClick
 * halves the width, reserves the last palette entries for the bar colours and saves through a
 * draft file. While Building is set, the building steps do nothing.
 */
#include "composer/logo_composer.h"

#include <algorithm>

#include "bar_sections.h"
#include "composer/joke_file.h"
#include "composer/startup_logo.h"
#include "graphics/median_cut.h"
#include "graphics/pg_canvas.h"
#include "classlib/system.h"
#include "classlib/sysutils.h"
#include "win32/kernel.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kBarTop = 380;
constexpr int kTextHeightLimit = 330;
constexpr int kTextGap = 10;
// Only rows 0 to 379 are filled, so the gradient stops short of To: with red going from 0 to 255,
// row 379 gets 379 x 255 / 400 = 241.
constexpr int kGradientDivisor = 400;
constexpr int kLogoWidth = 320;

TColor Channels(int r, int g, int b) { return static_cast<TColor>(RGB(BYTE(r), BYTE(g), BYTE(b))); }

// From + Step x (To - From) / Steps per channel, truncated towards zero.
TColor Between(COLORREF From, COLORREF To, int Step, int Steps) {
  // For example, from 255 to 0 at step 1 of 4 gives 255 + (-255) / 4 = 255 - 63 = 192.
  auto channel = [&](BYTE f, BYTE t) { return f + Step * (t - f) / Steps; };
  return Channels(channel(GetRValue(From), GetRValue(To)), channel(GetGValue(From), GetGValue(To)),
                  channel(GetBValue(From), GetBValue(To)));
}

}  // namespace

// Out-of-range values are pulled in, e.g. seSections 100 gives 64 sections and seAnimation 2 gives
// 4 colours.
int AnimationColorCount(const TLogoState& State) { return std::clamp(State.seAnimation, 4, kMaxAnimationColors); }
int AnimationSectionCount(const TLogoState& State) { return std::clamp(State.seSections, 4, 64); }
int TextSize(const TTextStyle& Style) { return std::clamp(Style.Size, kMinTextSize, kMaxTextSize); }

TLogoComposer::TLogoComposer() : composite_(new TPixelGraphic), background_(new TPixelGraphic) {
  composite_->SetSize(kWidth, kHeight, pgbc24);
  background_->SetSize(kWidth, kBarTop, pgbc24);
}

TLogoComposer::~TLogoComposer() = default;

void TLogoComposer::RefreshTexts() {
  // The generator is seeded before PickJoke draws a joke.
  Randomize();
  question_ = State.edFirst;
  answer_ = State.edLast;
  // Without the file, the two edited texts stand; description_ keeps its last value.
  if (!FileExists(State.laJokeFile)) return;
  description_ = ReadJokeDescription(State.laJokeFile);
  TStringList lines;
  PickJoke(State.laJokeFile, &lines, true, description_);
  // A single line becomes the answer under the description; more lines put the first above and
  // join the rest with CR LF.
  if (lines.Count() == 1) {
    if (!description_.empty()) question_ = description_;
    answer_ = lines.Get(0);
  } else if (lines.Count() >= 2) {
    question_ = lines.Get(0);
    answer_ = lines.Get(1);
    for (int i = 2; i < lines.Count(); ++i) answer_ += "\r\n" + lines.Get(i);
  }
}

void TLogoComposer::FillBackgroundRows(const std::function<TColor(int Row)>& ColorOfRow) {
  for (int y = 0; y < kBarTop; ++y) {
    const COLORREF c = ColorOfRow(y);
    std::uint8_t* p = background_->ScanLine(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      // The 24-bit scan line holds each pixel as blue, green, red.
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
}

void TLogoComposer::LoadPictureBackground() {
  if (!FileExists(State.btBitmap)) return;
  TPixelGraphic picture;
  picture.SetReadWarningAction(pgwaIgnore);
  picture.LoadFromFile(State.btBitmap);
  const int w = picture.GetWidth(), h = picture.GetHeight();
  // An empty picture cannot be tiled or stretched: it counts as none.
  if (w <= 0 || h <= 0) return;
  if (State.cbTiled) {
    // The <= lets a partial last tile run past the edge, e.g. w = 300 puts tiles at 0, 300 and
    // 600.
    for (int c = 0; c <= kWidth / w; ++c)
      for (int r = 0; r <= kBarTop / h; ++r) background_->CopyRect(c * w, r * h, &picture, 0, 0, w, h);
  } else {
    background_->StretchCopy(&picture);
  }
}

void TLogoComposer::BuildBackground() {
  if (Building) return;
  // Clearing to black first leaves black when there is no picture file.
  background_->SetBackGroundColor(clBlack);
  background_->Clear();
  switch (State.rgBackground) {
    case bkSingle: {
      const TColor color = static_cast<TColor>(ColorToRGB(State.cbSingleColor));
      FillBackgroundRows([&](int) { return color; });
      break;
    }
    case bkDegraded: {
      const COLORREF from = ColorToRGB(State.cbFromColor), to = ColorToRGB(State.cbToColor);
      FillBackgroundRows([&](int y) { return Between(from, to, y, kGradientDivisor); });
      break;
    }
    case bkBitmap:
      // A missing or unreadable picture still gets its texts and bar on black.
      try {
        LoadPictureBackground();
      } catch (...) {
        // On failure the texts and bar are still composed on black before the error goes on to the
        // caller.
        background_->Clear();
        ComposeLogo();
        throw;
      }
      break;
    default: break;
  }
  ComposeLogo();
}

void TLogoComposer::ComposeLogo() {
  if (Building) return;
  composite_->CopyRect(0, 0, background_.get(), 0, 0, kWidth, kBarTop);
  TTextStyle first = State.First, last = State.Last;
  first.Size = TextSize(first);
  last.Size = TextSize(last);
  int h1 = MeasureText(composite_.get(), first, question_);
  int h2 = MeasureText(composite_.get(), last, answer_);
  // Shrinking stops at 1 point; clipping at row 380 takes care of what still does not fit.
  while (h1 + h2 > kTextHeightLimit && (first.Size > 1 || last.Size > 1)) {
    first.Size = std::max(1, first.Size - 1);
    last.Size = std::max(1, last.Size - 1);
    h1 = MeasureText(composite_.get(), first, question_);
    h2 = MeasureText(composite_.get(), last, answer_);
  }
  // Centres the pair above the bar, e.g. h1 = 100, h2 = 60 gives top = (380 - 170) / 2 = 105.
  const int top = (kBarTop - h1 - kTextGap - h2) / 2;
  DrawTextWithEffect(composite_.get(), first, top, question_);
  DrawTextWithEffect(composite_.get(), last, top + h1 + kTextGap, answer_);
  DrawAnimationBar();
}

void TLogoComposer::BuildAnimationPalette() {
  if (Building) return;
  const COLORREF start = ColorToRGB(State.StartColor), end = ColorToRGB(State.EndColor);
  const int n = AnimationColorCount(State);
  // Colour c lies c/n of the way from start to end, so with n = 4 the end colour itself never
  // appears; shown_ restarts unrotated.
  for (int c = 0; c < n; ++c) animation_[static_cast<size_t>(c)] = Between(start, end, c, n);
  shown_ = animation_;
}

void TLogoComposer::DrawAnimationBar() {
  TCanvas* canvas = composite_->GetCanvas();
  canvas->Brush()->SetStyle(bsSolid);
  ForEachBarSection(kWidth, AnimationSectionCount(State), AnimationColorCount(State), [&](int x0, int x1, int k) {
    // Sections number their colour from 1, so k - 1 indexes shown_.
    canvas->Brush()->SetColor(shown_[static_cast<size_t>(k - 1)]);
    canvas->FillRect(TRect{x0, kBarTop, x1, kHeight});
  });
  if (OnShowComposite) OnShowComposite(composite_.get());
}

void TLogoComposer::TimerTimer() {
  const int n = AnimationColorCount(State);
  // Only the first n entries turn, each section taking its neighbour's colour on every tick.
  std::rotate(shown_.begin(), shown_.begin() + 1, shown_.begin() + n);
  DrawAnimationBar();
}

void TLogoComposer::btLogoClick() {
  const int n = AnimationColorCount(State);
  TPixelGraphic halved, logo;
  halved.SetSize(kLogoWidth, kHeight, pgbc24);
  halved.SetStretchMode(smPrecise);
  halved.StretchCopy(composite_.get());
  logo.SetSize(kLogoWidth, kHeight, pgbc8);
  logo.SetDither(true);
  // Quantizing to 256 - n colours leaves the top n palette entries free for the bar, e.g. entries
  // 252 to 255 for n = 4.
  MedianCutQuantize(&logo, &halved, 256 - n, true);
  logo.SetPaletteCount(256);
  logo.CopyRect(0, 0, &halved, 0, 0, kLogoWidth, kBarTop);
  BuildAnimationPalette();
  for (int c = 0; c < n; ++c) logo.SetPaletteEntry(256 - n + c, animation_[static_cast<size_t>(c)]);
  DrawLogoAnimationBar(&logo, n, AnimationSectionCount(State));
  const std::string draft = CreateDraft();
  try {
    logo.SaveToFile(draft);
    // The file records 256 - n as its important colours, the ones the picture uses.
    PatchImportantColors(draft.c_str(), static_cast<DWORD>(256 - n));
  } catch (...) {
    DeleteFileA(draft.c_str());  // ours, and of no use to the next save
    throw;
  }
  // The existing logo is replaced only after the draft was written completely.
  ReplaceKeepingAttributes(draft.c_str(), kStartupLogo);
}
