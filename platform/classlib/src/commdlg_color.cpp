// The colour dialog over ChooseColorA, its custom colours kept as "ColorA=RRGGBB" lines.
#include "classlib/commdlg.h"

namespace {

// The index maps to a letter, so 0 gives "ColorA" and 15 gives "ColorP".
std::string CustomColorName(int index) { return std::string("Color") + static_cast<char>('A' + index); }

}  // namespace

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), customColors_(new TStringList) {}

TColorDialog::~TColorDialog() { delete customColors_; }

bool TColorDialog::Execute() {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) {
    const std::string value = customColors_->Values(CustomColorName(i));
    // A stored value such as "FF8000" is parsed as the hex number "$FF8000". A missing or
    // unparsable entry becomes clWhite, and the mask keeps only the low 24 bits.
    custom[i] = static_cast<COLORREF>(value.empty() ? clWhite : StrToIntDef("$" + value, clWhite)) & 0xFFFFFF;
  }
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetActiveWindow();
  cc.rgbResult = ColorToRGB(color_);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  if (options_.Contains(cdFullOpen)) cc.Flags |= CC_FULLOPEN;
  if (options_.Contains(cdPreventFullOpen)) cc.Flags |= CC_PREVENTFULLOPEN;
  DoShow();
  // DoShow and DoClose bracket the modal call, so OnClose fires even when the user cancels. On
  // cancel, color_ and the custom colours are left as they were.
  const bool chosen = ChooseColorA(&cc) != FALSE;
  DoClose();
  if (!chosen) return false;
  color_ = static_cast<TColor>(cc.rgbResult);
  customColors_->Clear();
  // All 16 entries are rewritten in six-digit hex, so 0x0000FF becomes "ColorA=0000FF".
  for (int i = 0; i < 16; ++i) customColors_->Add(CustomColorName(i) + "=" + IntToHex(custom[i], 6));
  return true;
}
