// The controls that take the class library's own: buttons, frames, labels, check boxes, the
// timer and images; and the picture loader.
#include "runtime/controls.h"
#include "classlib/streams.h"
#include "win32/kernel.h"
#include "win32/scrollbar_draw.h"

namespace runtime {

// An empty text also turns hint display off, so clearing a tip never leaves an empty hint window.
void SetToolTipText(TControl* control, const std::string& text) {
  control->SetHint(text);
  control->SetShowHint(!text.empty());
}

CommandButton::CommandButton(TComponent* owner) : TButton(owner) {}
Frame::Frame(TComponent* owner) : TGroupBox(owner) {}
Label::Label(TComponent* owner) : TLabel(owner) {
  // Auto-size is off so the label keeps the bounds it was placed with instead of fitting its text,
  // and transparency lets the parent's background show through.
  SetAutoSize(false);
  SetTransparent(true);
}

CheckBox::CheckBox(TComponent* owner) : TCheckBox(owner) {}

void CheckBox::SetValue(int value) {
  // Only 0 and 1 are accepted; 2, for example, raises error 380 and leaves the state as it was.
  if (value != 0 && value != 1) Raise(kErrInvalidProperty);
  SetState(value ? cbChecked : cbUnchecked);
}

// The timer starts with an interval of 0 until the program sets one through SetIntervalMs.
Timer::Timer(TComponent* owner) : TTimer(owner) { SetInterval(0); }

void Timer::SetIntervalMs(long value) {
  // The range is 0 to 65535 milliseconds; 70000 raises error 380 and keeps the old interval.
  if (value < 0 || value > 65535) Raise(kErrInvalidProperty);
  SetInterval(static_cast<unsigned>(value));
}

std::shared_ptr<TBitmap> LoadPicture(const std::string& fileName) {
  // An empty name yields no picture rather than an error.
  if (fileName.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  // A folder is treated as a missing file, so both raise 53 before any open is tried.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) Raise(kErrFileNotFound);
  auto picture = std::make_shared<TBitmap>();
  try {
    // Any exception from opening or loading becomes error 481, so a file that exists but cannot be
    // read also reports an invalid picture; the share mode denies no other program access while it
    // is read.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    picture->LoadFromStream(&stream);
  } catch (const Exception&) {
    Raise(kErrInvalidPicture);
  }
  return picture;
}

Image::Image(TComponent* owner) : TImage(owner) {}

void Image::SetPictureFrom(const std::shared_ptr<TBitmap>& picture) { Picture()->SetGraphic(picture.get()); }

// The box accepts child controls and repaints whenever its picture's OnChange fires, so
// SetPictureFrom needs no Invalidate of its own.
PictureBox::PictureBox(TComponent* owner) : TCustomControl(owner), picture_(new TPicture) {
  SetControlStyle(ControlStyle().Include(csAcceptsControls));
  SetColor(clBtnFace);
  picture_->OnChange = [this](TObject*) { Invalidate(); };
}

// picture_ is owned by the box through a raw pointer and freed only here.
PictureBox::~PictureBox() { delete picture_; }

void PictureBox::SetPictureFrom(const std::shared_ptr<TBitmap>& picture) { picture_->SetGraphic(picture.get()); }

void PictureBox::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  // The picture sits 2 pixels in, where the sunken edge drawn last around the client area ends.
  if (picture_->Graphic()) Canvas()->Draw(2, 2, picture_->Graphic());
  RECT edge = r;
  DrawEdge(Canvas()->Handle(), &edge, EDGE_SUNKEN, BF_RECT);
}

Line::Line(TComponent* owner) : TGraphicControl(owner) {}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  // Twips become pixels, and the control shrinks to the box around both points, which are then
  // stored relative to it: (150,300)-(0,0) twips gives pixels (10,20)-(0,0), bounds 0,0 sized 11
  // by 21, x1_ 10, y1_ 20, x2_ 0, y2_ 0. The +1 keeps both end pixels inside.
  const int px1 = Pixels(x1), py1 = Pixels(y1), px2 = Pixels(x2), py2 = Pixels(y2);
  const int left = std::min(px1, px2), top = std::min(py1, py2);
  SetBounds(left, top, std::abs(px2 - px1) + 1, std::abs(py2 - py1) + 1);
  x1_ = px1 - left, y1_ = py1 - top, x2_ = px2 - left, y2_ = py2 - top;
  Invalidate();
}

void Line::SetBorderColor(TColor value) {
  borderColor_ = value;
  Invalidate();
}

void Line::Paint() {
  Canvas()->Pen()->SetColor(borderColor_);
  Canvas()->MoveTo(x1_, y1_);
  Canvas()->LineTo(x2_, y2_);
  Canvas()->SetPixels(x2_, y2_, borderColor_);  // the end point belongs to the line
}

HScrollBar::HScrollBar(TComponent* owner) : TCustomControl(owner) { SetColor(clBtnFace); }

void HScrollBar::SetRange(int min, int max) {
  min_ = min, max_ = max;
  // The current value is clamped into the new range whichever way round it is given, without
  // raising: value 50 with range 10 to 0 becomes 10.
  value_ = std::clamp(value_, std::min(min, max), std::max(min, max));
  Invalidate();
}

void HScrollBar::SetValue(int value) {
  // Valid values lie between Min and Max in either order; anything outside raises 380.
  if (value < std::min(min_, max_) || value > std::max(min_, max_)) Raise(kErrInvalidProperty);
  value_ = value;
  Invalidate();
}

void HScrollBar::Paint() {
  // A Min above Max runs the thumb from the right; the platform bar counts from its left.
  const int low = std::min(min_, max_), high = std::max(min_, max_);
  // Mirroring example: Min 10, Max 0, Value 8 gives low 0, high 10 and pos 2, two steps from the
  // platform bar's left.
  const int pos = min_ <= max_ ? value_ : low + high - value_;
  const scrollbar::Geometry bar{ClientRect(), false, low, high, pos, 0};
  scrollbar::DrawScrollBar(Canvas()->Handle(), bar, scrollbar::kNowhere, Enabled());
}

}  // namespace runtime
