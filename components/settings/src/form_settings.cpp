// TPFormSettings: a form's settings, its key, saving and loading with the window placement and
// the moments of the automatic restore and save.
#include <algorithm>

#include "settings/setorras.h"
#include "classlib/scope_exit.h"
#include "classlib/formreader.h"
#include "classlib/system.h"
#include "classlib/typinfo.h"
#include "win32/gdi.h"
#include "win32/user.h"

namespace {

// This flag is shared by every TPFormSettings in the process. Once the main form auto-saves it is
// set, and Notification then stops pruning settings and clearing appSettings_ while components are
// torn down.
bool closingMark = false;

constexpr char kRunOnceKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The stored "State" of a form.
constexpr int kStateNormal = 0, kStateMinimized = 1, kStateMaximized = 2;

// Gets the primary screen's size in pixels through a screen device context, which is released
// before returning.
void ScreenSize(int& width, int& height) {
  HDC screen = GetDC(nullptr);
  width = GetDeviceCaps(screen, HORZRES);
  height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
}

// Searches by exact name and returns nullptr when the name is absent, which ApplyPlacement treats
// as -1, empty text or false.
TSetorra* FindPlacement(const std::vector<TSetorra*>& placement, const char* name) {
  for (TSetorra* setting : placement)
    if (setting->Name() == name) return setting;
  return nullptr;
}

// Placement settings are created without an owner, so the caller must delete them, which
// FreePlacement does.
TSetorra* NewPlacement(std::vector<TSetorra*>& placement, const char* name) {
  auto* setting = new TSetorra(nullptr);
  setting->SetName(name);
  placement.push_back(setting);
  return setting;
}

}  // namespace

bool TPFormSettings::Closing() { return closingMark; }
void TPFormSettings::SetClosing(bool Value) { closingMark = Value; }

TPFormSettings::TPFormSettings(TComponent* AOwner)
    : TSetorras(AOwner), form_(dynamic_cast<TCustomForm*>(AOwner)), window_(form_), mruList_(nullptr) {
  // Throws when the owner is not a form, before anything is allocated or hooked.
  if (!form_) throw EPFormSettingsException("Parent must be a TCustomForm descendent");
  mruList_ = new TStringList;
  // The border style chooses the defaults. No border saves no placement. A fixed border saves only
  // the position. A sizeable form saves position and size only when it has neither a minimise nor
  // a maximise icon; otherwise formSaveOpt_ and mruLength_ keep their initial values.
  switch (form_->BorderStyle()) {
    case bsNone:
      formSaveOpt_ = {};
      mruLength_ = 0;
      break;
    case bsSingle:
    case bsDialog:
    case bsToolWindow:
      formSaveOpt_ = {pfsLeft, pfsTop};
      mruLength_ = 0;
      break;
    default:
      if (!form_->BorderIcons().Contains(biMinimize) && !form_->BorderIcons().Contains(biMaximize))
        formSaveOpt_ = {pfsLeft, pfsTop, pfsWidth, pfsHeight};
      break;
  }
  // An MDI child keeps its settings in the stream location.
  if (form_->FormStyle() == fsMDIChild) saveLocation_ = pslStream;
  // At design time the form's position is left alone and no window hook is installed.
  if (ComponentState().Contains(csDesigning)) return;
  if (form_->Position() == poScreenCenter) {
    form_->SetPosition(poDefaultPosOnly);
    centred_ = true;  // the placement centres the form itself when nothing is stored
  }
  // The previous window procedure is kept so that HookProc can forward every message to it and
  // Unhook can put it back.
  previousProc_ = form_->WindowProc;
  form_->WindowProc = [this](TMessage& Message) { HookProc(Message); };
  hooked_ = true;
}

TPFormSettings::~TPFormSettings() {
  if (appSettings_) {
    const auto& alive = TPAppSettings::Instances();
    // Unlink is called only if the app settings object is still in the live list.
    if (std::find(alive.begin(), alive.end(), appSettings_) != alive.end()) appSettings_->Unlink(this);
  }
  // A form being destroyed has no window procedure left to give back.
  if (hooked_ && !window_->ComponentState().Contains(csDestroying)) Unhook();
  // The list is created in the constructor and belongs to this object.
  delete mruList_;
}

