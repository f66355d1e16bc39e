// The common base of the settings components (where the settings are stored, the order of the
// automatic save and restore), and where a stored window goes.
#include "settings/setorras.h"

#include <algorithm>

#include "classlib/formreader.h"
#include "classlib/typinfo.h"

// Run-time descriptions of the enumerations, set and event types used by the published properties
// in StaticClassInfo.
const TTypeInfo TypeInfo_TPRootKeyType{"TPRootKeyType", tkEnumeration, {"prkCurrentUser", "prkLocalMachine"}};
const TTypeInfo TypeInfo_TPSaveLocationType{
    "TPSaveLocationType", tkEnumeration, {"pslRegistry", "pslStream", "pslStorage", "pslUser"}};
const TTypeInfo TypeInfo_TPFormSaveOpts{
    "TPFormSaveOpts", tkSet, {"pfsLeft", "pfsTop", "pfsWidth", "pfsHeight", "pfsState"}};
const TTypeInfo TypeInfo_TPMRUDisplayType{
    "TPMRUDisplayType", tkEnumeration, {"pmdFileOnly", "pmdFullPath", "pmdAbbPath"}};
const TTypeInfo TypeInfo_TPMRUPlacement{"TPMRUPlacement", tkEnumeration, {"pmpDescending", "pmpBefore"}};
const TTypeInfo TypeInfo_TSetorraEvent{"TSetorraEvent", tkMethod};
const TTypeInfo TypeInfo_TContinueEvent{"TContinueEvent", tkMethod};
const TTypeInfo TypeInfo_TMRUClickEvent{"TMRUClickEvent", tkMethod};
const TTypeInfo TypeInfo_TSetFormKeyNameEvent{"TSetFormKeyNameEvent", tkMethod};

namespace {

// The key under HKEY_LOCAL_MACHINE that holds the registered organization.
constexpr char kVersionKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

TSetorras::TSetorras(TComponent* AOwner) : TComponent(AOwner) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // CompanyName starts as the registered organization. It stays empty if the key or the value is
  // missing.
  if (registry.OpenKey(kVersionKey, false)) {
    try {
      if (registry.ValueExists("RegisteredOrganization")) companyName_ = registry.ReadString("RegisteredOrganization");
    } catch (const ERegistryException&) {
      // not a text: no company
    }
    registry.CloseKey();
  }
}

TSetorras::~TSetorras() = default;

void TSetorras::RemoveSetting(TSetorra* Setting) {
  // Removes every occurrence of Setting; a pointer that is not in the list changes nothing.
  settings_.erase(std::remove(settings_.begin(), settings_.end(), Setting), settings_.end());
}

// Searches by name and returns the first match, or throws when no setting matches.
TSetorra* TSetorras::SettingByName(const std::string& Name) const {
  for (TSetorra* setting : settings_)
    if (setting->Name() == Name) return setting;
  throw ESetorrasException("No such setting: \"%s\"", {Name});
}

std::string TSetorras::KeyPrefix() const {
  std::string key = "Software\\";
  // Empty parts are skipped. Company "A", an empty software name and version "1" give
  // "Software\A\1\"; with all three empty the result is "Software\".
  for (const std::string* part : {&companyName_, &softwareName_, &softwareVersion_})
    if (!part->empty()) key += *part + "\\";
  return key;
}

// Any value other than prkLocalMachine selects the current user's hive.
HKEY TSetorras::RootHKey() const { return rootKey_ == prkLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

bool TSetorras::LoadingOrDesigning() const {
  return ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
}

void TSetorras::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // The reader callback feeds ReadSettingsList. No writer is given, and the flag is true only when
  // there are settings.
  Filer->DefineProperty(
      "Settings", [this](TReader* Reader) { ReadSettingsList(Reader); }, nullptr, !settings_.empty());
}

// ---- Where the settings are stored ------------------------------------------------------------

void TSetorras::CheckStorePlaceChange(const char* Property, bool FreeOutsideRegistry) const {
  // A change is allowed while loading or designing. When FreeOutsideRegistry is true it is also
  // allowed while saving outside the registry, so CompanyName can change at run time under
  // pslStream but raises an error under pslRegistry.
  if (LoadingOrDesigning() || (FreeOutsideRegistry && saveLocation_ != pslRegistry)) return;
  RaiseError(Format("Cannot change %s property at run time", {Property}));
}

template <class T>
void TSetorras::SetStorePlace(T TSetorras::*Part, const T& Value, const char* Property) {
  // Setting an equal value skips the check and does nothing.
  if (Value == this->*Part) return;
  CheckStorePlaceChange(Property, true);
  this->*Part = Value;
  // At design time each follower from KeyFollowers gets the value directly, without its own check.
  if (ComponentState().Contains(csDesigning))
    for (TSetorras* follower : KeyFollowers()) follower->*Part = Value;
}

void TSetorras::SetCompanyName(const std::string& Value) {
  SetStorePlace(&TSetorras::companyName_, Value, "CompanyName");
}

void TSetorras::SetSoftwareName(const std::string& Value) {
  SetStorePlace(&TSetorras::softwareName_, Value, "SoftwareName");
}

void TSetorras::SetSoftwareVersion(const std::string& Value) {
  SetStorePlace(&TSetorras::softwareVersion_, Value, "SoftwareVersion");
}

void TSetorras::SetRegistryRootKey(TPRootKeyType Value) {
  SetStorePlace(&TSetorras::rootKey_, Value, "RegistryRootKey");
}

void TSetorras::SetSaveLocation(TPSaveLocationType Value) {
  if (Value == saveLocation_) return;
  // A run-time change away from a non-registry location is allowed only when SaveLocationFixed()
  // is false. The check uses the old location.
  CheckStorePlaceChange("SaveLocation", !SaveLocationFixed());
  saveLocation_ = Value;
}

