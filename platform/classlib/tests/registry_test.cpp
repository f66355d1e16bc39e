/*
 * Exercises TRegistry and TRegIniFile against a registry that each test sets up by creating a
 * ScopedMachineRoot first. Values are written through one TRegistry and read back through another,
 * so a round trip goes through the stored data rather than through one object's state. The tests
 * also cover which reads raise ERegistryException and which quietly return a default, how OpenKey
 * resolves relative and rooted paths from the current key, and the order DeleteKey needs.
 * TRegIniFile is checked as a layer that maps each section onto a subkey of its base path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "classlib/registry.h"
#include "classlib/strings.h"
#include "win32/testing/machine_root.h"

namespace {

// Copies the list into a vector so EXPECT_EQ compares whole lists and prints every line on a
// failure.
std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

}  // namespace

TEST(TRegistry, ValuesRoundTripWithTheirTypes) {
  ScopedMachineRoot root;
  TRegistry reg;
  // A fresh TRegistry starts at HKEY_CURRENT_USER, so the relative paths below open under that
  // key.
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Software\\Halvetra\\Tarnquill\\fmLogo", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Halvetra\\Tarnquill\\fmLogo");
  reg.WriteString("ScreenRes", "800x600");
  reg.WriteInteger("Left", -20);
  reg.WriteBool("LogoCheck", true);
  const unsigned char block[5] = {4, 0, 0, 0, 1};
  reg.WriteBinaryData("MainForm", block, sizeof block);
  reg.WriteString("Empty", "");
  reg.CloseKey();

  TRegistry again;
  // A leading backslash and different letter case still reach the key written above, so paths are
  // matched from the root and without regard to case.
  ASSERT_TRUE(again.OpenKey("\\Software\\halvetra\\TARNQUILL\\fmlogo", false));
  EXPECT_EQ(again.ReadString("screenres"), "800x600");
  EXPECT_EQ(again.ReadString("Empty"), "");
  // A missing string reads as "" without raising, whereas a missing integer raises (see the next
  // test).
  EXPECT_EQ(again.ReadString("Absent"), "");
  EXPECT_EQ(again.ReadInteger("Left"), -20);
  EXPECT_TRUE(again.ReadBool("LogoCheck"));
  unsigned char back[8] = {};
  // The return is the number of bytes stored, 5, not the buffer's 8. A missing value returns 0.
  EXPECT_EQ(again.ReadBinaryData("MainForm", back, sizeof back), 5);
  EXPECT_EQ(std::memcmp(back, block, 5), 0);
  EXPECT_EQ(again.ReadBinaryData("Absent", back, sizeof back), 0);
  TRegDataInfo info;
  ASSERT_TRUE(again.GetDataInfo("ScreenRes", info));
  EXPECT_EQ(info.RegData, rdString);
  // "800x600" is 7 characters, and the size of 8 counts its terminating NUL.
  EXPECT_EQ(info.DataSize, 8);
  EXPECT_EQ(again.GetDataType("Left"), rdInteger);
  // -1, not 0, marks a value that does not exist.
  EXPECT_EQ(again.GetDataSize("Absent"), -1);
}

// A read of the wrong kind raises with the value's name in the message. So does a binary read into
// a buffer smaller than the stored 3 bytes, and a binary read of a string value.
TEST(TRegistry, TypeMismatchesAndMissingIntegersRaise) {
  ScopedMachineRoot root;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Test", true));
  reg.WriteString("Text", "123");
  reg.WriteInteger("Number", 5);
  const char bytes[3] = {1, 2, 3};
  reg.WriteBinaryData("Bytes", bytes, 3);
  try {
    reg.ReadInteger("Text");
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Invalid data type for 'Text'");
  }
  EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
  char small[2];
  EXPECT_THROW(reg.ReadBinaryData("Bytes", small, sizeof small), ERegistryException);
  EXPECT_THROW(reg.ReadBinaryData("Text", small, sizeof small), ERegistryException);
  try {
    reg.ReadInteger("Absent");
    FAIL();
  } catch (const ERegistryException& e) {
    // A missing integer gives a different message from a type mismatch, so the two can be told
    // apart.
    EXPECT_EQ(e.Message, "Failed to get data for 'Absent'");
  }
}

TEST(TRegistry, RelativeKeysOpenFromTheCurrentKey) {
  ScopedMachineRoot root;
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Nothing", false));
  // A failed open leaves no key current, not the previous one.
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  ASSERT_TRUE(reg.OpenKey("Software", true));
  // Without a leading backslash the path is appended to the current key, which gives
  // Software\Firm\App.
  ASSERT_TRUE(reg.OpenKey("Firm\\App", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firm\\App");
  // An empty path reopens the current key and leaves the path unchanged.
  ASSERT_TRUE(reg.OpenKey("", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firm\\App");
  ASSERT_TRUE(reg.OpenKey("\\Software\\Firm", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firm");
  EXPECT_TRUE(reg.KeyExists("App"));
  // KeyExists accepts both forms: relative to the current key, or rooted with a backslash.
  EXPECT_TRUE(reg.KeyExists("\\Software"));
  EXPECT_FALSE(reg.KeyExists("Other"));
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // Changing the root closes the current key. The key written under HKEY_CURRENT_USER is then not
  // found under HKEY_LOCAL_MACHINE.
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_FALSE(reg.KeyExists("Software\\Firm"));
}

TEST(TRegistry, EnumeratesAndDeletesWithoutLosingSubKeys) {
  ScopedMachineRoot root;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Form\\laJokeFile\\Font", true));
  reg.WriteString("Name", "Arial");
  ASSERT_TRUE(reg.OpenKey("\\Software\\Form\\laJokeFile", false));
  reg.WriteString("Caption", "x");
  reg.WriteInteger("Color", 255);
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"Caption", "Color"}));
  // The same list is reused, so GetKeyNames must replace the value names rather than add to them.
  reg.GetKeyNames(&names);
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"Font"}));
  EXPECT_TRUE(reg.HasSubKeys());
  EXPECT_TRUE(reg.DeleteValue("Caption"));
  EXPECT_FALSE(reg.ValueExists("Caption"));
  // Deleting a value that is already gone reports false.
  EXPECT_FALSE(reg.DeleteValue("Caption"));

  ASSERT_TRUE(reg.OpenKey("\\Software\\Form", false));
  // DeleteKey refuses a key that still has subkeys and leaves them in place, so children must be
  // deleted first, as the next lines do.
  EXPECT_FALSE(reg.DeleteKey("laJokeFile"));
  EXPECT_TRUE(reg.KeyExists("laJokeFile\\Font"));
  EXPECT_TRUE(reg.DeleteKey("laJokeFile\\Font"));
  EXPECT_TRUE(reg.DeleteKey("laJokeFile"));
  EXPECT_FALSE(reg.KeyExists("laJokeFile"));
}

TEST(TRegIniFile, SectionsAreSubKeys) {
  ScopedMachineRoot root;
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    reg.WriteString("Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp");
    reg.WriteInteger("Number", 9);
  }
  // Every section name below is a path relative to Software, and reads of a missing value or a
  // missing section both return the default given.
  TRegIniFile ini("Software");
  const std::string section = "Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  EXPECT_EQ(ini.ReadString(section, "Startup", ""), "C:\\WINDOWS\\Start Menu\\Programs\\StartUp");
  EXPECT_EQ(ini.ReadString(section, "Absent", "none"), "none");
  EXPECT_EQ(ini.ReadString("No\\Such\\Key", "Startup", "none"), "none");
  EXPECT_EQ(ini.ReadInteger(section, "Number", 0), 9);
  // Reading a section does not leave that section as the current key. The ini object stays at its
  // base path.
  EXPECT_EQ(ini.CurrentPath(), "Software");

  ini.WriteInteger("Logo", "Time", 30);
  ini.WriteBool("Logo", "Shut", true);
  ini.WriteString("Logo", "Library", "c:\\logos");
  EXPECT_EQ(ini.ReadInteger("Logo", "Time", 0), 30);
  // The integer written under Time reads back as text "30". Library holds text that is not a
  // number, so reading it as an integer gives the default -1.
  EXPECT_EQ(ini.ReadString("Logo", "Time", ""), "30");
  EXPECT_TRUE(ini.ReadBool("Logo", "Shut", false));
  EXPECT_EQ(ini.ReadInteger("Logo", "Library", -1), -1);

  TStringList list;
  // Section names are matched without regard to case, and the names come back in the order they
  // were written.
  ini.ReadSection("logo", &list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Time", "Shut", "Library"}));
  ini.ReadSectionValues("Logo", &list);
  EXPECT_EQ(list.Values("Library"), "c:\\logos");
  ini.ReadSections(&list);
  // ReadSections lists the subkeys directly under Software, which are Logo and the first component
  // of the long section path.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Logo", "Microsoft"}));
  ini.DeleteKey("Logo", "Time");
  // After DeleteKey removes the value, its read falls back to the default of -5.
  EXPECT_EQ(ini.ReadInteger("Logo", "Time", -5), -5);
  ini.EraseSection("Logo");
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Microsoft"}));
}