// ---- Properties -------------------------------------------------------------------------------

void TPFormSettings::RaiseError(const std::string& Message) const { throw EPFormSettingsException(Message); }

void TPFormSettings::SetAppSettingsCtrl(TPAppSettings* Value) {
  // Setting the same object again does nothing. Otherwise the form is unlinked from the old object
  // before it is linked to the new one.
  if (Value == appSettings_) return;
  if (appSettings_) appSettings_->Unlink(this);
  appSettings_ = Value;
  if (!appSettings_) return;
  // FreeNotification makes Notification run when the app settings component is removed, and that
  // clears appSettings_.
  appSettings_->FreeNotification(this);
  // The company name, software name and version are copied from the app settings, so this form
  // uses the same values.
  companyName_ = appSettings_->CompanyName();
  softwareName_ = appSettings_->SoftwareName();
  softwareVersion_ = appSettings_->SoftwareVersion();
  // Link also pushes the current app values into this form's related settings straight away.
  appSettings_->Link(this);
}

// ---- The key and the settings list ------------------------------------------------------------

std::string TPFormSettings::GetKeyName() {
  std::string formKeyName = window_->Name();
  // By default the key is named after the form. OnSetFormKeyName may replace that name, and
  // KeyPrefix is put in front of the result.
  if (OnSetFormKeyName) OnSetFormKeyName(this, formKeyName);
  return KeyPrefix() + formKeyName;
}

void TPFormSettings::ReadSettingsList(TReader* Reader) {
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    const std::string name = Reader->ReadString();
    const std::string bound = Reader->ReadString();
    const std::string related = Reader->ReadString();
    const bool encrypted = Reader->ReadBoolean();
    // Each entry holds a name, a bound property, a related app setting and an encrypted flag. In
    // the designer this component owns the new setting, and at run time the form does;
    // TSetorra::Root accepts either.
    auto* setting = new TSetorra(ComponentState().Contains(csDesigning) ? static_cast<TComponent*>(this) : Owner());
    setting->SetName(name);
    setting->SetBoundProperty(bound);
    setting->SetRelAppSetting(related);
    setting->SetEncrypted(encrypted);
    settings_.push_back(setting);
  }
  Reader->ReadListEnd();
}

void TPFormSettings::Notification(TComponent* AComponent, TOperation Operation) {
  TSetorras::Notification(AComponent, Operation);
  // Only the removal of a component that is not itself a setting matters here.
  if (Operation != opRemove || dynamic_cast<TSetorra*>(AComponent)) return;
  if (AComponent == mruMenuItem_) mruMenuItem_ = nullptr;
  // Once the main form is closing, settings are no longer pruned and appSettings_ is kept. The
  // menu item above is cleared even then.
  if (Closing()) return;
  if (AComponent == appSettings_) appSettings_ = nullptr;
  // The loop walks backwards, so erasing index i never shifts an entry that has not been visited
  // yet. Each setting bound to the removed component is deleted.
  for (std::size_t i = settings_.size(); i-- > 0;) {
    TSetorra* setting = settings_[i];
    if (setting->BoundComponent() != AComponent) continue;
    settings_.erase(settings_.begin() + static_cast<std::ptrdiff_t>(i));
    delete setting;
  }
}

// ---- Saving and loading -----------------------------------------------------------------------

bool TPFormSettings::IsMainForm() const { return Application && Application->MainForm() == form_; }

bool TPFormSettings::ApplicationMinimised() const {
  // No application window here: the application is minimised when its main form is.
  if (!Application || !Application->MainForm()) return false;
  TWinControl* main = Application->MainForm();
  // Checking HandleAllocated first avoids asking for a handle the main form does not have yet.
  return main->HandleAllocated() && IsIconic(main->Handle());
}

