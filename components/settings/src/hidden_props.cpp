// The filer that finds a component's self-stored properties.
#include "settings/hidden_props.h"

#include "classlib/formreader.h"
#include "classlib/formwriter.h"
#include "classlib/streams.h"
#include "classlib/sysutils.h"
#include "win32/little_endian.h"

// DefinePropertiesOf calls back into the two Define methods below, and a null instance leaves the
// list empty.
TPHiddenPropsUse::TPHiddenPropsUse(TPersistent* Instance) {
  if (Instance) DefinePropertiesOf(Instance);
}

void TPHiddenPropsUse::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool) {
  // Only properties that have both a reader and a writer are kept; the has-data flag is ignored.
  if (ReadData && WriteData) entries_.push_back({Name, std::move(ReadData), std::move(WriteData), {}, {}});
}

void TPHiddenPropsUse::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                            bool) {
  if (ReadData && WriteData) entries_.push_back({Name, {}, {}, std::move(ReadData), std::move(WriteData)});
}

// Names are compared without regard to case, and the first match wins.
const TPHiddenPropsUse::TEntry* TPHiddenPropsUse::Find(const std::string& Name) const {
  for (const TEntry& e : entries_)
    if (SameText(e.Name, Name)) return &e;
  return nullptr;
}

bool TPHiddenPropsUse::Has(const std::string& Name) const { return Find(Name) != nullptr; }

bool TPHiddenPropsUse::WriteProp(const std::string& Name, TStream* Stream) const {
  const TEntry* e = Find(Name);
  if (!e) return false;
  TWriter writer(Stream);
  if (e->Write) {
    e->Write(&writer);
  } else {
    writer.WriteBinary(e->WriteBinary);
  }
  // Flushing makes the buffered data reach Stream before the writer is destroyed.
  writer.FlushBuffer();
  return true;
}

bool TPHiddenPropsUse::ReadProp(const std::string& Name, TStream* Stream) const {
  const TEntry* e = Find(Name);
  if (!e) return false;
  TReader reader(Stream);
  if (e->Read) {
    e->Read(&reader);
    return true;
  }
  // A binary value is its tag followed by a 4-byte little-endian count. The count is checked
  // against the bytes left in the stream before any memory is allocated, so a count of 10 with 6
  // bytes left throws.
  if (reader.ReadValue() != vaBinary) throw EReadError("Invalid property value");
  std::uint8_t count[4];
  Stream->ReadBuffer(count, 4);
  const std::int64_t n = ReadLE32(count);
  if (n > Stream->Size() - Stream->Position()) throw EReadError("Invalid stream format");
  TMemoryStream data;
  data.SetSize(n);
  if (n > 0) Stream->ReadBuffer(data.Memory(), n);
  data.SetPosition(0);
  // The handler gets its own stream, positioned at 0 and holding exactly those bytes.
  e->ReadBinary(&data);
  return true;
}
