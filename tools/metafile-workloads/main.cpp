// metafile-workloads OUTDIR: writes the metafiles whose drawing costs the player most, the
// one-rectangle A0 page to compare them with and an ordinary A0 drawing, one file each.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "win32/testing/metafile_workloads.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: metafile-workloads OUTDIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const metafile_test::Workload& w : metafile_test::CostlyMetafiles()) {
    std::ofstream out(folder / w.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << (folder / w.name) << "\n";
      return 1;
    }
    std::cout << w.name << " " << w.bytes.size() << "\n";
  }
  return 0;
}
