// The composer's graphic button face: a full paint (background, caption with its inset effect,
// bevel, into the image cache) against a repaint of a state already in the cache (one copy).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "components/graphic_button.h"
#include "classlib/forms.h"
#include "classlib/testing/application.h"
#include "win32/testing/machine_root.h"

namespace {

struct TButtonOnForm {
  // The form and its one button are built and shown, and pending messages are run, before any
  // timing starts. STARTLOGO_DISPLAY is set without overwrite, so a value already in the
  // environment stays.
  TButtonOnForm() {
    ::setenv("STARTLOGO_DISPLAY", "headless", 0);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 200, 60);
    button = new ToxButton(&form);
    button->SetBounds(8, 8, 129, 25);
    button->SetCaption("Save logo now");
    button->SetStyle(ToxBtnStyle::bsAmbrel);
    button->SetFont3D(ToxFont3D::fsInset);
    button->SetFocusStyle({fsBoldFont});
    button->SetTextX(0);
    button->SetTextY(0);
    button->Font()->SetName("Arial");
    button->Font()->SetHeight(-11);
    button->Font()->SetColor(clNavy);
    button->SetParent(&form);
    form.Show();
    Application->ProcessMessages();
  }
  // Declared before form, so the machine root and the application exist when the form is built and
  // outlive it, since members are destroyed in reverse order.
  ScopedMachineRoot root;
  TApplicationScope application;
  TForm form{nullptr};
  ToxButton* button = nullptr;
};

void FullPaint(benchmark::State& state) {
  TButtonOnForm setup;
  ToxCustomGraphicButton* face = setup.button->Face();
  for (auto _ : state) {
    // Every slot is marked stale first, so each Update is a full paint and the counter should
    // match the iteration count.
    face->InvalidateImages();
    face->Update();
  }
  state.counters["full_paints"] = face->FullPaints();
}
BENCHMARK(FullPaint)->Name("graphic_button_full_paint/ours")->Unit(benchmark::kMicrosecond);

void CachedRepaint(benchmark::State& state) {
  TButtonOnForm setup;
  ToxCustomGraphicButton* face = setup.button->Face();
  // One full paint before timing fills the cache; before leaves that paint out, so a nonzero
  // counter means the loop's plain Invalidate calls forced full paints.
  face->Repaint();
  const int before = face->FullPaints();
  for (auto _ : state) {
    face->Invalidate();
    face->Update();
  }
  state.counters["full_paints"] = face->FullPaints() - before;
}
BENCHMARK(CachedRepaint)->Name("graphic_button_cached_repaint/ours")->Unit(benchmark::kMicrosecond);

}  // namespace
