// Reading and writing a large hive: 1000 keys of 10 values each (strings, numbers, bytes), as
// text and through the registry calls, which lock, re-read and rewrite the hive file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "win32/registry.h"
#include "win32/registry_file.h"
#include "win32/testing/machine_root.h"

namespace {

// Builds 1000 keys "Control 0" .. "Control 999" under Software, with 10 values each. v % 3 picks
// the type: v = 0, 3, 6, 9 are strings, 1, 4, 7 are DWORDs, and 2, 5, 8 are 40-byte binaries.
registry::Key LargeHive() {
  registry::Key root("HKEY_CURRENT_USER");
  registry::Key& software = root.AddSubKey("Software");
  for (int k = 0; k < 1000; ++k) {
    registry::Key& key = software.AddSubKey("Control " + std::to_string(k));
    for (int v = 0; v < 10; ++v) {
      const std::string name = "Value " + std::to_string(v);
      switch (v % 3) {
        case 0: {
          // The number is k * 10 + v, unique across the hive; k = 7, v = 3 names "logo 73.bmp".
          const std::string text = "C:\\My Documents\\logo " + std::to_string(k * 10 + v) + ".bmp";
          key.SetValue(name, REG_SZ, {text.begin(), text.end() + 1});
          break;
        }
        // Four bytes: k truncated to a byte (k = 500 gives 244), then v, then two zeros.
        case 1: key.SetValue(name, REG_DWORD, {static_cast<BYTE>(k), static_cast<BYTE>(v), 0, 0}); break;
        default: key.SetValue(name, REG_BINARY, std::vector<BYTE>(40, static_cast<BYTE>(k)));
      }
    }
  }
  return root;
}

void ParseLargeHive(benchmark::State& state) {
  // Formatted once outside the loop, so only parsing is timed.
  const std::string text = registry::FormatHive(LargeHive());
  for (auto _ : state) {
    auto result = registry::ParseHive(text, "HKEY_CURRENT_USER");
    if (result.error) state.SkipWithError(result.error->message.c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void FormatLargeHive(benchmark::State& state) {
  const registry::Key root = LargeHive();
  // Every iteration formats the same unchanged tree, so the last size stands for all of them.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = registry::FormatHive(root);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A machine whose current-user hive is the large one.
const ScopedMachineRoot& MachineWithLargeHive() {
  // Static locals: one machine folder and one hive file per process, written by the lambda on
  // first call and shared by both registry-call benchmarks.
  static const ScopedMachineRoot root;
  static const bool written = [] {
    std::filesystem::create_directories(root.Path() / "registry");
    std::ofstream(root.Path() / "registry" / "HKEY_CURRENT_USER.reg", std::ios::binary)
        << registry::FormatHive(LargeHive());
    return true;
  }();
  (void)written;
  return root;
}

void QueryEveryValue(benchmark::State& state) {
  MachineWithLargeHive();
  for (auto _ : state) {
    // 1000 keys of 10 values each gives the 10000 items reported below.
    for (int k = 0; k < 1000; ++k) {
      HKEY key;
      const std::string path = "Software\\Control " + std::to_string(k);
      if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        state.SkipWithError("RegOpenKeyExA failed");
        return;
      }
      for (int v = 0; v < 10; ++v) {
        BYTE data[64];
        // size is reset for each value because the query overwrites it. 64 bytes hold the largest
        // value: a string of at most 29 characters plus its zero, or 40 binary bytes.
        DWORD type = 0, size = sizeof data;
        const std::string name = "Value " + std::to_string(v);
        if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS)
          state.SkipWithError("RegQueryValueExA failed");
      }
      RegCloseKey(key);
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void SetOneValue(benchmark::State& state) {
  MachineWithLargeHive();
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Control 500", 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
    state.SkipWithError("RegOpenKeyExA failed");
    return;
  }
  // n rises each iteration, so every call stores a different value under the name "Counter" in
  // Control 500.
  DWORD n = 0;
  for (auto _ : state) {
    ++n;
    if (RegSetValueExA(key, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n) != ERROR_SUCCESS)
      state.SkipWithError("RegSetValueExA failed");
  }
  RegCloseKey(key);
}

}  // namespace

BENCHMARK(QueryEveryValue)->Name("registry_query_10000_values/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SetOneValue)->Name("registry_set_value_in_large_hive/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseLargeHive)->Name("registry_hive_parse/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FormatLargeHive)->Name("registry_hive_format/ours")->Unit(benchmark::kMillisecond);
