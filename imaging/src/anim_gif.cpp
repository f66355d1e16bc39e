/*
 * Loads a GIF file into frames of palette indexes, composes them one at a time into a 24-bit
 * picture with an optional 1-bit transparency mask, and shows the result as a graphic control
 * whose TTimerEx steps through the frames. LoadFromStream copies the file into work_, and
 * ParseData walks its blocks: extensions set the comment, graphic control and loop count that the
 * next image descriptor takes, and images become TAnimGIFFrame objects decoded through
 * GifLzwDecodeRows. The raw file stays in file_, so form streaming can write it back and Loaded
 * can parse it again. Each timer tick undoes the previous frame by its disposal method, draws the
 * next into composed_ and repaints through the parent.
 */
#include "imaging/anim_gif.h"

#include <algorithm>
#include <cstring>

#include "imaging/bitmap_rows.h"
#include "imaging/gif_lzw.h"
#include "win32/dib_limits.h"
#include "win32/little_endian.h"
#include "classlib/filer.h"
#include "classlib/forms.h"
#include "classlib/scope_exit.h"
#include "classlib/system.h"

namespace {

// The frames of one file may hold no more pixels in all than the largest 8-bit picture.
constexpr std::int64_t kFramePixelBudget = kMaxDibBytes;

// ParseBlocks stops taking images once this many frames are held; blocks after that are not read.
constexpr int kMaxFrames = 256;
constexpr int kShortestDelay = 50;  // ms; what browsers of the time waited at least
constexpr int kInitialSize = 105;
constexpr int kMaxCodeSize = 11;  // what the LZW core decodes; larger sizes give no pixels
// A code of at least 2 bits yields at most 4096 pixels: what a byte of data can make at most.
constexpr std::int64_t kMaxPixelsPerDataByte = 8 / 2 * 4096;
constexpr std::int64_t kProgressPixels = 100000;
constexpr std::int64_t kFreeComposedPixels = std::int64_t{1} << 22;  // 12 MiB composed, made in a few ms
constexpr int kNarrowFrame = 321;
constexpr std::uint8_t kExtension = '!', kImage = ',', kTrailer = ';';
constexpr std::uint8_t kPlainText = 0x01, kGraphicControl = 0xF9, kComment = 0xFE, kApplication = 0xFF;

// A short read, at the stream's end or in damaged data, gives false; every block parser turns that
// into an end of the scan.
bool ReadExact(TStream* s, void* buffer, std::int64_t count) { return s->Read(buffer, count) == count; }

// Bits run most significant first: x = 10 is byte 1, bit 0x80 >> 2 = 0x20. A set bit marks a pixel
// where the background shows through.
bool MaskBit(TBitmap& mask, int x, int y) { return (RowOf(mask, y)[x >> 3] & (0x80 >> (x & 7))) != 0; }

// Sets or clears one mask bit, leaving the other seven pixels of the byte as they were.
void SetMaskBit(TBitmap& mask, int x, int y, bool white) {
  std::uint8_t& byte = RowOf(mask, y)[x >> 3];
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  byte = white ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// A plain text extension's header and text, skipped: nothing of it is shown.
bool SkipPlainText(TStream* s) {
  // The header's length byte, then a seek past the header; the seek's result must not pass the
  // stream's size before the text sub-blocks are skipped.
  std::uint8_t count = 0;
  return ReadExact(s, &count, 1) && s->Seek(count, soFromCurrent) <= s->Size() && GifSkipSubBlocks(s);
}

// The comment's sub-blocks, appended to `comment`.
bool ReadComment(TStream* s, std::string& comment) {
  std::uint8_t count = 0;
  char text[255];
  // Each sub-block is a length byte and that many bytes, up to a zero length. Comments met before
  // an image are appended together, because State.Comment is cleared only after an image is kept.
  for (;;) {
    if (!ReadExact(s, &count, 1)) return false;
    if (count == 0) return true;
    if (!ReadExact(s, text, count)) return false;
    comment.append(text, count);
  }
}

// An application extension: the looping one's count, when it has one, into `loopCount`; any
// other's data is skipped.
bool ReadApplication(TStream* s, int& loopCount) {
  std::uint8_t count = 0, block[255];
  // The first sub-block holds the application's identifier; only one of at least 11 bytes naming
  // the looping extension is examined further.
  if (!ReadExact(s, &count, 1) || !ReadExact(s, block, count)) return false;
  if (count >= 11 && std::memcmp(block, "NETSCAPE", 8) == 0 && std::memcmp(block + 8, "2.0", 3) == 0) {
    std::uint8_t sub = 0, data[255];
    if (!ReadExact(s, &sub, 1)) return false;
    // The looping extension with no data sub-block leaves loopCount unchanged.
    if (sub == 0) return true;  // no sub-block: the extension ends here
    if (!ReadExact(s, data, sub)) return false;
    // The sub-block's first byte is its id; the little-endian count follows. A count of 0 makes
    // LoopLimitReached never true, so the animation repeats for good.
    if (sub >= 3) loopCount = ReadLE16(data + 1);
  }
  // Skips the remaining sub-blocks up to the terminator; for the looping extension this is
  // whatever follows the first data sub-block.
  return GifSkipSubBlocks(s);
}

}  // namespace

const TTypeInfo TypeInfo_TGIFVersion{"TGIFVersion", tkEnumeration, {"gvGIF87a", "gvGIF89a"}};
const TTypeInfo TypeInfo_TAnimGIFProgressEvent{"TAnimGIFProgressEvent", tkMethod};

// ---- Frame -----------------------------------------------------------------------------------

// Through a bitmap file in memory, the way the class library loads any 8-bit picture.
void TAnimGIFFrame::MakePicture(TBitmap& Dest) const {
  // Builds a bottom-up 8-bit BMP: a 14-byte file header, a 40-byte info header, 256 four-byte
  // palette entries, then the rows. For Width 5 and Height 2 the stride is (5 + 3) & ~3 = 8,
  // pixelBytes 16, offset 14 + 40 + 1024 = 1078 and the file size 1094.
  constexpr int kColors = 256;
  const int stride = (Width + 3) & ~3;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(Height);
  const std::uint32_t offset = 14 + 40 + 4 * kColors;
  // The zeros left in the headers stand for no compression and no resolution.
  std::vector<std::uint8_t> file(14 + 40, 0);  // the file header and the info header
  file.reserve(offset + pixelBytes);
  file[0] = 'B';
  file[1] = 'M';
  WriteLE32(&file[2], offset + pixelBytes);
  WriteLE32(&file[10], offset);
  WriteLE32(&file[14], 40);
  WriteLE32(&file[18], static_cast<std::uint32_t>(Width));
  WriteLE32(&file[22], static_cast<std::uint32_t>(Height));
  WriteLE16(&file[26], 1);
  WriteLE16(&file[28], 8);
  WriteLE32(&file[34], pixelBytes);
  WriteLE32(&file[46], kColors);
  for (int i = 0; i < kColors; ++i) {
    const std::uint8_t* rgb = Table->data() + 3 * i;
    // GIF tables hold red, green, blue; BMP palette entries are blue, green, red and a zero byte.
    file.insert(file.end(), {rgb[2], rgb[1], rgb[0], 0});
  }
  // Rows are written last to first because a positive height in the info header means the file's
  // first row is the picture's bottom row.
  for (int y = Height - 1; y >= 0; --y) {
    const std::uint8_t* row = Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width);
    file.insert(file.end(), row, row + Width);
    // Pads each row to the four-byte stride.
    file.insert(file.end(), static_cast<std::size_t>(stride - Width), 0);
  }
  TMemoryStream stream;
  stream.Write(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(0);
  Dest.LoadFromStream(&stream);
}

// ---- Control ---------------------------------------------------------------------------------

struct TAnimGIF::TReadState {
  TStream* Source = nullptr;
  // The six bytes of the last graphic control extension: flags at 1, delay at 2..3, transparent
  // index at 4. ParseImage zeroes them after each kept image, so an image without its own
  // extension gets disposal 0, no delay and no transparency.
  std::uint8_t Control[6] = {};  // the graphic control extension for the next image
  std::string Comment;
  // Decremented by each frame's pixel count in ReadFrame; a frame larger than what remains is
  // refused.
  std::int64_t PixelsLeft = kFramePixelBudget;  // over all frames
  bool Ended = false;  // a short read: the scan stops
};

// The timer has no owner and is freed by the destructor; it starts disabled, and
// UpdateTimerEnabled switches it on from the first paint when there is more than one frame.
TAnimGIF::TAnimGIF(TComponent* AOwner) : TGraphicControl(AOwner), timer_(new TTimerEx(nullptr)) {
  SetBounds(Left(), Top(), kInitialSize, kInitialSize);
  timer_->SetEnabled(false);
  timer_->SetOnTimer([this](TObject* Sender) { NextFrame(Sender); });
}

// The timer goes first: no tick may reach a control on its way out.
TAnimGIF::~TAnimGIF() {
  delete timer_;
  timer_ = nullptr;
  // The palette handle is a GDI object and is deleted here, not by the class library.
  FreePalette();
}

// Any exception from loading or parsing makes the result false. work_ is always emptied
// afterwards, because ParseData has by then copied the file into file_ and the frames hold their
// own pixels.
bool TAnimGIF::LoadFromStream(TStream* Stream) {
  bool ok = false;
  try {
    work_.LoadFromStream(Stream);
    ok = ParseData();
  } catch (...) {
    ok = false;
  }
  work_.Clear();
  if (!ok) Clear();
  return ok;
}

// Resets everything tied to one file but keeps composed_ and the size, which Clear and ParseData
// drop separately. loopCount_ 1 means a single play unless a looping extension says otherwise.
void TAnimGIF::ClearFrames() {
  timer_->SetEnabled(false);
  empty_ = true;
  frames_.clear();
  file_.Clear();
  current_ = 1;
  loopCount_ = 1;
  iteration_ = 1;
  firstTick_ = true;
  keepOn_ = true;
  colorBits_ = 0;
  anyTransparent_ = false;
  firstFrame_.reset();
  FreePalette();
}

void TAnimGIF::Clear() {
  ClearFrames();
  composed_.reset();
  composedMask_.reset();
  width_ = height_ = 0;
  UpdateOpacity();
  Invalidate();
}

void TAnimGIF::Assign(TPersistent* Source) {
  // A null source empties the control.
  if (!Source) return Clear();
  if (auto* other = dynamic_cast<TAnimGIF*>(Source)) {
    if (other == this) return;
    // Re-parses the other control's stored file, so both end up with their own frames and composed
    // picture.
    if (other->file_.Size() > 0) LoadFromStream(&other->file_);
    else
      Clear();
    return;
  }
  TGraphicControl::Assign(Source);
}

// Assigning to a bitmap gives the first frame only; an empty control leaves the bitmap unchanged.
void TAnimGIF::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    if (empty_ || frames_.empty()) return;
    // The first frame's bitmap is built once through MakePicture and cached until the next
    // ClearFrames.
    if (!firstFrame_) {
      firstFrame_ = std::make_unique<TBitmap>();
      frames_.front()->MakePicture(*firstFrame_);
    }
    bitmap->Assign(firstFrame_.get());
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

void TAnimGIF::DefineProperties(TFiler* Filer) {
  TGraphicControl::DefineProperties(Filer);
  // The "Data" binary property is written only when file_ holds bytes.
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, file_.Size() > 0);
}

