// GIF, TIFF and bitmap files written by independent encoders (giflib's and libtiff's tools,
// ImageMagick) must decode to the pixels those tools' own decoders give. Each case is skipped when its tool is
// missing (scripts/setup --bench installs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/outside_tools.h"
#include "bmp_file_builder.h"
#include "gif_file_writer.h"
#include "pcx_file_builder.h"
#include "imaging/bmp_codec.h"
#include "imaging/gif_lzw.h"
#include "imaging/gif_reader.h"
#include "imaging/pcx_reader.h"
#include "imaging/tiff_lzw.h"
#include "imaging/tiff_reader.h"
#include "test_pictures.h"
#include "classlib/graphics_images.h"
#include "win32/testing/machine_root.h"

namespace {

namespace fs = std::filesystem;

// Red, green, blue per pixel, rows top to bottom.
struct Rgb {
  // A width of 0 marks a decoding that is missing. ReadPpm returns it on failure, and
  // ExpectSamePixels refuses it first.
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  // Reads the whole file; a file that cannot be opened yields an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the text header, then the raw bytes. An empty header gives a headerless file.
void WriteBytes(const fs::path& path, const std::string& header, const std::vector<std::uint8_t>& data) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A binary PPM (P6, maxval 255) as the tools write it.
Rgb ReadPpm(const fs::path& path) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  // Only the first 64 bytes are parsed as text, which is enough for the magic, size and maxval.
  // The min keeps shorter files in bounds.
  std::istringstream head(
      std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(file.size(), 64))));
  std::string magic;
  int maxval = 0;
  Rgb rgb;
  head >> magic >> rgb.width >> rgb.height >> maxval;
  if (magic != "P6" || maxval != 255) return {};
  // One whitespace byte follows maxval, and tellg points at it. For "P6\n301 203\n255\n", tellg is
  // 14 and the pixels start at 15.
  const std::size_t start = static_cast<std::size_t>(head.tellg()) + 1;
  rgb.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
  return rgb;
}