// Builds a temporary list with one setting per enabled placement option. When FromWindow is false,
// each value is a placeholder (-1, empty or false), so the list only supplies names for the
// registry read to fill.
std::vector<TSetorra*> TPFormSettings::MakePlacementSettings(bool FromWindow) {
  std::vector<TSetorra*> placement;
  TRect normal = window_->BoundsRect();
  int state = kStateNormal;
  if (FromWindow && window_->HandleAllocated()) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // GetWindowPlacement gives the normal rectangle even while the window is minimised or
    // maximised. Without a handle, BoundsRect and WindowState are used instead.
    if (GetWindowPlacement(window_->Handle(), &wp)) normal = wp.rcNormalPosition;
    state = IsIconic(window_->Handle())   ? kStateMinimized
            : IsZoomed(window_->Handle()) ? kStateMaximized
                                          : kStateNormal;
  } else if (FromWindow) {
    state = form_->WindowState() == wsMinimized   ? kStateMinimized
            : form_->WindowState() == wsMaximized ? kStateMaximized
                                                  : kStateNormal;
  }
  const bool mainForm = IsMainForm();
  // A main form whose application is minimised is recorded as minimised, whatever its own window
  // state is.
  if (mainForm && ApplicationMinimised()) state = kStateMinimized;
  auto integer = [&](const char* name, TPFormSaveOpt option, int value) {
    if (!formSaveOpt_.Contains(option)) return;
    // For example, options {pfsLeft, pfsTop} with the window at 100,50 produce only Left=100 and
    // Top=50.
    NewPlacement(placement, name)->SetAsInteger(FromWindow ? value : -1);
  };
  integer("Left", pfsLeft, normal.left);
  integer("Top", pfsTop, normal.top);
  integer("Width", pfsWidth, normal.right - normal.left);
  integer("Height", pfsHeight, normal.bottom - normal.top);
  if (formSaveOpt_.Contains(pfsState)) {
    NewPlacement(placement, "MainForm")->SetAsBoolean(FromWindow && mainForm);
    NewPlacement(placement, "State")->SetAsInteger(FromWindow ? state : -1);
  }
  if (!formSaveOpt_.Empty()) {
    int width = 0, height = 0;
    ScreenSize(width, height);
    // ScreenRes is stored as "WIDTHxHEIGHT", for example "1920x1080", whenever any placement
    // option is enabled.
    NewPlacement(placement, "ScreenRes")->SetAsString(FromWindow ? Format("%dx%d", {width, height}) : std::string());
  }
  if (mruLength_ > 0) {
    TSetorra* list = NewPlacement(placement, "MRUList");
    // For a read, MRUList keeps no kind, so after the read its kind shows whether a list was
    // actually stored.
    if (FromWindow) {
      TrimMRUList();
      list->SetAsStrings(mruList_);
    }
  }
  return placement;
}

void TPFormSettings::FreePlacement(std::vector<TSetorra*>& Placement) {
  for (TSetorra* setting : Placement) delete setting;
  Placement.clear();
}

void TPFormSettings::ApplyPlacement(const std::vector<TSetorra*>& Placement) {
  auto integer = [&](const char* name) {
    TSetorra* setting = FindPlacement(Placement, name);
    return setting ? setting->AsInteger() : -1;
  };
  // Any entry that is missing becomes -1.
  const TPPlacement stored{integer("Left"), integer("Top"), integer("Width"), integer("Height")};
  TSetorra* screen = FindPlacement(Placement, "ScreenRes");
  const std::string storedScreen = screen ? screen->AsString() : std::string();
  TSetorra* mainFlag = FindPlacement(Placement, "MainForm");
  const bool storedMain = mainFlag && mainFlag->AsBoolean();
  const int state = integer("State");
  // The MRU list is replaced only by an entry that was read as a string list.
  if (TSetorra* list = FindPlacement(Placement, "MRUList"); list && list->Kind() == skStrings) {
    mruList_->SetText(list->AsString());
    ClearMRUItems();
    TrimMRUList();
    RebuildMRU();
  }

  int width = 0, height = 0;
  ScreenSize(width, height);
  const TPPlacement current{form_->Left(), form_->Top(), form_->Width(), form_->Height()};
  const TPPlacement place = PlaceStoredWindow(stored, storedScreen, width, height, centred_, current);
  // PlaceStoredWindow decides the final rectangle, and each coordinate it returns as -1 keeps the
  // form's current value.
  form_->SetBounds(place.Left != -1 ? place.Left : current.Left, place.Top != -1 ? place.Top : current.Top,
                   place.Width != -1 ? place.Width : current.Width, place.Height != -1 ? place.Height : current.Height);
  // The state after the bounds, so that the stored rectangle is the one a restore returns to.
  if (state == kStateMinimized) {
    // A minimised record from the main form minimises the application's main form; any other form
    // minimises only itself.
    TCustomForm* target = storedMain && Application && Application->MainForm() ? Application->MainForm() : form_;
    target->SetWindowState(wsMinimized);
  } else if (state == kStateMaximized) {
    form_->SetWindowState(wsMaximized);
  }
}