void TAnimGIF::ReadData(TStream* Stream) {
  std::uint8_t count[4];
  // Stored data is a 4-byte little-endian length followed by the file; the copy is limited to what
  // the stream still holds, so a cut-short property loads what there is.
  if (!ReadExact(Stream, count, 4)) return;
  const std::int64_t size = ReadLE32(count);
  file_.Clear();
  if (size > 0) file_.CopyFrom(Stream, std::min(size, Stream->Size() - Stream->Position()));
}

void TAnimGIF::WriteData(TStream* Stream) {
  std::uint8_t count[4];
  // Writes the layout ReadData expects: the length, then the whole of file_ from its start.
  WriteLE32(count, static_cast<std::uint32_t>(file_.Size()));
  Stream->Write(count, 4);
  file_.SetPosition(0);
  Stream->CopyFrom(&file_, file_.Size());
}

void TAnimGIF::Loaded() {
  TGraphicControl::Loaded();
  if (file_.Size() == 0) return;
  // Parsing works on a copy because ParseData clears file_ and fills it again from work_.
  TMemoryStream copy;
  copy.LoadFromStream(&file_);
  LoadFromStream(&copy);
}

void TAnimGIF::Changing() {
  if (OnChanging) OnChanging(this);
}

void TAnimGIF::Change() {
  if (OnChange) OnChange(this);
}