// Our reading of the bitmap: 24-bit pixels as they are, 1-bit set bits as white.
Rgb FromBitmap(TBitmap& bitmap) {
  Rgb rgb{bitmap.Width(), bitmap.Height(), {}};
  for (int y = 0; y < rgb.height; ++y)
    for (int x = 0; x < rgb.width; ++x) {
      if (bitmap.PixelFormat() == pf1bit) {
        // Bit 7 of each byte is the leftmost pixel. For x 10 the bit comes from byte 1, shifted
        // right by 5.
        const bool white = (RowOf(bitmap, y)[x / 8] >> (7 - x % 8)) & 1;
        rgb.bytes.insert(rgb.bytes.end(), 3, white ? 255 : 0);
        continue;
      }
      const COLORREF c = PixelAt(bitmap, x, y);
      rgb.bytes.insert(rgb.bytes.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  return rgb;
}

// Each channel within Tolerance of the tool's: 16-bit bitmaps' channels are widened differently.
void ExpectSamePixels(const Rgb& ours, const Rgb& theirs, int Tolerance = 0) {
  ASSERT_GT(theirs.width, 0) << "the tool's decoding is missing";
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  ASSERT_EQ(ours.bytes.size(), theirs.bytes.size());
  // Stops at the first byte out of tolerance. Byte i belongs to pixel i / 3. For example, i of
  // 1000 at width 301 is pixel 333, which is x 32, y 1.
  for (std::size_t i = 0; i < ours.bytes.size(); ++i)
    if (std::abs(ours.bytes[i] - theirs.bytes[i]) > Tolerance) {
      const std::size_t pixel = i / 3;
      FAIL() << "first difference at x " << pixel % static_cast<std::size_t>(ours.width) << ", y "
             << pixel / static_cast<std::size_t>(ours.width) << ": ours " << int{ours.bytes[i]} << ", theirs "
             << int{theirs.bytes[i]};
    }
}

Rgb ReadOurGif(const fs::path& path) {
  TBitmap bitmap;
  TVelmoraIOParams params(nullptr);
  // The GIF reader takes its LZW decoder through params; the count the call fills is not checked
  // here.
  params.GifLzwDecoder = GifLzwDecode;
  int count = 0;
  GIFReadFile(path.string(), bitmap, count, {}, params);
  return FromBitmap(bitmap);
}

Rgb ReadOurTiff(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  TVelmoraIOParams params(nullptr);
  // The TIFF reader likewise needs its LZW decoder set in params.
  params.TiffLzwDecoder = TiffLzwDecode;
  int count = 0;
  TIFFReadStream(bitmap, &stream, count, {}, params);
  return FromBitmap(bitmap);
}

Rgb ReadOurBmp(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  TVelmoraIOParams params(nullptr);
  // The stream's whole size is the length the reader may consume.
  BMPReadStream(&stream, bitmap, stream.Size(), {}, params);
  return FromBitmap(bitmap);
}

Rgb ReadOurPcx(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  TVelmoraIOParams params(nullptr);
  // Reads the same way as PcxLoad in the PCX tests.
  PCXReadStream(&stream, bitmap, params, {}, stream.Size());
  return FromBitmap(bitmap);
}

// A non-zero status, whether the tool fails or is not found, fails the test and prints the
// command. The ASSERT returns only from RunTool, so callers go on unless gtest is set to stop.
void RunTool(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Pictures with long runs and noisy stretches, so the LZW tables fill and restart.
struct Pictures {
  // Every file goes in a "conformance" folder under the directory ScopedMachineRoot provides.
  ScopedMachineRoot root;
  fs::path dir = root.Path() / "conformance";
  // 301 is 37 * 8 + 5, so each 1-bit row ends in a partial byte. Both sizes are odd.
  static constexpr int kWidth = 301, kHeight = 203;

  Pictures() {
    fs::create_directories(dir);
    std::vector<std::uint8_t> rgb, grey, bilevel;
    // (301 + 7) / 8 is 38 bytes per PBM row.
    const int lineBytes = (kWidth + 7) / 8;
    bilevel.assign(static_cast<std::size_t>(lineBytes * kHeight), 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Picks one of four bands from blocks 23 wide and 17 tall. Band 0 is a flat index 5 (long
        // runs), band 1 is noise below 200, and bands 2 and 3 are a diagonal ramp of (x + y) % 37
        // raised by 80 or 120.
        const int band = (x / 23 + y / 17) % 4;
        // The unsigned product wraps modulo 2^32, and >> 24 keeps its top 8 bits, so noise is 0 to
        // 255.
        const unsigned noise = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u >> 24;
        const int index = band == 0 ? 5 : band == 1 ? static_cast<int>(noise % 200) : (x + y) % 37 + band * 40;
        // The casts keep the low 8 bits, so large products wrap: index 156 gives red 780, stored
        // as 12.
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(index * 5), static_cast<std::uint8_t>(index * 97),
                               static_cast<std::uint8_t>(255 - index)});
        grey.push_back(static_cast<std::uint8_t>(band == 1 ? noise : index * 3));
        // In PBM a set bit is black, and bits are packed with the leftmost pixel in bit 7.
        const bool black = band == 1 ? noise % 3 == 0 : (x * x + y * 3) % 97 < 40;
        if (black)
          bilevel[static_cast<std::size_t>(y * lineBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    const std::string size = std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
    // colour.rgb holds the same pixels as colour.ppm without a header, for gif2rgb. The P4 header
    // has no maxval line.
    WriteBytes(dir / "colour.ppm", "P6\n" + size + "255\n", rgb);
    WriteBytes(dir / "colour.rgb", "", rgb);
    WriteBytes(dir / "grey.pgm", "P5\n" + size + "255\n", grey);
    WriteBytes(dir / "bilevel.pbm", "P4\n" + size, bilevel);
  }
  // Returns the full path of a file in dir.
  std::string operator()(const std::string& name) const { return (dir / name).string(); }
};

TEST(ReaderOutsideTools, GifFilesOfGiflibAndImageMagick) {
  const bool giflib = HaveTool("gif2rgb"), magick = HaveTool("convert");
  if (!giflib && !magick) GTEST_SKIP() << "neither gif2rgb nor convert";
  Pictures p;
  std::vector<std::string> files;
  if (giflib) {
    // A raw RGB file carries no size, so -s passes it.
    RunTool("gif2rgb -c 8 -1 -s " + std::to_string(p.kWidth) + " " + std::to_string(p.kHeight) + " " + p("colour.rgb") +
            " >" + p("giflib.gif"));
    files.push_back("giflib.gif");
  }
  if (magick) {
    RunTool("convert " + p("colour.ppm") + " " + p("magick.gif"));
    RunTool("convert " + p("colour.ppm") + " -interlace GIF " + p("magick_interlaced.gif"));
    RunTool("convert " + p("grey.pgm") + " -colors 16 " + p("magick_sixteen.gif"));
    files.insert(files.end(), {"magick.gif", "magick_interlaced.gif", "magick_sixteen.gif"});
  }
  // Every file is decoded by each tool present, including the files the other tool made.
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const Rgb ours = ReadOurGif(p(file));
    if (giflib) {
      // The output is headerless, so the size comes from kWidth and kHeight.
      RunTool("gif2rgb -1 -o " + p(file + ".rgb") + " " + p(file));
      ExpectSamePixels(ours, {p.kWidth, p.kHeight, ReadBytes(p(file + ".rgb"))});
    }
    if (magick) {
      // -depth 8 gives the maxval 255 that ReadPpm accepts.
      RunTool("convert " + p(file) + " -depth 8 ppm:" + p(file + ".ppm"));
      ExpectSamePixels(ours, ReadPpm(p(file + ".ppm")));
    }
  }
}

TEST(ReaderOutsideTools, TiffFilesOfLibtiffAndImageMagick) {
  // convert is the only decoder used for comparison, so without it nothing can be checked.
  // libtiff's files need both tools.
  const bool libtiff = HaveTool("tiffcp") && HaveTool("ppm2tiff"), magick = HaveTool("convert");
  if (!magick) GTEST_SKIP() << "no convert to decode with";
  Pictures p;
  struct Case {
    const char* file;
    std::string command;
  };
  std::vector<Case> cases;
  if (libtiff) {
    // These three files are the uncompressed sources that tiffcp rewrites under each option set.
    RunTool("ppm2tiff " + p("colour.ppm") + " " + p("colour.tif"));
    RunTool("ppm2tiff " + p("grey.pgm") + " " + p("grey.tif"));
    RunTool("ppm2tiff " + p("bilevel.pbm") + " " + p("bilevel.tif"));
    // Builds a case whose command rewrites in into out with the given options.
    const auto cp = [&](const char* options, const char* in, const char* out) {
      return Case{out, "tiffcp " + std::string(options) + " " + p(in) + " " + p(out)};
    };
    // tiffcp's -c picks the compression (lzw:2 adds the horizontal predictor), -r sets the rows
    // per strip, -f lsb2msb stores bits lowest first, and -B writes big-endian.
    cases.insert(cases.end(), {
                                  cp("-c lzw", "colour.tif", "lzw.tif"),
                                  cp("-c lzw:2 -r 16", "colour.tif", "lzw_predictor_strips.tif"),
                                  cp("-c lzw", "grey.tif", "lzw_grey.tif"),
                                  cp("-c packbits", "colour.tif", "packbits.tif"),
                                  cp("-c packbits", "bilevel.tif", "packbits_bilevel.tif"),
                                  cp("-c g3", "bilevel.tif", "g3.tif"),
                                  cp("-c g3:2d -r 8", "bilevel.tif", "g3_2d.tif"),
                                  cp("-c g3:fill", "bilevel.tif", "g3_fill.tif"),
                                  cp("-c g4", "bilevel.tif", "g4.tif"),
                                  cp("-c g4 -f lsb2msb", "bilevel.tif", "g4_lsb.tif"),
                                  cp("-c none -f lsb2msb", "bilevel.tif", "lsb_bilevel.tif"),
                                  cp("-c packbits -f lsb2msb", "bilevel.tif", "lsb_packbits_bilevel.tif"),
                                  cp("-c lzw -f lsb2msb", "bilevel.tif", "lsb_lzw_bilevel.tif"),
                                  cp("-c none -B", "colour.tif", "big_endian.tif"),
                                  cp("-c lzw -B", "bilevel.tif", "lzw_bilevel_big_endian.tif"),
                              });
  }
  cases.insert(cases.end(),
               {
                   {"magick_lzw.tif", "convert " + p("colour.ppm") + " -compress lzw " + p("magick_lzw.tif")},
                   {"magick_packbits.tif", "convert " + p("colour.ppm") + " -compress rle " + p("magick_packbits.tif")},
                   {"magick_g4.tif", "convert " + p("bilevel.pbm") + " -compress group4 " + p("magick_g4.tif")},
                   {"magick_g3.tif", "convert " + p("bilevel.pbm") + " -compress fax " + p("magick_g3.tif")},
               });
  // Each case builds its file, has convert decode it to 8-bit PPM, and compares that with our
  // reading, with no tolerance.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunTool(c.command);
    RunTool("convert " + p(c.file) + " -depth 8 ppm:" + p(std::string(c.file) + ".ppm"));
    ExpectSamePixels(ReadOurTiff(p(c.file)), ReadPpm(p(std::string(c.file) + ".ppm")));
  }
}

TEST(ReaderOutsideTools, BitmapFilesOfImageMagickAndSkippingRunLengthData) {
  if (!HaveTool("convert")) GTEST_SKIP() << "no convert";
  Pictures p;
  struct Case {
    const char* file;
    const char* options;
    int tolerance;
  };
  // Tolerance 8 covers widening a 5-bit channel. Channel value 31 becomes 248 when shifted left by
  // 3 and 255 when scaled, which differ by 7.
  const Case cases[] = {
      {"v5_24.bmp", "BMP:", 0},
      {"v5_palette_rle.bmp", "-type palette BMP:", 0},
      {"v5_rgba.bmp", "-alpha set -channel A -evaluate set 60% +channel BMP:", 0},
      {"v5_565.bmp", "-define bmp:subtype=RGB565 BMP:", 8},
      {"v5_555.bmp", "-define bmp:subtype=RGB555 BMP:", 8},
      {"v3_24.bmp", "BMP3:", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunTool("convert " + p("colour.ppm") + " " + c.options + p(c.file));
    // -alpha off drops alpha from the tool's PPM, so both sides hold RGB only.
    RunTool("convert " + p(c.file) + " -alpha off -depth 8 ppm:" + p(std::string(c.file) + ".ppm"));
    ExpectSamePixels(ReadOurBmp(p(c.file)), ReadPpm(p(std::string(c.file) + ".ppm")), c.tolerance);
  }

  // A run, an early end of line, a delta right and up, a run, the end: what they skip is entry 0.
  auto skips = BmpFileBuilder::Info(5, 3, 8, 1, 3, 3);
  // These are RLE8 pairs. 2, 1 paints two pixels of entry 1. 0, 0 ends the line. 0, 2, 1, 1 moves
  // one pixel right and one line. 2, 2 paints two of entry 2. 0, 1 ends the picture. That is 14
  // bytes in all.
  skips.Entry(64, 64, 64).Entry(255, 0, 0).Entry(0, 255, 0).Bytes({2, 1, 0, 0, 0, 2, 1, 1, 2, 2, 0, 0, 0, 1});
  skips.Set32(2, static_cast<std::uint32_t>(skips.bytes.size())).Set32(34, 14);  // file and data sizes
  WriteBytes(p.dir / "skips.bmp", "", skips.bytes);
  RunTool("convert " + p("skips.bmp") + " -depth 8 ppm:" + p("skips.bmp.ppm"));
  ExpectSamePixels(ReadOurBmp(p("skips.bmp")), ReadPpm(p("skips.bmp.ppm")));
}

// Indexes 2 and 3 past a black and white map, on the 1-bit path. ImageMagick warns of them (and
// ends with status 1) and shows them as entry 0, black here.
TEST(ReaderOutsideTools, GifIndexesPastABlackAndWhiteMapAreBlackAsImageMagickReadsThem) {
  if (!HaveTool("convert")) GTEST_SKIP() << "no convert";
  Pictures p;
  std::vector<std::uint8_t> indexes;
  // 40 indexes cycling 0 to 3 fill the 8 by 5 picture.
  for (int i = 0; i < 40; ++i) indexes.push_back(static_cast<std::uint8_t>(i % 4));
  const GifColors blackAndWhite{0, 0, 0, 255, 255, 255};
  const std::vector<std::uint8_t> gif = GifFileBuilder{}
                                            .Screen(8, 5, &blackAndWhite, 0)
                                            .Image(0, 0, 8, 5, GifLzwEncode(indexes, {.minimumCodeSize = 2}))
                                            .Trailer()
                                            .bytes;
  WriteBytes(p.dir / "past.gif", "", gif);
  // This uses std::system rather than RunTool, because convert warns and exits with status 1 here.
  // Its stderr is discarded.
  std::system(("convert " + p("past.gif") + " -depth 8 ppm:" + p("past.gif.ppm") + " 2>/dev/null").c_str());
  ExpectSamePixels(ReadOurGif(p("past.gif")), ReadPpm(p("past.gif.ppm")));
}

// Run-length runs that go on from one colour plane's line into the next, as the format allows
// within a scan line; ppmtopcx's packed 2-bit pictures; a 2-bit bitmap.
TEST(ReaderOutsideTools, PcxAndTwoBitFilesAsNetpbmReadsThem) {
  if (!HaveTool("pcxtoppm") || !HaveTool("bmptopnm")) GTEST_SKIP() << "no netpbm";
  Pictures p;
  // A width of 7 with 8 bytes per plane line leaves one padding byte in each plane.
  constexpr int kWidth = 7, kHeight = 5, kBytesPerLine = 8;
  PcxFile planes(8, 3, kWidth, kHeight, kBytesPerLine);
  for (int y = 0; y < kHeight; ++y) {
    // Red, green and blue lines, the padding byte repeating the last: red's last run goes on
    // into green.
    std::vector<int> scanLine;
    for (int plane = 0; plane < 3; ++plane)
      for (int x = 0; x < kBytesPerLine; ++x)
        scanLine.push_back(((std::min(x, kWidth - 1) + y) / 3 + plane / 2) % 2 * 200);
    for (std::size_t i = 0; i < scanLine.size();) {
      std::size_t run = 1;
      while (i + run < scanLine.size() && run < 63 && scanLine[i + run] == scanLine[i]) ++run;
      // Every byte goes out as a run, even a run of one, so 200 (0xC8) is never mistaken for a run
      // header.
      planes.Data({0xC0 | static_cast<int>(run), scanLine[i]});
      i += run;
    }
  }
  WriteBytes(p.dir / "planes.pcx", "", planes.bytes);

  std::vector<std::uint8_t> fourColours;
  for (int i = 0; i < p.kWidth * p.kHeight; ++i) {
    // The colour changes every 7 pixels and shifts by one on each row.
    const int c = (i / 7 + i / p.kWidth) % 4;
    fourColours.insert(fourColours.end(),
                       {static_cast<std::uint8_t>(c * 60), 30, static_cast<std::uint8_t>(250 - c * 50)});
  }
  const std::string size = std::to_string(p.kWidth) + " " + std::to_string(p.kHeight) + "\n";
  WriteBytes(p.dir / "four.ppm", "P6\n" + size + "255\n", fourColours);
  RunTool("ppmtopcx -packed " + p("four.ppm") + " >" + p("packed.pcx") + " 2>/dev/null");

  for (const char* file : {"planes.pcx", "packed.pcx"}) {
    SCOPED_TRACE(file);
    RunTool("pcxtoppm " + p(file) + " >" + p(std::string(file) + ".ppm") + " 2>/dev/null");
    ExpectSamePixels(ReadOurPcx(p(file)), ReadPpm(p(std::string(file) + ".ppm")));
  }

  auto twoBits = BmpFileBuilder::Info(5, 2, 2, 0, 4, 4);
  twoBits.Entry(1, 2, 3).Entry(200, 30, 90).Entry(0, 255, 0).Entry(9, 9, 250).PixelsHere();
  // Each row of five 2-bit pixels takes 10 bits, padded to 4 bytes. 0x1B gives indexes 0, 1, 2, 3
  // and 0x80 gives 2. 0xE4 gives 3, 2, 1, 0 and 0x40 gives 1.
  twoBits.Bytes({0x1B, 0x80, 0, 0, 0xE4, 0x40, 0, 0});
  WriteBytes(p.dir / "two.bmp", "", twoBits.bytes);
  RunTool("bmptopnm " + p("two.bmp") + " >" + p("two.bmp.ppm") + " 2>/dev/null");
  ExpectSamePixels(ReadOurBmp(p("two.bmp")), ReadPpm(p("two.bmp.ppm")));
}

}  // namespace