void TPFormSettings::SaveSettings() {
  TPRegistry registry;
  registry.SetRootKey(RootHKey());
  const std::string key = GetKeyName();
  for (TSetorra* setting : settings_) setting->WriteToRegistry(&registry, key);
  // The bound settings are written first, then the placement under the same key. ScopeExit frees
  // the placement even if a write throws.
  std::vector<TSetorra*> placement = MakePlacementSettings(true);
  ScopeExit freePlacement([&] { FreePlacement(placement); });
  for (TSetorra* setting : placement) setting->WriteToRegistry(&registry, key);
}

void TPFormSettings::LoadSettings() {
  TPRegistry registry;
  registry.SetRootKey(RootHKey());
  const std::string key = GetKeyName();
  for (TSetorra* setting : settings_) setting->ReadFromRegistry(&registry, key);
  // The registry read replaces the placeholders before ApplyPlacement uses them.
  std::vector<TSetorra*> placement = MakePlacementSettings(false);
  ScopeExit freePlacement([&] { FreePlacement(placement); });
  for (TSetorra* setting : placement) setting->ReadFromRegistry(&registry, key);
  ApplyPlacement(placement);
}

void TPFormSettings::UserSave() {
  // Without an OnUserSave handler, nothing is saved, including the placement.
  if (!OnUserSave) return;
  for (TSetorra* setting : settings_) OnUserSave(this, setting);
  std::vector<TSetorra*> placement = MakePlacementSettings(true);
  ScopeExit freePlacement([&] { FreePlacement(placement); });
  for (TSetorra* setting : placement) OnUserSave(this, setting);
}

void TPFormSettings::UserRestore() {
  // Without an OnUserRestore handler, nothing is restored and the placement is not applied.
  if (!OnUserRestore) return;
  for (TSetorra* setting : settings_) OnUserRestore(this, setting);
  std::vector<TSetorra*> placement = MakePlacementSettings(false);
  ScopeExit freePlacement([&] { FreePlacement(placement); });
  for (TSetorra* setting : placement) OnUserRestore(this, setting);
  ApplyPlacement(placement);
}

// ---- Lifecycle --------------------------------------------------------------------------------

void TPFormSettings::Loaded() {
  TSetorras::Loaded();
  if (ComponentState().Contains(csDesigning)) {
    for (TSetorra* setting : settings_) {
      // In the designer, each setting is bound to the component named by the first segment of its
      // path, for example Edit1 for "Edit1.Text". Notification relies on this binding to prune
      // settings when that component is removed.
      const std::string first = setting->BoundProperty().substr(0, setting->BoundProperty().find('.'));
      setting->SetBoundComponent(form_->FindComponent(first));
    }
    return;
  }
  // Defaults are captured before the restore, so IsModified compares against the values the form
  // was designed with.
  for (TSetorra* setting : settings_) setting->CaptureDefault();
  RestoreInSequence(pslUser);
  // AutoSave does nothing until this flag is set.
  loaded_ = true;
}

void TPFormSettings::AutoSave() {
  // saved_ makes the save happen once. HookProc clears it when the window is shown, or when the
  // application becomes minimised after a save made while it was not minimised.
  if (!loaded_ || saved_) return;
  SaveInSequence(pslUser);
  saved_ = true;
  savedMinimised_ = ApplicationMinimised();
  // Saving the main form marks the whole process as closing.
  if (IsMainForm()) SetClosing(true);
}