bool TAnimGIF::Progress() {
  if (OnProgress) {
    const std::int64_t size = work_.Size(), pos = work_.Position();
    // Positions and sizes are clipped to the int range for the event; the percentage uses the
    // 64-bit values, so 50 000 of 200 000 bytes gives 25.
    const int per = size > 0 ? static_cast<int>(100 * pos / size) : 0;
    OnProgress(this, static_cast<int>(std::min<std::int64_t>(pos, 0x7FFFFFFF)),
               static_cast<int>(std::min<std::int64_t>(size, 0x7FFFFFFF)), per, keepOn_);
  }
  // keepOn_ is handed to the handler and returned; ParseBlocks and the row callback in
  // DecodeFrameData stop the load when it is false.
  return keepOn_;
}

// ---- Parsing ---------------------------------------------------------------------------------

bool TAnimGIF::ParseData() {
  // Frames, palette and composed pictures of a previous file are dropped before anything is read,
  // so a failure leaves nothing half-built.
  ClearFrames();
  composed_.reset();
  composedMask_.reset();
  work_.SetPosition(0);
  // Keeps the whole file for DefineProperties, Assign and Loaded.
  file_.LoadFromStream(&work_);
  work_.SetPosition(0);
  TReadState state;
  state.Source = &work_;
  std::uint8_t header[6];
  // Only the "GIF" signature is checked; the version byte decides between the two versions, so any
  // text other than '9' at byte 4 counts as GIF87a.
  if (!ReadExact(&work_, header, 6) || std::memcmp(header, "GIF", 3) != 0) return false;
  version_ = header[4] == '9' ? gvGIF89a : gvGIF87a;
  std::uint8_t screen[7];
  if (!ReadExact(&work_, screen, 7)) return false;
  // A file without a global table, or one shorter than 256 entries, leaves the rest of the table
  // zero, so indexes that no table covers draw black.
  globalTable_.fill(0);
  if (screen[4] & 0x80) {
    colorBits_ = (screen[4] & 7) + 1;
    // The table has 2 to the power of colorBits_ entries of three bytes: 3 << 8 = 768 bytes for 8
    // bits.
    if (!ReadExact(&work_, globalTable_.data(), 3 << colorBits_)) return false;
  }
  if (!ParseBlocks(state)) return false;
  Progress();
  if (frames_.empty()) return false;  // nothing to show
  // The composed picture covers the logical screen and every frame's extent, so DrawFrame and
  // DisposeFrame always stay within it.
  std::int64_t width = ReadLE16(screen), height = ReadLE16(screen + 2);
  for (const auto& f : frames_) {
    width = std::max<std::int64_t>(width, f->Left + f->Width);
    height = std::max<std::int64_t>(height, f->Top + f->Height);
  }
  // The screen past the frames is background, which no data describes: beyond a few million
  // pixels the file must be long enough to stand for the whole picture.
  if (!FitsBitmap(width, height, 24) ||
      (width * height > kFreeComposedPixels && width * height / kMaxPixelsPerDataByte > work_.Size()))
    return false;
  // With 3000 x 3000 = 9 000 000 pixels, above the free 4 194 304, the file must be at least 9 000
  // 000 / 16 384 = 549 bytes long.
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  composed_ = std::make_unique<TBitmap>();
  Reshape(*composed_, pf24bit, width_, height_);  // black
  // The mask starts all set, so everything is background until a frame writes a pixel.
  if (anyTransparent_) {
    composedMask_ = std::make_unique<TBitmap>();
    Reshape(*composedMask_, pf1bit, width_, height_);
    for (int y = 0; y < height_; ++y)
      std::memset(RowOf(*composedMask_, y), 0xFF, static_cast<std::size_t>((width_ + 7) / 8));
  }
  if (autoSize_) SetBounds(Left(), Top(), width_, height_);
  empty_ = false;
  UpdateOpacity();
  // The first tick comes after 1 ms; that tick only sets the first frame's delay, since frame 1 is
  // drawn here.
  timer_->SetInterval(1);
  Changing();
  DrawFrame(1);
  Change();
  Invalidate();
  // Lets the parent realize this control's palette when it already has a window.
  if (Parent() && Parent()->HandleAllocated()) AskParentForPalette();
  return true;
}

