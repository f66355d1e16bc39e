/*
 * Tests the slot settings kept under kSlotSettingsKey in HKEY_CURRENT_USER: the last folder, the
 * filter index and the window position. ReadSlotSettings takes the start folder and the default
 * position from its caller, fills in missing or mistyped values from them and creates the key on
 * first use. WriteSlotSettings stores all four values.
 */
#include "slots/slot_settings.h"

#include <gtest/gtest.h>

#include "slot_test_files.h"
#include "classlib/registry.h"

namespace {

class SlotSettings : public MachineRootTest {
 protected:
  // The key is opened with creation allowed. A failed ASSERT here ends only this helper, not the
  // calling test.
  static void Write(const std::function<void(TRegistry&)>& write) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kSlotSettingsKey, true));
    write(registry);
  }
};

TEST_F(SlotSettings, TheFirstStartCreatesTheKeyWithTheStartFolderAndTheFirstFilter) {
  const TSlotSettings first = ReadSlotSettings("C:\\Corvane", 120, 80);
  EXPECT_EQ(first.LastUsedDir, "C:\\Corvane");
  EXPECT_EQ(first.LastUsedIndex, 0);
  EXPECT_EQ(first.Left, 120);
  EXPECT_EQ(first.Top, 80);
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(kSlotSettingsKey, false));
  EXPECT_EQ(registry.ReadString("LastUsedDir"), "C:\\Corvane");
  EXPECT_EQ(registry.ReadInteger("LastUsedIndex"), 0);
  // The first read writes the folder and the filter index but leaves the position unwritten.
  EXPECT_FALSE(registry.ValueExists("Left")) << "the position is written when the window closes";
}

TEST_F(SlotSettings, WrittenValuesComeBack) {
  WriteSlotSettings({"C:\\Pictures", 4, 33, 44});
  const TSlotSettings back = ReadSlotSettings("C:\\Corvane", 0, 0);
  EXPECT_EQ(back.LastUsedDir, "C:\\Pictures");
  EXPECT_EQ(back.LastUsedIndex, 4);
  EXPECT_EQ(back.Left, 33);
  EXPECT_EQ(back.Top, 44);
}

// A program that ended without closing its window leaves a key without some values.
TEST_F(SlotSettings, MissingOrMistypedValuesTakeTheirDefaults) {
  // The index is stored as a string and Left is not written, so they fall back to 0 and the
  // caller's 10. Top keeps its stored 7.
  Write([](TRegistry& r) {
    r.WriteString("LastUsedIndex", "three");
    r.WriteInteger("Top", 7);
  });
  const TSlotSettings s = ReadSlotSettings("C:\\Corvane", 10, 20);
  EXPECT_EQ(s.LastUsedDir, "C:\\Corvane");
  EXPECT_EQ(s.LastUsedIndex, 0);
  EXPECT_EQ(s.Left, 10);
  EXPECT_EQ(s.Top, 7);
}

TEST_F(SlotSettings, TheFilterIndexIsHeldToTheNineEntries) {
  // Stored indexes are clamped to the range 0 to 8: -3 reads as 0, and 9 or 1000 read as 8.
  for (const auto& [stored, read] : {std::pair{-3, 0}, {0, 0}, {8, 8}, {9, 8}, {1000, 8}}) {
    Write([&](TRegistry& r) { r.WriteInteger("LastUsedIndex", stored); });
    EXPECT_EQ(ReadSlotSettings("C:\\", 0, 0).LastUsedIndex, read) << stored;
  }
}

TEST_F(SlotSettings, AVanishedLastFolderFallsBackToTheStartFolder) {
  CreateDirectoryA("C:\\Pictures", nullptr);
  // The last folder is used only while it exists as a folder. An empty, vanished or file path
  // gives the start folder.
  EXPECT_EQ(UsableLastDir("C:\\Pictures", "C:\\Corvane"), "C:\\Pictures");
  EXPECT_EQ(UsableLastDir("C:\\Gone", "C:\\Corvane"), "C:\\Corvane");
  EXPECT_EQ(UsableLastDir("", "C:\\Corvane"), "C:\\Corvane");
  slot_test::WriteFile("C:\\file.txt", {1});
  EXPECT_EQ(UsableLastDir("C:\\file.txt", "C:\\Corvane"), "C:\\Corvane") << "a file is no folder";
}

}  // namespace
