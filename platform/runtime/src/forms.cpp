// Forms: loading before showing, unloading, twips and the drawing a form keeps.
#include "runtime/forms.h"

#include <algorithm>

#include "win32/gdi.h"

namespace runtime {
namespace {

// The count of forms loaded and not yet unloaded; Unload ends the application when it reaches 0.
int gLoadedForms = 0;

}  // namespace

void Place(TControl* control, int left, int top, int width, int height) {
  // Each value is rounded on its own: 100 twips gives (100 + 7) / 15 = 7 pixels.
  control->SetBounds(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

Form::Form(TComponent* owner) : TForm(owner) {
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  SetPosition(poScreenCenter);
  OnResize = [this](TObject*) {
    KeepImageSize();
    Form_Resize();
  };
  // Closing the window unloads the form.
  OnClose = [this](TObject*, TCloseAction& action) {
    // caNone stops the class library from closing the window itself; Unload then hides and
    // releases it, so the close button takes the same path as an Unload statement.
    action = caNone;
    Unload();
  };
}

Form::~Form() {
  // A form freed while still loaded, not through Unload, gives its count back here without ending
  // the program; one that went through Unload was counted down already.
  if (loaded_ && !unloading_) --gLoadedForms;
}

void Form::Load() {
  if (loaded_) return;
  // loaded_ is set before Form_Load runs, so a Load or Show called from inside it does not run it
  // again.
  loaded_ = true;
  ++gLoadedForms;
  Form_Load();
}

void Form::ShowForm() {
  Load();
  // If Form_Load terminated the application, for example by unloading the last form, the window is
  // not shown.
  if (!Application->Terminated()) Show();
}

void Form::Unload() {
  // A second Unload, or one on a form never loaded, does nothing.
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  Hide();
  // The holder is told before Release, so a FormInstance drops its pointer before the form is
  // freed.
  if (OnUnloaded) OnUnloaded();
  Release();
  // The program ends when its last form is gone.
  if (--gLoadedForms == 0) Application->Terminate();
}

void Form::SetClientSizeTwips(int width, int height) {
  SetClientWidth(Pixels(width));
  SetClientHeight(Pixels(height));
}

int Form::HeightTwips() { return Twips(Height()); }
int Form::WidthTwips() { return Twips(Width()); }

void Form::KeepImageSize() {
  // The kept image only grows, and never below 1 by 1 pixels, so drawing beyond a shrunken client
  // area survives the form growing back; new area is filled with the form's colour.
  if (!autoRedraw_) return;
  const int width = std::max(ClientWidth(), 1), height = std::max(ClientHeight(), 1);
  if (image_ && image_->Width() >= width && image_->Height() >= height) return;
  auto grown = std::make_unique<TBitmap>();
  grown->SetPixelFormat(pf24bit);
  grown->SetWidth(std::max(width, image_ ? image_->Width() : 0));
  grown->SetHeight(std::max(height, image_ ? image_->Height() : 0));
  grown->Canvas()->Brush()->SetColor(Color());
  grown->Canvas()->FillRect({0, 0, grown->Width(), grown->Height()});
  if (image_) grown->Canvas()->Draw(0, 0, image_.get());
  image_ = std::move(grown);
}

void Form::LineBoxFilled(int x1, int y1, int x2, int y2, TColor color) {
  // Both corners belong to the box.
  const RECT box{std::min(x1, x2) / kTwipsPerPixel, std::min(y1, y2) / kTwipsPerPixel,
                 std::max(x1, x2) / kTwipsPerPixel + 1, std::max(y1, y2) / kTwipsPerPixel + 1};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  // With AutoRedraw the box goes into the kept image, and the invalidated area is repainted from
  // it by PaintWindow; otherwise it goes straight onto the window and is lost at the next repaint.
  if (autoRedraw_) {
    KeepImageSize();
    FillRect(image_->Canvas()->Handle(), &box, brush);
    InvalidateRect(Handle(), &box, FALSE);
  } else {
    HDC dc = GetDC(Handle());
    FillRect(dc, &box, brush);
    ReleaseDC(Handle(), dc);
  }
  DeleteObject(brush);
}

void Form::PaintWindow(HDC DC) {
  if (autoRedraw_ && image_)
    BitBlt(DC, 0, 0, image_->Width(), image_->Height(), image_->Canvas()->Handle(), 0, 0, SRCCOPY);
  TForm::PaintWindow(DC);
}

}  // namespace runtime