// The blocks after the screen descriptor; false when the file cannot be shown.
bool TAnimGIF::ParseBlocks(TReadState& State) {
  TStream* s = State.Source;
  const std::int64_t size = s->Size();
  // Reads until the trailer, the stream's end, a short read or a refusal from the progress
  // handler.
  while (!State.Ended && s->Position() < size) {
    if (!keepOn_ || !Progress()) return false;
    std::uint8_t intro[2];
    // A single stray byte at the end gives a short read here and ends the scan with the frames
    // read so far.
    if (!ReadExact(s, intro, 2)) break;
    if (intro[0] == kTrailer) break;
    if (intro[0] == kExtension) {
      // A short read ends the scan with the frames read so far.
      if (!ParseExtension(State, intro[1])) State.Ended = true;
      continue;
    }
    // A byte that starts neither a block nor an extension is stepped over together with the byte
    // after it.
    if (intro[0] != kImage) continue;
    // ReadFrame reads the whole 10-byte image descriptor, separator included, so the two bytes
    // read ahead go back.
    s->Seek(-2, soFromCurrent);
    if (FrameCount() >= kMaxFrames) break;
    switch (ParseImage(State)) {
      case TImageOutcome::Unreadable: return false;
      case TImageOutcome::Last: return true;
      case TImageOutcome::Kept: break;
    }
  }
  return true;
}

bool TAnimGIF::ParseExtension(TReadState& State, std::uint8_t Label) {
  TStream* s = State.Source;
  switch (Label) {
    case kPlainText: return SkipPlainText(s);
    case kGraphicControl: return ReadExact(s, State.Control, 6);
    case kComment: return ReadComment(s, State.Comment);
    case kApplication: return ReadApplication(s, loopCount_);
    default: return GifSkipSubBlocks(s);  // extensions of other kinds are skipped whole
  }
}

// The image at the stream's position, as a new frame with the comment and control read before it.
TAnimGIF::TImageOutcome TAnimGIF::ParseImage(TReadState& State) {
  auto frame = std::make_unique<TAnimGIFFrame>();
  if (!ReadFrame(State, *frame)) {
    // An unreadable image fails the whole file; the stream is moved to its end so that the
    // progress report reads 100 percent.
    State.Source->Seek(0, soFromEnd);
    Progress();
    return TImageOutcome::Unreadable;
  }
  // A frame whose descriptor or local table was cut short comes back 0 wide and is dropped.
  if (frame->Width == 0) return TImageOutcome::Last;  // cut short before its pixels: the scan ends without it
  colorBits_ = std::max(colorBits_, frame->ColorBits);
  anyTransparent_ = anyTransparent_ || frame->Transparent;
  frame->Comment = State.Comment;
  frames_.push_back(std::move(frame));
  if (firstImageOnly_) return TImageOutcome::Last;
  // Comment and control belong to one image only; the next image starts with neither.
  State.Comment.clear();
  std::memset(State.Control, 0, sizeof State.Control);
  return TImageOutcome::Kept;
}

// False when the frame cannot be read; a frame cut short before its pixels comes back 0 wide.
bool TAnimGIF::ReadFrame(TReadState& State, TAnimGIFFrame& Frame) {
  TStream* s = State.Source;
  std::uint8_t d[10];
  // A file ending inside the descriptor ends the scan without an error; Width stays 0 so
  // ParseImage drops the frame.
  if (!ReadExact(s, d, 10)) {
    State.Ended = true;
    return true;
  }
  if (d[0] != kImage) return false;
  const int width = ReadLE16(d + 5), height = ReadLE16(d + 7);
  // An image of no pixels fails the whole file.
  if (width == 0 || height == 0) return false;
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  const std::int64_t dataLeft = s->Size() - s->Position();
  // Refuses a frame beyond the file's pixel budget or beyond what the data left could hold at 16
  // 384 pixels per byte: with 1000 bytes left, at most 16 384 000 pixels.
  if (pixels > State.PixelsLeft || pixels > dataLeft * kMaxPixelsPerDataByte) return false;
  Frame.Left = ReadLE16(d + 1);
  Frame.Top = ReadLE16(d + 3);
  Frame.Interlaced = (d[9] & 0x40) != 0;
  Frame.Table = &globalTable_;
  if (d[9] & 0x80) {
    Frame.HasLocalTable = true;
    Frame.ColorBits = (d[9] & 7) + 1;
    if (!ReadExact(s, Frame.LocalTable.data(), 3 << Frame.ColorBits)) {
      State.Ended = true;
      return true;
    }
    Frame.Table = &Frame.LocalTable;
  }
  const std::uint8_t flags = State.Control[1];
  const int disposal = (flags >> 2) & 7;
  // Disposal values 0, 1 and 3 stand as they are; 2 and every other value from 4 to 7 restore the
  // background.
  Frame.Disposal = disposal == 0 || disposal == 1 || disposal == 3 ? disposal : 2;
  // The delay is in hundredths of a second: 25 becomes 250 ms.
  Frame.Delay = ReadLE16(State.Control + 2) * 10;
  // Transparency counts only in GIF89a files.
  Frame.Transparent = (flags & 1) != 0 && version_ == gvGIF89a;
  Frame.TransparentIndex = State.Control[4];
  if (Frame.Transparent) {
    // The transparent colour is taken from the frame's own table, local or global, and stored in
    // reverse byte order.
    const std::uint8_t* rgb = Frame.Table->data() + 3 * Frame.TransparentIndex;
    Frame.TransparentColor = {rgb[2], rgb[1], rgb[0]};
  }
  State.PixelsLeft -= pixels;
  Frame.Width = width;
  Frame.Height = height;
  // Pixels start at index 0, so rows that damaged or short data never reaches show the table's
  // first colour.
  Frame.Pixels.assign(static_cast<std::size_t>(pixels), 0);
  DecodeFrameData(State, Frame);
  return true;
}