void TPFormSettings::WriteRunOnce() {
  // The value name is "RV" plus the letters of the software and company names, upper-cased and cut
  // to 20 characters. For example, software "Foo Bar" and company "Baz" give "RVFOOBARBAZ".
  std::string name = "RV";
  for (char c : softwareName_ + companyName_)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) name += c;
  name = UpperCase(name).substr(0, 20);
  TPRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kRunOnceKey, true)) return;
  // The executable path is quoted so that any spaces in it survive.
  registry.WriteString(name, "\"" + ParamStr(0) + "\"");
  registry.CloseKey();
}

void TPFormSettings::Unhook() {
  // A second call does nothing, so WM_DESTROY and the destructor can both call it.
  if (!hooked_) return;
  hooked_ = false;
  form_->WindowProc = previousProc_;
}

void TPFormSettings::HookProc(TMessage& Message) {
  // Kept here: putting the form's procedure back replaces the hook that is running.
  const std::function<void(TMessage&)> previous = previousProc_;
  // Session end may register a restart; showing the window, or the application being minimised
  // after a save made while it was not minimised, allows a new save.
  switch (Message.Msg) {
    case WM_ENDSESSION:
      if (Message.WParam && autoRestartApp_) WriteRunOnce();
      break;
    case WM_SHOWWINDOW:
      if (Message.WParam) saved_ = false;
      break;
    case WM_WINDOWPOSCHANGED:
      if (ApplicationMinimised() && !savedMinimised_) saved_ = false;
      break;
    default: break;
  }
  // A window hidden through its position flags counts as closing.
  const bool hiding = Message.Msg == WM_WINDOWPOSCHANGED && Message.LParam &&
                      (reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_HIDEWINDOW);
  // The save runs before the message is forwarded, while the window and its placement are still
  // intact.
  if (Message.Msg == WM_DESTROY || Message.Msg == WM_CLOSE || Message.Msg == WM_QUIT || hiding) AutoSave();
  // After Unhook, the forwarding call below uses the copy kept above, because previousProc_ has
  // already been handed back to the form.
  if (Message.Msg == WM_DESTROY) Unhook();
  previous(Message);
}

// ---- Class description ------------------------------------------------------------------------

const TClassInfo& TPFormSettings::StaticClassInfo() {
  using C = TPFormSettings;
  // These are the published properties; the trailing values are the defaults given for streaming.
  static const TClassInfo info(
      "TPFormSettings", &TSetorras::StaticClassInfo(),
      {OrdProperty<C>("FormSaveOpt", TypeInfo_TPFormSaveOpts, &C::FormSaveOpt, &C::SetFormSaveOpt),
       ObjectProperty<C, TMenuItem>("MRUMenuItem", &C::MRUMenuItem, &C::SetMRUMenuItem),
       OrdProperty<C>("MRULength", TypeInfo_Integer, &C::MRULength, &C::SetMRULength),
       OrdProperty<C>("MRUDisplay", TypeInfo_TPMRUDisplayType, &C::MRUDisplay, &C::SetMRUDisplay, pmdFullPath),
       OrdProperty<C>("MRUMaxItemWidth", TypeInfo_Integer, &C::MRUMaxItemWidth, &C::SetMRUMaxItemWidth, 200),
       OrdProperty<C>("MRUPlacement", TypeInfo_TPMRUPlacement, &C::MRUPlacement, &C::SetMRUPlacement, pmpDescending),
       OrdProperty<C>("MRUValidate", TypeInfo_Boolean, &C::MRUValidate, &C::SetMRUValidate, true),
       ObjectProperty<C, TPAppSettings>("AppSettingsCtrl", &C::AppSettingsCtrl, &C::SetAppSettingsCtrl),
       OrdProperty<C>("AddToRecentDocs", TypeInfo_Boolean, &C::AddToRecentDocs, &C::SetAddToRecentDocs, true),
       OrdProperty<C>("AutoRestartApp", TypeInfo_Boolean, &C::AutoRestartApp, &C::SetAutoRestartApp, false),
       EventProperty<C>("OnMRUClick", TypeInfo_TMRUClickEvent, &C::OnMRUClick),
       EventProperty<C>("OnSetFormKeyName", TypeInfo_TSetFormKeyNameEvent, &C::OnSetFormKeyName)},
      {}, CreateComponent<TPFormSettings>);
  return info;
}

[[maybe_unused]] static const bool formSettingsRegistered = (RegisterClass(TPFormSettings::StaticClassInfo()), true);
