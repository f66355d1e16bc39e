/*
 * Tests TIniFile against a file that SetUp writes under a ScopedMachineRoot and that the fixture's
 * ini member opens by the path "c:\\jokes.txt". The file has CRLF line ends, a comment line, a
 * quoted value with spaces around it, a hexadecimal and a malformed integer, a commented-out key
 * and a line with no '='. The tests check case-insensitive reads with defaults, listing of
 * sections, keys and name=value pairs, and writes, key deletion and section erasure read back
 * through the same object.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inifiles.h"
#include "classlib/strings.h"
#include "win32/testing/machine_root.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hidden's line starts with ';' and so stays a comment, and "Q: line" in Data has no '=' in
    // it.
    std::ofstream(root.DriveC() / "jokes.txt", std::ios::binary) << "; a joke file\r\n"
                                                                    "[Header]\r\n"
                                                                    "Description = \"Why, oh why?\" \r\n"
                                                                    "format=q&a\r\n"
                                                                    "Count=0x1F\r\n"
                                                                    "Bad=12x\r\n"
                                                                    "On=1\r\n"
                                                                    ";Hidden=yes\r\n"
                                                                    "[Data]\r\n"
                                                                    "Q: line\r\n";
  }
  // Members are built before SetUp runs, in declaration order, so root exists before ini is
  // constructed and both exist before the file is written.
  ScopedMachineRoot root;
  TIniFile ini{"c:\\jokes.txt"};
};

// Copies the list into a vector so that EXPECT_EQ can compare every line and print them when a
// check fails.
std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

}  // namespace

TEST_F(IniFileTest, ReadsWithoutRegardToCaseTrimmedAndUnquoted) {
  struct Case {
    const char *section, *key, *expected;
  };
  // Section and key names match in any case, and the default comes back for a commented-out key,
  // an absent key and an absent section alike.
  const Case cases[] = {{"Header", "Description", "Why, oh why?"},
                        {"HEADER", "FORMAT", "q&a"},
                        {"header", "Hidden", "default"},
                        {"Header", "Missing", "default"},
                        {"Nowhere", "Format", "default"}};
  // The key is streamed into the failure message so that a failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.key;
  // "0x1F" is read as hexadecimal: 1 × 16 + 15 = 31.
  EXPECT_EQ(ini.ReadInteger("Header", "Count", -1), 31);
  // "12x" is not a whole number, so the default -1 is returned.
  EXPECT_EQ(ini.ReadInteger("Header", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("Header", "Missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Header", "On", false));
  EXPECT_TRUE(ini.ReadBool("Header", "Missing", true));
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues) {
  TStringList list;
  ini.ReadSections(&list);
  // Sections come back in file order.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Header", "Data"}));
  ini.ReadSection("header", &list);
  // Keys keep their spelling in the file, such as "format" in lower case, even though the section
  // was asked for as "header". The commented-out Hidden is not listed.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Description", "format", "Count", "Bad", "On"}));
  ini.ReadSectionValues("Header", &list);
  EXPECT_EQ(list.Values("Description"), "Why, oh why?");
  // The name is matched in any case, and the value is the raw text "0x1F", not the number.
  EXPECT_EQ(list.Values("COUNT"), "0x1F");
  EXPECT_TRUE(ini.SectionExists("DATA"));
  EXPECT_FALSE(ini.SectionExists("Other"));
  EXPECT_TRUE(ini.ValueExists("Header", "ON"));
  EXPECT_FALSE(ini.ValueExists("Header", "Hidden"));
}

TEST_F(IniFileTest, WritesDeletesAndErases) {
  ini.WriteString("Header", "Description", "New");
  // Options is not in the file, so this write has to create the section.
  ini.WriteInteger("Options", "Time", 30);
  ini.WriteBool("Options", "Shut", true);
  EXPECT_EQ(ini.ReadString("header", "description", ""), "New");
  EXPECT_EQ(ini.ReadInteger("Options", "Time", 0), 30);
  // WriteBool stores true as the text "1".
  EXPECT_EQ(ini.ReadString("Options", "Shut", ""), "1");
  ini.DeleteKey("Options", "Time");
  EXPECT_FALSE(ini.ValueExists("Options", "Time"));
  ini.EraseSection("Options");
  EXPECT_FALSE(ini.SectionExists("Options"));
}