void TAnimGIF::DecodeFrameData(TReadState& State, TAnimGIFFrame& Frame) {
  TStream* s = State.Source;
  std::uint8_t codeSize = 0;
  // The code-size byte is read only to check it; the decoder starts at that byte again, hence the
  // step back after the check.
  if (!ReadExact(s, &codeSize, 1)) {
    State.Ended = true;
    return;
  }
  // An out-of-range code size leaves the frame at index 0 and skips its data so that later blocks
  // can still be read.
  if (codeSize < 1 || codeSize > kMaxCodeSize) {
    if (!GifSkipSubBlocks(s)) State.Ended = true;
    return;
  }
  s->Seek(-1, soFromCurrent);
  TGifRowCallback onRow;
  // Only frames above 100 000 pixels report progress while decoding: every 64th row for frames
  // narrower than 321 pixels, else every 32nd. A false from Progress stops the decoder.
  if (OnProgress && static_cast<std::int64_t>(Frame.Width) * Frame.Height > kProgressPixels) {
    const int every = Frame.Width < kNarrowFrame ? 64 : 32;
    onRow = [this, every](int rows) { return rows % every != 0 || Progress(); };
  }
  try {
    GifLzwDecodeRows(s, Frame.Height, Frame.Width, Frame.Interlaced, Frame.Pixels.data(), onRow);
  } catch (const EInvalidGraphic&) {
    // The decoder's exception for a cut-short sub-block is swallowed; the frame keeps the rows
    // decoded so far and the scan ends.
    State.Ended = true;  // a sub-block cut short: the rows decoded stay
  }
  // Data that runs to the stream's end ends the scan, so ParseBlocks reads nothing past it.
  if (s->Position() >= s->Size()) State.Ended = true;
}

// ---- Composition -----------------------------------------------------------------------------

void TAnimGIF::DrawFrame(int Index) {
  if (!composed_ || Index < 1 || Index > FrameCount()) return;
  TAnimGIFFrame& f = *frames_[static_cast<std::size_t>(Index - 1)];
  const int x0 = f.Left, y0 = f.Top, w = f.Width, h = f.Height;
  // Disposal 3 keeps the area under the frame, with its mask bits, before drawing, so DisposeFrame
  // can put it back; with no mask every saved bit is 1.
  if (f.Disposal == 3) {
    f.SavedBackground.resize(static_cast<std::size_t>(w) * h * 3);
    f.SavedMask.assign(static_cast<std::size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y) {
      std::memcpy(f.SavedBackground.data() + static_cast<std::size_t>(y) * w * 3, RowOf(*composed_, y0 + y) + 3 * x0,
                  static_cast<std::size_t>(w) * 3);
      if (composedMask_)
        for (int x = 0; x < w; ++x)
          f.SavedMask[static_cast<std::size_t>(y) * w + x] = MaskBit(*composedMask_, x0 + x, y0 + y) ? 1 : 0;
    }
  }
  const std::uint8_t* table = f.Table->data();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = RowOf(*composed_, y0 + y) + 3 * x0;
    const std::uint8_t* in = f.Pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x, out += 3) {
      const int index = in[x];
      // Transparent pixels leave the colour and mask bit beneath them, so earlier frames show
      // through.
      if (f.Transparent && index == f.TransparentIndex) continue;
      // Rows of a 24-bit bitmap hold blue, green, red; the table holds red, green, blue.
      out[0] = table[3 * index + 2];
      out[1] = table[3 * index + 1];
      out[2] = table[3 * index];
      if (composedMask_) SetMaskBit(*composedMask_, x0 + x, y0 + y, false);
    }
  }
}

void TAnimGIF::DisposeFrame(int Index) {
  if (!composed_ || Index < 1 || Index > FrameCount()) return;
  const TAnimGIFFrame& f = *frames_[static_cast<std::size_t>(Index - 1)];
  const int x0 = f.Left, y0 = f.Top, w = f.Width, h = f.Height;
  // Disposal 2 turns the frame's area black and marks it as background in the mask.
  if (f.Disposal == 2) {
    for (int y = 0; y < h; ++y) {
      std::memset(RowOf(*composed_, y0 + y) + 3 * x0, 0, static_cast<std::size_t>(w) * 3);
      if (composedMask_)
        for (int x = 0; x < w; ++x) SetMaskBit(*composedMask_, x0 + x, y0 + y, true);
    }
  } else if (f.Disposal == 3 && !f.SavedBackground.empty()) {
    for (int y = 0; y < h; ++y) {
      std::memcpy(RowOf(*composed_, y0 + y) + 3 * x0, f.SavedBackground.data() + static_cast<std::size_t>(y) * w * 3,
                  static_cast<std::size_t>(w) * 3);
      if (composedMask_)
        for (int x = 0; x < w; ++x)
          SetMaskBit(*composedMask_, x0 + x, y0 + y, f.SavedMask[static_cast<std::size_t>(y) * w + x] != 0);
    }
  }
}

