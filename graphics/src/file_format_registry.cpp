// The reader and writer lists: sorting, the search by signature and extension, and the
// descriptions the open dialog shows.
#include <cstring>

#include "graphics/file_formats.h"
#include "classlib/scope_exit.h"
#include "classlib/typinfo.h"

const TClassInfo& TFileFormatReaderWriter::StaticClassInfo() {
  static const TClassInfo info("TFileFormatReaderWriter", &TObject::StaticClassInfo());
  return info;
}
const TClassInfo& TFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TFileFormatReader", &TFileFormatReaderWriter::StaticClassInfo());
  return info;
}
const TClassInfo& TFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TFileFormatWriter", &TFileFormatReaderWriter::StaticClassInfo());
  return info;
}

// The base reader reads nothing; the BMP and JPEG readers supply their own Read and GetInfo.
void TFileFormatReader::Read(TStream*, TPixelGraphic*, int) {}

// One image, with everything else at its default; the JPEG reader starts its GetInfo from this.
void TFileFormatReader::GetInfo(TStream*, int, TPGImageInfo& Info) {
  Info = TPGImageInfo{};
  Info.ImageCount = 1;
}

void TFileFormatWriter::Write(TStream*, TPixelGraphic*) {}
void TFileFormatWriter::WriteHeader(TStream*) {}
void TFileFormatWriter::WriteImage(TStream*, TPixelGraphic*) {}
void TFileFormatWriter::WriteTrailer(TStream*) {}

// Compares extensions without regard to case and folds the result to -1, 0 or 1.
int CompareFileFormatExtensions(const TFileFormatReaderWriter* A, const TFileFormatReaderWriter* B) {
  const int c = LowerCase(A->Extension).compare(LowerCase(B->Extension));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

void SortFormatList(TList* list) {
  auto compare = [](void* a, void* b) {
    return CompareFileFormatExtensions(static_cast<TFileFormatReaderWriter*>(a),
                                       static_cast<TFileFormatReaderWriter*>(b));
  };
  // Sorts only when some neighbouring pair is out of order, so an already sorted list is left
  // untouched.
  for (int i = 1; i < list->Count(); ++i)
    if (compare(list->Items(i - 1), list->Items(i)) > 0) return list->Sort(compare);
}

std::string WithoutLeadingDot(std::string ext) {
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  return ext;
}

}  // namespace

void SortFileFormatReaders() { SortFormatList(FileFormatReaders); }
void SortFileFormatWriters() { SortFormatList(FileFormatWriters); }

std::string ExtractFileFormatExt(const std::string& FileName) {
  // Lower case and without the dot, so it compares directly with reader extensions.
  return LowerCase(WithoutLeadingDot(ExtractFileExt(FileName)));
}

// Readers with a signature win: each is asked through CheckHeader, in extension order, and only
// then is Ext matched against readers that have none.
TFileFormatReader* FindFileFormatReader(TStream* Stream, std::string Ext) {
  try {
    Ext = WithoutLeadingDot(Ext);
    // Bytes past a short stream's end count as zero.
    std::uint8_t header[kPGSignatureSize] = {};
    const std::int64_t position = Stream->Position();
    {
      // The stream goes back to where it was after the peek, so the chosen reader starts at the
      // caller's position.
      ScopeExit restorePosition([&] { Stream->SetPosition(position); });
      Stream->Read(header, kPGSignatureSize);
    }
    // Sorting first makes extension order decide between two readers that both match.
    SortFileFormatReaders();
    for (int i = 0; i < FileFormatReaders->Count(); ++i) {
      auto* reader = static_cast<TFileFormatReader*>(FileFormatReaders->Items(i));
      if (reader->HasSignature && reader->CheckHeader(header)) return reader;
    }
    // An empty Ext matches nothing, so a stream with no known signature gives nullptr.
    if (Ext.empty()) return nullptr;
    for (int i = 0; i < FileFormatReaders->Count(); ++i) {
      auto* reader = static_cast<TFileFormatReader*>(FileFormatReaders->Items(i));
      if (!reader->HasSignature && SameText(reader->Extension, Ext)) return reader;
    }
  } catch (...) {
  }
  // Any exception during the search, such as a failing read, ends the same way as no match.
  return nullptr;
}