// ---- The automatic save and restore -----------------------------------------------------------

void TSetorras::RunSequence(const TNotifyEvent& Pre, const TContinueEvent& Automatic, void (TSetorras::*FromRegistry)(),
                            void (TSetorras::*PerSetting)(), const TNotifyEvent& Post,
                            TPSaveLocationType UserLocation) {
  // Pre and Post always run; what runs between them depends on the save location.
  if (Pre) Pre(this);
  if (saveLocation_ == pslRegistry) {
    bool proceed = true;
    // The Automatic handler can set proceed to false, which skips the registry pass.
    if (Automatic) Automatic(this, proceed);
    if (proceed) (this->*FromRegistry)();
  } else if (saveLocation_ == UserLocation) {
    (this->*PerSetting)();
  }
  if (Post) Post(this);
}

void TSetorras::SaveInSequence(TPSaveLocationType UserLocation) {
  RunSequence(OnPreSave, OnAutoSave, &TSetorras::SaveSettings, &TSetorras::UserSave, OnPostSave, UserLocation);
}

void TSetorras::RestoreInSequence(TPSaveLocationType UserLocation) {
  RunSequence(OnPreRestore, OnAutoRestore, &TSetorras::LoadSettings, &TSetorras::UserRestore, OnPostRestore,
              UserLocation);
}

const TClassInfo& TSetorras::StaticClassInfo() {
  using C = TSetorras;
  // Built once on first use. RegistryRootKey defaults to prkCurrentUser.
  static const TClassInfo info(
      "TSetorras", &TComponent::StaticClassInfo(),
      {StrProperty<C>("CompanyName", &C::CompanyName, &C::SetCompanyName),
       StrProperty<C>("SoftwareName", &C::SoftwareName, &C::SetSoftwareName),
       StrProperty<C>("SoftwareVersion", &C::SoftwareVersion, &C::SetSoftwareVersion),
       OrdProperty<C>("RegistryRootKey", TypeInfo_TPRootKeyType, &C::RegistryRootKey, &C::SetRegistryRootKey,
                      prkCurrentUser),
       OrdProperty<C>("SaveLocation", TypeInfo_TPSaveLocationType, &C::SaveLocation, &C::SetSaveLocation),
       EventProperty<C>("OnUserSave", TypeInfo_TSetorraEvent, &C::OnUserSave),
       EventProperty<C>("OnUserRestore", TypeInfo_TSetorraEvent, &C::OnUserRestore),
       EventProperty<C>("OnPreSave", TypeInfo_TNotifyEvent, &C::OnPreSave),
       EventProperty<C>("OnPostSave", TypeInfo_TNotifyEvent, &C::OnPostSave),
       EventProperty<C>("OnPreRestore", TypeInfo_TNotifyEvent, &C::OnPreRestore),
       EventProperty<C>("OnPostRestore", TypeInfo_TNotifyEvent, &C::OnPostRestore),
       EventProperty<C>("OnAutoSave", TypeInfo_TContinueEvent, &C::OnAutoSave),
       EventProperty<C>("OnAutoRestore", TypeInfo_TContinueEvent, &C::OnAutoRestore)});
  return info;
}

// A value of -1 marks a coordinate that was not stored.
TPPlacement PlaceStoredWindow(const TPPlacement& Stored, const std::string& StoredScreen, int ScreenWidth,
                              int ScreenHeight, bool Centred, const TPPlacement& Form) {
  TPPlacement place;
  // With nothing stored at all, the window is either centred or kept at the form's own position,
  // pulled onto the screen.
  if (Stored.Left == -1 && Stored.Top == -1 && Stored.Width == -1 && Stored.Height == -1) {
    if (Centred) {
      // For example, a 1024-wide screen and a 400-wide form give Left 312.
      place.Left = (ScreenWidth - Form.Width) / 2;
      place.Top = (ScreenHeight - Form.Height) / 2;
      return place;
    }
    place.Left = Form.Left;
    place.Top = Form.Top;
    // First shifted so the far edge fits, then held at 0 or more; a form wider than the screen
    // sits at 0.
    if (place.Left + Form.Width > ScreenWidth) place.Left = ScreenWidth - Form.Width;
    if (place.Top + Form.Height > ScreenHeight) place.Top = ScreenHeight - Form.Height;
    place.Left = std::max(place.Left, 0);
    place.Top = std::max(place.Top, 0);
    return place;
  }
  place = Stored;
  // The saved screen text reads as width x height, for example "1024x768". On the same screen the
  // window is pulled back so its right and bottom edges stay on screen.
  if (StoredScreen == Format("%dx%d", {ScreenWidth, ScreenHeight})) {
    // Only Left and Top kept: the window's own size decides whether it sticks out.
    const int width = Stored.Width != -1 ? Stored.Width : Form.Width;
    const int height = Stored.Height != -1 ? Stored.Height : Form.Height;
    if (place.Left != -1 && place.Left + width > ScreenWidth) place.Left = ScreenWidth - width;
    if (place.Top != -1 && place.Top + height > ScreenHeight) place.Top = ScreenHeight - height;
  } else {
    // On a different screen only the corner is kept at least 20 pixels inside. A stored Left of
    // 1500 on a 1024-wide screen becomes 1004, and -1 stays -1.
    place.Left = std::min(place.Left, ScreenWidth - 20);
    place.Top = std::min(place.Top, ScreenHeight - 20);
  }
  // Negative positions become 0, except -1, which still means not stored.
  if (place.Left < 0 && place.Left != -1) place.Left = 0;
  if (place.Top < 0 && place.Top != -1) place.Top = 0;
  return place;
}