// ---- Painting --------------------------------------------------------------------------------

bool TAnimGIF::IsStretched() {
  // Stretching matters only when the client size differs from the picture's.
  return (stretch_ || stretchRatio_) && (ClientWidth() != width_ || ClientHeight() != height_);
}

TRect TAnimGIF::DrawRect() {
  const int cw = ClientWidth(), ch = ClientHeight();
  if (IsStretched() && width_ > 0 && height_ > 0) {
    // With StretchRatio alone the picture keeps its shape inside the client. For a client of 200 x
    // 100 and a 100 x 100 picture, sx = 2 and sy = 1, so the margin is round((200 - 100) / 2) = 50
    // and the rectangle is 50, 0, 150, 100.
    if (stretchRatio_ && !stretch_) {
      const long double sx = static_cast<long double>(cw) / width_, sy = static_cast<long double>(ch) / height_;
      if (sx > sy) {
        const int margin = static_cast<int>(Round((cw - width_ * sy) / 2));
        return {margin, 0, cw - margin, ch};
      }
      const int margin = static_cast<int>(Round((ch - height_ * sx) / 2));
      return {0, margin, cw, ch - margin};
    }
    return {0, 0, cw, ch};
  }
  // Tiling fills the whole client; PaintTo then draws the picture repeatedly at its own size.
  if (tile_) return {0, 0, cw, ch};
  if (center_) {
    const int left = (cw - width_) / 2, top = (ch - height_) / 2;
    return {left, top, left + width_, top + height_};
  }
  return {0, 0, width_, height_};
}

bool TAnimGIF::Shown() const { return Visible() || ComponentState().Contains(csDesigning); }

bool TAnimGIF::UpdateOpacity() {
  bool opaque = false;
  if (Shown()) {
    const TRect r = DrawRect();
    const bool covers = r.left <= 0 && r.top <= 0 && r.right >= ClientWidth() && r.bottom >= ClientHeight();
    // The control is opaque when Opaque is set, or when a first frame without transparency covers
    // the whole client.
    opaque = opaque_ || (!empty_ && !frames_.empty() && !frames_.front()->Transparent && covers);
  }
  TControlStyle style = ControlStyle();
  // The result tells the caller whether the style changed.
  if (opaque == style.Contains(csOpaque)) return false;
  if (opaque) style.Include(csOpaque);
  else
    style.Exclude(csOpaque);
  SetControlStyle(style);
  return true;
}

void TAnimGIF::PaintTo(HDC DC) {
  if (!Shown()) return;
  const int cw = ClientWidth(), ch = ClientHeight();
  if (opaque_) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    const RECT all{0, 0, cw, ch};
    FillRect(DC, &all, brush);
    DeleteObject(brush);
  }
  if (!composed_ || frames_.empty()) return;
  // The mask is used only when the first frame is transparent. ANDing with the mask keeps what
  // lies beneath where bits are set and blacks out the rest; XORing the picture then paints its
  // colours there, while black picture pixels leave the background.
  const bool masked = frames_.front()->Transparent && composedMask_;
  HDC pictureDC = composed_->Canvas()->Handle();
  HDC maskDC = masked ? composedMask_->Canvas()->Handle() : nullptr;
  const auto draw = [&](const TRect& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (masked) {
      SetStretchBltMode(DC, BLACKONWHITE);
      StretchBlt(DC, r.left, r.top, w, h, maskDC, 0, 0, width_, height_, SRCAND);
      SetStretchBltMode(DC, COLORONCOLOR);
      StretchBlt(DC, r.left, r.top, w, h, pictureDC, 0, 0, width_, height_, SRCINVERT);
    } else {
      SetStretchBltMode(DC, COLORONCOLOR);
      StretchBlt(DC, r.left, r.top, w, h, pictureDC, 0, 0, width_, height_, SRCCOPY);
    }
  };
  if (IsStretched()) {
    draw(DrawRect());
  } else if (tile_) {
    // Tiles start at the client's top left corner; the last row and column may be cut off by the
    // client's edges.
    for (int y = 0; y < ch; y += height_)
      for (int x = 0; x < cw; x += width_) draw({x, y, x + width_, y + height_});
  } else {
    draw(DrawRect());
  }
}

void TAnimGIF::Paint() {
  if (composed_ || opaque_) PaintTo(Canvas()->Handle());
}

void TAnimGIF::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // The parent left the area under the control as the old style said: paint again with the new.
      if (UpdateOpacity()) Invalidate();
      else
        TGraphicControl::WndProc(Message);
      // Each paint re-checks whether the timer should run, so animation starts once the control is
      // first painted.
      UpdateTimerEnabled();
      return;
    case CM_VISIBLECHANGED:
      TGraphicControl::WndProc(Message);
      if (Parent() && Parent()->HandleAllocated() && Parent()->Focused()) AskParentForPalette();
      return;
    default: TGraphicControl::WndProc(Message);
  }
}

