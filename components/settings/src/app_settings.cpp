// TPAppSettings: program-wide free settings in their own key, and the form settings that follow
// them.
#include <algorithm>

#include "settings/setorras.h"
#include "classlib/formreader.h"
#include "classlib/typinfo.h"

namespace {

// Every live TPAppSettings is listed here. It is a function-local static, so it exists before any
// instance registers, and form settings check it before they call back into an app settings
// object.
std::vector<TPAppSettings*>& AliveList() {
  static std::vector<TPAppSettings*> alive;
  return alive;
}

}  // namespace

const std::vector<TPAppSettings*>& TPAppSettings::Instances() { return AliveList(); }

// The constructor adds each instance and the destructor removes it, so Instances() holds exactly
// the objects that have been constructed and not yet destroyed.
TPAppSettings::TPAppSettings(TComponent* AOwner) : TSetorras(AOwner) { AliveList().push_back(this); }

TPAppSettings::~TPAppSettings() {
  // Saving happens only after Loaded has completed, and never in the designer. Any exception from
  // the save goes to the application's handler, because it must not leave the destructor.
  if (loaded_ && !ComponentState().Contains(csDesigning)) {
    try {
      SaveInSequence(pslStream);
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  // Clearing each linked form's back pointer stops that form from calling Unlink on this object
  // after it is gone.
  for (TPFormSettings* form : linked_) form->appSettings_ = nullptr;
  auto& alive = AliveList();
  alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

void TPAppSettings::RaiseError(const std::string& Message) const { throw EPAppSettingsException(Message); }

// The linked form settings are this key's followers, copied into a list of base-class pointers.
std::vector<TSetorras*> TPAppSettings::KeyFollowers() const { return {linked_.begin(), linked_.end()}; }

std::string TPAppSettings::GetKeyName() { return KeyPrefix() + "AppSettings"; }

void TPAppSettings::SaveSettings() {
  TPRegistry registry;
  registry.SetRootKey(RootHKey());
  const std::string key = GetKeyName();
  for (TSetorra* setting : settings_) setting->WriteToRegistry(&registry, key);
}

void TPAppSettings::LoadSettings() {
  TPRegistry registry;
  registry.SetRootKey(RootHKey());
  const std::string key = GetKeyName();
  for (TSetorra* setting : settings_) setting->ReadFromRegistry(&registry, key);
  // After the read, every value is pushed to the linked forms, so the form settings related to
  // them pick up the stored values.
  PushToLinked();
}

void TPAppSettings::UserSave() {
  // With no handler assigned, nothing happens, and nothing is pushed to the forms either.
  if (!OnUserSave) return;
  for (TSetorra* setting : settings_) OnUserSave(this, setting);
}

void TPAppSettings::UserRestore() {
  if (!OnUserRestore) return;
  for (TSetorra* setting : settings_) OnUserRestore(this, setting);
  PushToLinked();
}

void TPAppSettings::ReadSettingsList(TReader* Reader) {
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    const std::string name = Reader->ReadString();
    const bool encrypted = Reader->ReadBoolean();
    // Owned here, so that they are still there for the save as this component goes.
    auto* setting = new TSetorra(this);
    setting->SetName(name);
    setting->SetEncrypted(encrypted);
    // Each change to a setting is forwarded at once to the form settings, on every linked form,
    // that name it.
    setting->OnChange = [this](TObject* Sender) { PushSetting(static_cast<TSetorra*>(Sender)); };
    settings_.push_back(setting);
  }
  Reader->ReadListEnd();
}

void TPAppSettings::Loaded() {
  TSetorras::Loaded();
  // If the restore throws, loaded_ stays false, and the destructor then skips its save.
  if (!ComponentState().Contains(csDesigning)) RestoreInSequence(pslStream);
  loaded_ = true;
  PushToLinked();
}

void TPAppSettings::Link(TPFormSettings* FormSettings) {
  // A form that is already linked is not added a second time, but it still gets a full push of the
  // current values on every call.
  if (std::find(linked_.begin(), linked_.end(), FormSettings) == linked_.end()) linked_.push_back(FormSettings);
  PushTo(FormSettings);
}

void TPAppSettings::Unlink(TPFormSettings* FormSettings) {
  // Unlinking a form that was never linked does nothing.
  linked_.erase(std::remove(linked_.begin(), linked_.end(), FormSettings), linked_.end());
}

void TPAppSettings::PushToLinked() {
  for (TPFormSettings* form : linked_) PushTo(form);
}

void TPAppSettings::PushTo(TPFormSettings* FormSettings) {
  for (TSetorra* setting : settings_) PushSetting(setting, FormSettings);
}

void TPAppSettings::PushSetting(TSetorra* Setting) {
  for (TPFormSettings* form : linked_) PushSetting(Setting, form);
}

void TPAppSettings::PushSetting(TSetorra* Setting, TPFormSettings* FormSettings) {
  for (int i = 0; i < FormSettings->Count(); ++i) {
    TSetorra* formSetting = FormSettings->Settings(i);
    // The match is exact name equality, and an empty RelAppSetting is never matched. For example,
    // a form setting with RelAppSetting "Theme" takes the value of the app setting named "Theme".
    if (formSetting->RelAppSetting().empty() || formSetting->RelAppSetting() != Setting->Name()) continue;
    try {
      formSetting->AssignValue(Setting->Value());
    } catch (const Exception&) {
      // a value the bound property cannot take leaves it as it was
    }
  }
}

const TClassInfo& TPAppSettings::StaticClassInfo() {
  // The class adds no properties or events of its own. The CreateComponent factory lets streaming
  // construct it by class name.
  static const TClassInfo info("TPAppSettings", &TSetorras::StaticClassInfo(), {}, {}, CreateComponent<TPAppSettings>);
  return info;
}

// The comma expression registers the class during static initialisation and yields true to hold in
// the flag.
[[maybe_unused]] static const bool appSettingsRegistered = (RegisterClass(TPAppSettings::StaticClassInfo()), true);