bool GetStreamInfo(TStream* Stream, const std::string& Ext, int Index, std::string& Description, TPGImageInfo& Info) {
  // Both outputs are cleared first, so a false result for a missing reader leaves them empty.
  Description.clear();
  Info = TPGImageInfo{};
  try {
    TFileFormatReader* reader = FindFileFormatReader(Stream, Ext);
    if (!reader) return false;
    Description = reader->Description;
    const std::int64_t position = Stream->Position();
    {
      // GetInfo may read anywhere; the position is restored even when it throws, and the exception
      // then makes the result false.
      ScopeExit restorePosition([&] { Stream->SetPosition(position); });
      reader->GetInfo(Stream, Index, Info);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool GetFileInfo(const std::string& FileName, int Index, std::string& Description, TPGImageInfo& Info) {
  Description.clear();
  Info = TPGImageInfo{};
  try {
    // A name with no file part, or a file that does not exist, gives false without opening
    // anything.
    if (ExtractFileName(FileName).empty() || !FileExists(FileName)) return false;
    // Opened read-only, with others barred from writing while it is open.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return GetStreamInfo(&stream, ExtractFileFormatExt(FileName), Index, Description, Info);
  } catch (...) {
    return false;
  }
}

// ---- Colour resolutions ---------------------------------------------------------------------

TPGColorResolution ColorResolutionOf(TPixelGraphic& Image) {
  // Palette images are told apart by their palette identity; any other bit count counts as true
  // colour.
  switch (Image.GetBitCount()) {
    case pgbc1: return Image.PaletteIdent() == pBlackWhite ? pgcrBlackWhite : pgcr2Colors;
    case pgbc4:
      return Image.PaletteIdent() == pGray16 ? pgcr16Grays : Image.PaletteIdent() == pSys16 ? pgcrSys16 : pgcr16Colors;
    case pgbc8: return Image.PaletteIdent() == pGray256 ? pgcr256Grays : pgcr256Colors;
    default: return pgcrTrueColor;
  }
}

// Row R of kOrder starts with R itself and then lists the fallbacks in order of preference, so R
// must be one of the eight.
bool ResolutionWritten(TPGColorResolution R, TPGColorResolutions CanWrite, TPGColorResolution& Written) {
  static constexpr TPGColorResolution kOrder[8][8] = {
      {pgcrBlackWhite, pgcr2Colors, pgcr16Grays, pgcrSys16, pgcr16Colors, pgcr256Grays, pgcr256Colors, pgcrTrueColor},
      {pgcr2Colors, pgcr16Colors, pgcr256Colors, pgcrTrueColor, pgcrSys16, pgcrBlackWhite, pgcr16Grays, pgcr256Grays},
      {pgcr16Grays, pgcr16Colors, pgcr256Grays, pgcr256Colors, pgcrTrueColor, pgcrSys16, pgcrBlackWhite, pgcr2Colors},
      {pgcrSys16, pgcr16Colors, pgcr256Colors, pgcrTrueColor, pgcr16Grays, pgcr256Grays, pgcrBlackWhite, pgcr2Colors},
      {pgcr16Colors, pgcr256Colors, pgcrTrueColor, pgcrSys16, pgcr16Grays, pgcr256Grays, pgcrBlackWhite, pgcr2Colors},
      {pgcr256Grays, pgcr256Colors, pgcrTrueColor, pgcr16Grays, pgcr16Colors, pgcrSys16, pgcrBlackWhite, pgcr2Colors},
      {pgcr256Colors, pgcrTrueColor, pgcr16Colors, pgcrSys16, pgcr256Grays, pgcr16Grays, pgcrBlackWhite, pgcr2Colors},
      {pgcrTrueColor, pgcr256Colors, pgcr16Colors, pgcrSys16, pgcr256Grays, pgcr16Grays, pgcrBlackWhite, pgcr2Colors},
  };
  // The first writable entry wins: pgcrSys16 with a writer that lacks it tries pgcr16Colors, then
  // pgcr256Colors. The result is false when the writer has none of the eight.
  for (TPGColorResolution candidate : kOrder[R])
    if (CanWrite.Contains(candidate)) {
      Written = candidate;
      return true;
    }
  return false;
}