// Posted, not sent, so the parent handles the palette after the current message.
void TAnimGIF::AskParentForPalette() { PostMessageA(Parent()->Handle(), WM_QUERYNEWPALETTE, 0, 0); }

// Redraws the control's area by having the parent paint into its own device context, clipped to
// the drawn rectangle. The flag blocks a nested repaint from the parent's paint.
void TAnimGIF::Repaint() {
  TWinControl* parent = Parent();
  if (repainting_ || !parent || !parent->HandleAllocated() || !Shown()) return;
  repainting_ = true;
  ScopeExit done([&] { repainting_ = false; });
  const HWND window = parent->Handle();
  const HDC screen = GetDC(window);
  if (!screen) return;
  ScopeExit releaseScreen([&] { ReleaseDC(window, screen); });
  HDC dc = screen;
  HDC buffer = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  // Scope guards run in reverse order: the buffer is freed before the screen context is released,
  // and the flag is cleared last.
  ScopeExit releaseBuffer([&] {
    if (!buffer) return;
    SelectObject(buffer, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  });
  if (doubleBuffered_) {
    const TRect client = parent->ClientRect();
    buffer = CreateCompatibleDC(screen);
    // The buffer has the size of the parent's whole client, so the parent can paint in its own
    // coordinates.
    bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    oldBitmap = SelectObject(buffer, bitmap);
    dc = buffer;
  }
  const TRect shown = DrawRect();
  // The drawn rectangle moved from the control's coordinates into the parent's.
  const TRect r{shown.left + Left(), shown.top + Top(), shown.right + Left(), shown.bottom + Top()};
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  // A control that is not opaque gets the parent's background first, so transparent pixels show
  // it.
  if (!ControlStyle().Contains(csOpaque)) parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  if (buffer) BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer, r.left, r.top, SRCCOPY);
}

HPALETTE TAnimGIF::GetPalette() {
  if (empty_ || !Shown() || current_ < 1 || current_ > FrameCount()) return TGraphicControl::GetPalette();
  // The palette is built once per frame and kept until the current frame changes or FreePalette
  // runs.
  if (palette_ && paletteFrame_ == current_) return palette_;
  try {
    FreePalette();
    const TAnimGIFFrame& f = Frame(current_);
    // A frame with a local table uses its own colour bits, others the largest count seen in the
    // file: 8 bits give 256 entries.
    const int count = 1 << (f.HasLocalTable ? f.ColorBits : colorBits_);
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* rgb = f.Table->data() + 3 * i;
      // PALETTEENTRY holds red, green, blue and flags, the same order as the GIF table.
      log->palPalEntry[i] = {rgb[0], rgb[1], rgb[2], 0};
    }
    palette_ = CreatePalette(log);
    paletteFrame_ = current_;
    return palette_ ? palette_ : TGraphicControl::GetPalette();
  } catch (...) {
    // If building fails, the class library's palette is used.
    return TGraphicControl::GetPalette();
  }
}

void TAnimGIF::FreePalette() {
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  paletteFrame_ = 0;
}

// ---- Animation -------------------------------------------------------------------------------

bool TAnimGIF::LoopLimitReached() const { return loopCount_ > 0 && !loop_ && iteration_ > loopCount_; }

// The delay is at least 50 ms and scaled by Speed as a percentage: 30 ms at speed 200 gives 50 *
// 100 / 200 = 25 ms, and never less than 1 ms.
int TAnimGIF::FrameInterval(int Index) const {
  const int delay = Index >= 1 && Index <= FrameCount() ? Frame(Index).Delay : 0;
  return std::max(std::max(delay, kShortestDelay) * 100 / speed_, 1);
}

void TAnimGIF::UpdateTimerEnabled() {
  // The timer runs only for an animation of more than one frame that has not used up its loops.
  timer_->SetEnabled(FrameCount() > 1 && animate_ && !empty_ && !LoopLimitReached());
}

void TAnimGIF::NextFrame(TObject*) {
  if (empty_ || !animate_) return;
  const int count = FrameCount();
  // After the last loop current_ stays one past the last frame; it is brought back to 1 here when
  // the timer runs again.
  if (current_ < 1 || current_ > count) current_ = 1;
  Changing();
  // The first tick shows nothing new: ParseData has already drawn frame 1, and the tick only sets
  // frame 1's delay.
  if (firstTick_) {
    firstTick_ = false;
  } else {
    // The previous frame is the last one when the animation wraps to frame 1.
    DisposeFrame(current_ == 1 ? count : current_ - 1);
    DrawFrame(current_);
    Repaint();
  }
  // The interval is the delay of the frame just shown, taking effect before the next tick.
  timer_->SetInterval(static_cast<unsigned>(FrameInterval(current_)));
  bool wrapped = false;
  if (++current_ > count) {
    wrapped = true;
    // With a loop count and Loop off, each wrap counts one play; with a count of 3, the third wrap
    // makes iteration_ 4 and stops the timer.
    if (!loop_ && loopCount_ > 0) {
      ++iteration_;
      timer_->SetEnabled(loopCount_ >= iteration_);
    } else {
      current_ = 1;
    }
  }
  Change();
  if (wrapped && OnWrapAnimation) OnWrapAnimation(this);
}

