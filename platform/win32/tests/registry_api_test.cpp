/*
 * Drives the Win32 registry calls against hives kept as text files under the fixture's root, and
 * checks results, sizes and error codes against what Windows returns. Each test creates keys
 * through the API and often reads the hive file back to see what reached disk. It then closes
 * every handle it opened. The fixture supplies root, CreateKey, SetString, QueryString and the
 * hive file helpers. The last test times name lookups in a large key, in child processes, against
 * a control of repeated reads of one value.
 */
#include <cstdio>
#include <cstring>

#include "host/testing/resource_use.h"
#include "host/testing/time_limits.h"
#include "registry_test_support.h"
#include "win32/registry_file.h"

namespace {

using RegistryCalls = MachineRootTest;

// Copies the text bytes as they are; withNul appends the terminating zero a REG_SZ normally
// carries, so Bytes("bare", false) is four bytes and Bytes("", true) is a single zero.
std::vector<BYTE> Bytes(std::string_view text, bool withNul) {
  std::vector<BYTE> data(text.begin(), text.end());
  if (withNul) data.push_back(0);
  return data;
}

// One value to store and to expect back byte for byte: its name, its registry type and its raw
// data.
struct StoredValue {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
};

// Each case is written through RegSetValueExA and the hive text is checked and extended on disk.
// Every value must then come back with its type and exact bytes, including a string stored without
// its NUL and an empty binary.
TEST_F(RegistryCalls, EveryTypeComesBackFromTheHiveFile) {
  const std::vector<StoredValue> cases = {
      {"LastUsedDir", REG_SZ, Bytes(R"(C:\My Documents\"logos")", true)},
      {"", REG_SZ, Bytes("the default", true)},
      {"a \"quoted\" = [name]", REG_SZ, Bytes("", true)},
      {"back\\slash", REG_SZ, Bytes("two\r\nlines", true)},
      {"NoNul", REG_SZ, Bytes("bare", false)},
      {"LastUsedIndex", REG_DWORD, {3, 0, 0, 0}},
      {"Left", REG_DWORD, {0xf6, 0xff, 0xff, 0xff}},
      {"MainForm", REG_BINARY, {4, 0, 0, 0, 1}},
      {"Empty", REG_BINARY, {}},
      {"Expand", REG_EXPAND_SZ, Bytes("%windir%", true)},
      {"Multi", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
  };
  // The handle stays open across the file rewrite, so the queries below go through a key opened
  // before the file changed.
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Ostrelle\\Corvane 2.0");
  for (const StoredValue& c : cases)
    ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS)
        << c.name;

  // The same text as a new file: the next call has to read it back from disk.
  const auto file = HiveFile(root, "HKEY_CURRENT_USER");
  const std::string text = FileText(file);
  // In the file the backslashes are doubled and the quotes escaped, so C:\My Documents\"logos" is
  // stored as "C:\\My Documents\\\"logos\"" between its outer quotes, with CR LF ending the line.
  EXPECT_NE(text.find("\"LastUsedDir\"=\"C:\\\\My Documents\\\\\\\"logos\\\"\"\r\n"), std::string::npos) << text;
  // A DWORD is written as eight hex digits: 3 becomes dword:00000003.
  EXPECT_NE(text.find("\"LastUsedIndex\"=dword:00000003\r\n"), std::string::npos) << text;
  // The appended section repeats the header of a key already in the file, so Marker must be merged
  // into that same key for the read below to find it.
  WriteFileText(file, text + "[HKEY_CURRENT_USER\\Software\\Ostrelle\\Corvane 2.0]\r\n\"Marker\"=\"on disk\"\r\n");
  EXPECT_EQ(QueryString(key, "Marker"), "on disk");

  for (const StoredValue& c : cases) {
    // Every case is under 64 bytes, so the buffer never draws ERROR_MORE_DATA; size is reset on
    // each pass because the call overwrites it with the stored length.
    DWORD type = 0, size = 64;
    BYTE data[64];
    ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    // Comparing size bytes rather than a string is what lets NoNul, Empty and Multi show that no
    // terminator was added or dropped.
    EXPECT_EQ(std::vector<BYTE>(data, data + size), c.data) << c.name;
  }
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, NamesMatchWithoutRegardToCaseAndKeepTheirStoredCase) {
  // The key is created in mixed case and opened below in other cases; both handles must reach the
  // same key.
  HKEY created = CreateKey(HKEY_LOCAL_MACHINE, "Software\\Halvetra\\Tarnquill\\fmLogo");
  ASSERT_EQ(SetString(created, "ScreenRes", "640x480"), ERROR_SUCCESS);
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\halvetra\\TARNQUILL\\FMLOGO", 0, KEY_READ, &opened),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(opened, "screenres"), "640x480");
  // Writing through a differently cased name replaces the data of ScreenRes instead of adding a
  // second value, as the read through created shows.
  ASSERT_EQ(SetString(opened, "SCREENRES", "800x600"), ERROR_SUCCESS);
  EXPECT_EQ(QueryString(created, "ScreenRes"), "800x600");

  char name[32];
  DWORD size = sizeof name;
  // Enumeration reports the value name as first stored, not as last written.
  ASSERT_EQ(RegEnumValueA(created, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "ScreenRes");
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
  // "software" opens the key created as "Software", and its sub-key is listed with the case it was
  // created with.
  ASSERT_EQ(RegEnumKeyA(software, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Halvetra");
  // The section header in the file likewise keeps the case the key was created with.
  EXPECT_NE(FileText(HiveFile(root, "HKEY_LOCAL_MACHINE"))
                .find("[HKEY_LOCAL_MACHINE\\Software\\Halvetra\\Tarnquill\\fmLogo]"),
            std::string::npos);
  for (HKEY k : {created, opened, software}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, QueriesReportSizesAsWindowsDoes) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
  ASSERT_EQ(SetString(key, "PATH", "C:\\MSINFO32.EXE"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  // Null data with a size pointer asks only for the length and type: "C:\MSINFO32.EXE" is 15
  // characters, and with the NUL that makes 16.
  EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 16u);  // the NUL counts
  // A sentinel: the too-small query must fail with ERROR_MORE_DATA, report the 16 bytes needed and
  // leave the buffer untouched.
  char small[8] = "xxxxxxx";
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 16u);
  EXPECT_STREQ(small, "xxxxxxx");
  // A buffer of exactly 16 bytes is enough.
  char exact[16];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size), ERROR_SUCCESS);
  EXPECT_STREQ(exact, "C:\\MSINFO32.EXE");
  type = 0;
  // The type alone can be asked for with both data and size null, and the name matches without
  // regard to case.
  EXPECT_EQ(RegQueryValueExA(key, "path", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // A data buffer without a size pointer is refused.
  EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
            ERROR_INVALID_PARAMETER);

  // The default value is reached by a null name and by an empty one alike.
  EXPECT_EQ(QueryString(key, nullptr), "default");
  EXPECT_EQ(QueryString(key, ""), "default");
  LONG status = 0;
  // QueryString reports the call's status through its optional third argument; a missing value
  // gives ERROR_FILE_NOT_FOUND.
  QueryString(key, "Missing", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, EnumerationAndInformation) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Halvetra\\Tarnquill\\fmLogo");
  // Sub-keys are created out of order and closed at once; only their names matter here.
  for (const char* sub : {"seFirst", "cbTiled", "laJokeFile", "Bar_2"}) RegCloseKey(CreateKey(key, sub));
  ASSERT_EQ(SetString(key, "ScreenRes", "640x480"), ERROR_SUCCESS);
  const DWORD left = 10;
  ASSERT_EQ(RegSetValueExA(key, "Left", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&left), 4), ERROR_SUCCESS);
  const BYTE check[] = {4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(RegSetValueExA(key, "LogoCheck", 0, REG_BINARY, check, sizeof check), ERROR_SUCCESS);

  std::vector<std::string> subKeys;
  char name[64];
  DWORD size = sizeof name;
  // A nonzero sentinel, so the RegQueryInfoKeyA call below must overwrite it with zero.
  FILETIME time{1, 1};
  for (DWORD i = 0;
       (size = sizeof name, RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, &time)) == ERROR_SUCCESS;
       ++i) {
    // The size written back excludes the NUL.
    EXPECT_EQ(size, std::strlen(name));
    subKeys.push_back(name);
  }
  // Sub-keys come back sorted without regard to case, whatever order they were created in, while
  // the values below come back in the order they were set.
  EXPECT_EQ(subKeys, (std::vector<std::string>{"Bar_2", "cbTiled", "laJokeFile", "seFirst"}));
  // Index 4 is one past the last of the four sub-keys.
  EXPECT_EQ(RegEnumKeyA(key, 4, name, sizeof name), ERROR_NO_MORE_ITEMS);
  size = 10;  // "laJokeFile" needs 11 with its NUL
  EXPECT_EQ(RegEnumKeyExA(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The size given to RegEnumKeyA counts the NUL, so 11 succeeds where RegEnumKeyExA failed with
  // 10.
  EXPECT_EQ(RegEnumKeyA(key, 2, name, 11), ERROR_SUCCESS);

  std::vector<std::string> values;
  std::vector<DWORD> types;
  for (DWORD i = 0;; ++i) {
    DWORD type = 0;
    size = sizeof name;
    const LONG status = RegEnumValueA(key, i, name, &size, nullptr, &type, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    values.push_back(name);
    types.push_back(type);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"ScreenRes", "Left", "LogoCheck"}));
  EXPECT_EQ(types, (std::vector<DWORD>{REG_SZ, REG_DWORD, REG_BINARY}));
  // Four bytes fit the DWORD Left but not the 20 bytes of LogoCheck; on ERROR_MORE_DATA, dataSize
  // reports the 20 needed.
  BYTE data[4];
  DWORD dataSize = sizeof data;
  size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 2, name, &size, nullptr, nullptr, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, sizeof check);
  dataSize = sizeof data;
  size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 1, name, &size, nullptr, nullptr, data, &dataSize), ERROR_SUCCESS);
  EXPECT_EQ(dataSize, 4u);
  EXPECT_EQ(std::memcmp(data, &left, 4), 0);
  size = 4;  // "Left" needs 5
  EXPECT_EQ(RegEnumValueA(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  // classLength 7 and className "x" are sentinels; no key here has a class, so both must come back
  // empty.
  DWORD subCount = 0, maxSub = 0, valueCount = 0, maxName = 0, maxData = 0, classLength = 7;
  char className[8] = "x";
  ASSERT_EQ(RegQueryInfoKeyA(key, className, &classLength, nullptr, &subCount, &maxSub, nullptr, &valueCount, &maxName,
                             &maxData, nullptr, &time),
            ERROR_SUCCESS);
  EXPECT_EQ(subCount, 4u);
  EXPECT_EQ(maxSub, 10u);  // "laJokeFile"
  EXPECT_EQ(valueCount, 3u);
  EXPECT_EQ(maxName, 9u);  // "ScreenRes" and "LogoCheck"
  EXPECT_EQ(maxData, sizeof check);
  EXPECT_EQ(classLength, 0u);
  EXPECT_STREQ(className, "");
  // The last write time comes back as zero, replacing the sentinel 1,1.
  EXPECT_EQ(time.dwLowDateTime | time.dwHighDateTime, 0u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, DeletingKeepsEverySubKeysValues) {
  HKEY form = CreateKey(HKEY_CURRENT_USER, "Software\\Halvetra\\Tarnquill\\fmLogo");
  HKEY control = CreateKey(form, "seFirst");
  ASSERT_EQ(SetString(control, "Value", "24"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(form, "Left", "1"), ERROR_SUCCESS);

  // Value deletion matches without regard to case, and a second delete finds nothing.
  EXPECT_EQ(RegDeleteValueA(form, "LEFT"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(form, "Left"), ERROR_FILE_NOT_FOUND);
  // The form key has no values left but a sub-key with one: it stays.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Halvetra\\Tarnquill\\fmLogo"), ERROR_ACCESS_DENIED);
  // The refused delete left the sub-key and its value in place.
  EXPECT_EQ(QueryString(control, "Value"), "24");
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Halvetra\\Tarnquill\\fmLogo\\Missing"), ERROR_FILE_NOT_FOUND);
  // An empty sub-key name is refused rather than deleting the key itself.
  EXPECT_EQ(RegDeleteKeyA(form, ""), ERROR_INVALID_PARAMETER);

  // Deleting the sub-key invalidates handles still open on it: calls through control return
  // ERROR_KEY_DELETED, though closing it still succeeds below.
  EXPECT_EQ(RegDeleteKeyA(form, "SEFIRST"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(control, "Value", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExA(control, "Value", 0, REG_SZ, nullptr, 0), ERROR_KEY_DELETED);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExA(form, "seFirst", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  // With its only sub-key gone the form key can now be deleted, and no line of the hive file names
  // it any more.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Halvetra\\Tarnquill\\fmLogo"), ERROR_SUCCESS);
  EXPECT_EQ(FileText(HiveFile(root, "HKEY_CURRENT_USER")).find("fmLogo"), std::string::npos);
  for (HKEY k : {form, control}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, OpeningCreatingAndHandles) {
  // A nonzero junk handle shows that the failed open writes nullptr into its out parameter.
  HKEY key = (HKEY)(uintptr_t)0x1234;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ostrelle\\Corvane 2.0", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);

  DWORD disposition = 0;
  // A trailing backslash is accepted, and the first create reports REG_CREATED_NEW_KEY.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Ostrelle\\Corvane 2.0\\", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  HKEY again = nullptr;
  // Creating again in other case opens the existing key under a new handle, and writes through one
  // are seen through the other.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\ostrelle\\corvane 2.0", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_NE(again, key);
  ASSERT_EQ(SetString(key, "LastUsedDir", "C:\\"), ERROR_SUCCESS);
  EXPECT_EQ(QueryString(again, "LastUsedDir"), "C:\\");

  HKEY same = nullptr;
  // An empty path in RegOpenKeyA and a null one in RegCreateKeyA hand back the same handle rather
  // than a new one.
  EXPECT_EQ(RegOpenKeyA(key, "", &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key);
  EXPECT_EQ(RegCreateKeyA(key, nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key);
  HKEY viaOld = nullptr;
  // The older RegCreateKeyA and RegOpenKeyA create and open as their Ex forms do.
  EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Ostrelle\\New", &viaOld), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Ostrelle\\New", &same), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
  // A root given as a plain 32-bit number, as a run time passing a Long does.
  HKEY asNumber = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
  // 0x80000001 is the standard value of HKEY_CURRENT_USER, so this opens the key created above
  // under that root.
  EXPECT_EQ(RegOpenKeyExA(asNumber, "Software\\Ostrelle\\Corvane 2.0", 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);

  // A leading backslash or an empty component is a bad path name, while a line break inside a
  // component is an invalid parameter; create and open must agree on both.
  const struct {
    const char* path;
    LONG status;
  } badPaths[] = {
      {"\\Software", ERROR_BAD_PATHNAME},
      {"Software\\\\Ostrelle", ERROR_BAD_PATHNAME},
      {"Software\\Line\nBreak", ERROR_INVALID_PARAMETER},
  };
  for (const auto& bad : badPaths) {
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, bad.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &same, nullptr),
              bad.status)
        << bad.path;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, bad.path, 0, KEY_READ, &same), bad.status) << bad.path;
  }
  // A value name holding a carriage return is refused, and so are null data with a nonzero size, a
  // volatile key and a null result pointer.
  EXPECT_EQ(SetString(key, "Line\rBreak", "x"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(key, "NoData", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &same, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);

  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  for (HKEY k : {key, again, viaOld}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // A handle closes only once, and closing null fails, while closing a predefined root succeeds.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
  // QueryString on a closed handle yields an empty string.
  EXPECT_EQ(QueryString(key, "LastUsedDir"), "");
  EXPECT_EQ(RegOpenKeyExA(nullptr, "Software", 0, KEY_READ, &same), ERROR_INVALID_HANDLE);
  // A closed handle fails even with the null path that returns the handle itself while it is open.
  EXPECT_EQ(RegOpenKeyA(key, nullptr, &same), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryCalls, TheUserHiveStartsWithTheStartUpFolder) {
  HKEY folders = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                          KEY_READ, &folders),
            ERROR_SUCCESS);
  // The user hive already holds the Startup folder value before anything has been written.
  EXPECT_EQ(QueryString(folders, "Startup"), "C:\\WINDOWS\\Start Menu\\Programs\\StartUp");
  EXPECT_FALSE(std::filesystem::exists(HiveFile(root, "HKEY_CURRENT_USER"))) << "reading writes nothing";

  // The other roots start with no sub-keys and no values; the counts start at 1, so a call that
  // left them unset would fail.
  for (HKEY other : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS}) {
    DWORD subKeys = 1, values = 1;
    ASSERT_EQ(RegQueryInfoKeyA(other, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys + values, 0u);
  }

  // The first write creates the user hive file, and the file must hold the Startup section
  // alongside the new key.
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Ostrelle");
  EXPECT_NE(FileText(HiveFile(root, "HKEY_CURRENT_USER"))
                .find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
                      "\"Startup\"=\"C:\\\\WINDOWS\\\\Start Menu\\\\Programs\\\\StartUp\"\r\n"),
            std::string::npos);
  for (HKEY k : {folders, key}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

// Formats n into a 32-byte buffer; snprintf truncates anything longer.
std::string NumberedName(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// A key of many values read one by one by name costs about what as many reads of its first value
// cost: the same calls, locks and hive, with the value found at once.
TEST_F(RegistryCalls, ValuesOfALargeKeyAreFoundByNameAtTheCostOfTheFirst) {
  constexpr int kValues = 100000;
  // Generous beside the aim of one, for processor time on a busy machine; a search through the
  // values costs tens of times the control.
  constexpr double kTimesTheControl = 3;
  // The hive is built with the tree classes and written as a single file; the API calls below then
  // find it on disk.
  registry::Key hive("HKEY_CURRENT_USER");
  registry::Key& key = hive.AddSubKey("Software").AddSubKey("Many");
  // Each value's data is n as a little-endian DWORD, and n below 100000 needs only the low three
  // bytes: 70000 (0x11170) gives 0x70, 0x11, 0x01, 0.
  for (int n = 0; n < kValues; ++n)
    key.SetValue(NumberedName("Value %06d", n), REG_DWORD,
                 {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16), 0});
  std::filesystem::create_directories(root.Path() / "registry");
  WriteFileText(HiveFile(root, "HKEY_CURRENT_USER"), registry::FormatHive(hive));

  // Builds a closure for a child process: it opens Software\Many and reads kValues values, either
  // the first one every time (sameName) or each in turn, returning "read" or the first mismatch.
  const auto readEach = [](const char* format, bool sameName) {
    return [format, sameName] {
      HKEY many = nullptr;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Many", 0, KEY_READ, &many) != ERROR_SUCCESS)
        return std::string("no key");
      for (int n = 0; n < kValues; ++n) {
        DWORD data = 0, size = sizeof data;
        const std::string name = NumberedName(format, sameName ? 0 : n);
        if (RegQueryValueExA(many, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) !=
                ERROR_SUCCESS ||
            data != static_cast<DWORD>(sameName ? 0 : n))
          return "wrong " + name;
      }
      RegCloseKey(many);
      return std::string("read");
    };
  };
  // The control reads "Value 000000" kValues times, a value found at once. The measured run asks
  // for each value under a name whose case differs from the stored one, such as "vALUE 000042".
  const ResourceUse control = MeasureInChild(readEach("Value %06d", true));
  const ResourceUse use = MeasureInChild(readEach("vALUE %06d", false));
  ASSERT_EQ(control.Outcome, "read");
  ASSERT_EQ(use.Outcome, "read");
  // kBuildSkew scales the bound along with kTimesTheControl, and the control's time is printed on
  // failure.
  EXPECT_LT(use.Seconds, kBuildSkew * kTimesTheControl * control.Seconds) << "control " << control.Seconds << " s";
}

}  // namespace