void TAnimGIF::SetAnimate(bool Value) {
  if (animate_ == Value) return;
  animate_ = Value;
  iteration_ = 1;
  // Turning animation on sets the interval for the current frame and restarts the play count.
  if (Value && FrameCount() > 1) timer_->SetInterval(static_cast<unsigned>(FrameInterval(current_)));
  timer_->SetEnabled(animate_ && FrameCount() > 1 && !empty_);
  // Turning it off goes back to the first frame.
  if (!Value && current_ > 1) {
    DisposeFrame(current_);
    current_ = 1;
    DrawFrame(1);
    Invalidate();
  }
}

void TAnimGIF::SetLoop(bool Value) {
  if (loop_ == Value) return;
  const bool reached = LoopLimitReached();
  loop_ = Value;
  // Turning Loop on after the plays ran out starts again from frame 1.
  if (Value && reached) {
    current_ = 1;
    iteration_ = 1;
    timer_->SetInterval(static_cast<unsigned>(FrameInterval(1)));
    timer_->SetEnabled(animate_ && FrameCount() > 1);
  }
}

void TAnimGIF::SetCurrentFrame(int Value) {
  // Out-of-range or unchanged values are ignored; the old frame is disposed before the new one is
  // drawn.
  if (Value < 1 || Value > FrameCount() || Value == current_) return;
  Changing();
  DisposeFrame(current_);
  current_ = Value;
  DrawFrame(current_);
  Repaint();
  Change();
}

void TAnimGIF::SetSpeed(int Value) {
  Value = std::max(Value, 1);
  if (speed_ == Value) return;
  speed_ = Value;
  // An interval of 1 ms makes the next tick come at once and set the delay at the new speed.
  if (FrameCount() > 1 && animate_) timer_->SetInterval(1);
}

void TAnimGIF::SetAutoSize(bool Value) {
  if (autoSize_ == Value) return;
  autoSize_ = Value;
  // Takes the picture's size only when a file is loaded.
  if (Value && !empty_) {
    SetBounds(Left(), Top(), width_, height_);
    Invalidate();
  }
}

void TAnimGIF::SetCenter(bool Value) {
  if (center_ == Value) return;
  center_ = Value;
  Invalidate();
}

void TAnimGIF::SetOpaque(bool Value) {
  if (opaque_ == Value) return;
  opaque_ = Value;
  Invalidate();
}

void TAnimGIF::SetStretch(bool Value) {
  if (stretch_ == Value) return;
  stretch_ = Value;
  Invalidate();
}

void TAnimGIF::SetStretchRatio(bool Value) {
  if (stretchRatio_ == Value) return;
  stretchRatio_ = Value;
  Invalidate();
}

void TAnimGIF::SetTile(bool Value) {
  if (tile_ == Value) return;
  tile_ = Value;
  Invalidate();
}

const TClassInfo& TAnimGIF::StaticClassInfo() {
  using C = TAnimGIF;
  // The properties that forms store, each with its default, plus the four events; Version has no
  // setter, as it is read from the file.
  static const TClassInfo info(
      "TAnimGIF", &TGraphicControl::StaticClassInfo(),
      {OrdProperty<C>("Animate", TypeInfo_Boolean, &C::Animate, &C::SetAnimate, false),
       OrdProperty<C>("AutoSize", TypeInfo_Boolean, &C::AutoSize, &C::SetAutoSize, false),
       OrdProperty<C>("Center", TypeInfo_Boolean, &C::Center, &C::SetCenter, false),
       OrdProperty<C>("DoubleBuffered", TypeInfo_Boolean, &C::DoubleBuffered, &C::SetDoubleBuffered, true),
       OrdProperty<C>("FirstImageOnly", TypeInfo_Boolean, &C::FirstImageOnly, &C::SetFirstImageOnly, false),
       OrdProperty<C>("Loop", TypeInfo_Boolean, &C::Loop, &C::SetLoop, false),
       OrdProperty<C>("Opaque", TypeInfo_Boolean, &C::Opaque, &C::SetOpaque, false),
       OrdProperty<C>("Speed", TypeInfo_Integer, &C::Speed, &C::SetSpeed, 100),
       OrdProperty<C>("Stretch", TypeInfo_Boolean, &C::Stretch, &C::SetStretch, false),
       OrdProperty<C>("StretchRatio", TypeInfo_Boolean, &C::StretchRatio, &C::SetStretchRatio, false),
       OrdProperty<C>("Tile", TypeInfo_Boolean, &C::Tile, &C::SetTile, false),
       OrdProperty<C>("Threaded", TypeInfo_Boolean, &C::Threaded, &C::SetThreaded, true),
       OrdProperty<C>("ThreadPriority", TypeInfo_TThreadPriority, &C::ThreadPriority, &C::SetThreadPriority, tpNormal),
       OrdProperty<C>("Version", TypeInfo_TGIFVersion, &C::Version, nullptr),
       EventProperty<C>("OnChanging", TypeInfo_TNotifyEvent, &C::OnChanging),
       EventProperty<C>("OnChange", TypeInfo_TNotifyEvent, &C::OnChange),
       EventProperty<C>("OnProgress", TypeInfo_TAnimGIFProgressEvent, &C::OnProgress),
       EventProperty<C>("OnWrapAnimation", TypeInfo_TNotifyEvent, &C::OnWrapAnimation)},
      {}, CreateComponent<TAnimGIF>);
  return info;
}

// Registration runs during static initialization, so forms can create the class by name.
[[maybe_unused]] static const bool animGifRegistered = (RegisterClass(TAnimGIF::StaticClassInfo()), true);
