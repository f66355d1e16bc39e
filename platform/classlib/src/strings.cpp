/*
 * Gives every string list name=value lookup, line text and comma text conversion, stream and file
 * loading, and form persistence, all built on the virtual primitives Get, Count, Insert, Delete,
 * Clear, Objects and PutObject. TStringList stores string and object pairs in a vector. When
 * sorted, it keeps them in CompareText order, and Find then serves Add and IndexOf by binary
 * search under the duplicates policy. Bulk operations bracket their edits with BeginUpdate and
 * EndUpdate. Only the outermost pair reaches SetUpdateState, so a TStringList raises one
 * OnChanging and one OnChange for the whole batch, while per-item notifications stay silent as
 * long as the count is above zero.
 */
#include <algorithm>

#include "classlib/formreader.h"
#include "classlib/formwriter.h"
#include "classlib/scope_exit.h"
#include "classlib/streams.h"
#include "classlib/strings.h"
#include "classlib/typinfo.h"

const TClassInfo& TStrings::StaticClassInfo() {
  static const TClassInfo info("TStrings", &TPersistent::StaticClassInfo());
  return info;
}

void TStrings::Put(int Index, const std::string& S) {
  // Replacing goes through Delete and InsertObject so the line keeps its object in subclasses that
  // only supply the primitives.
  TObject* object = Objects(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

void TStrings::DefineProperties(TFiler* Filer) {
  // The last argument makes the list stored only when it has lines.
  Filer->DefineProperty(
      "Strings", [this](TReader* r) { ReadData(r); }, [this](TWriter* w) { WriteData(w); }, Count() > 0);
}

void TStrings::WriteData(TWriter* Writer) const {
  Writer->WriteListBegin();
  for (int i = 0; i < Count(); ++i) Writer->WriteString(Get(i));
  Writer->WriteListEnd();
}

void TStrings::ReadData(TReader* Reader) {
  Reader->ReadListBegin();
  BeginUpdate();
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    // Lines go through Add, so a sorted list files them by its own order and duplicates rule; the
    // ScopeExit ends the update even if the reader throws.
    Clear();
    while (!Reader->EndOfList()) Add(Reader->ReadString());
  }
  Reader->ReadListEnd();
}

// The base list carries no objects: reads give null and writes are dropped, unless a subclass
// overrides both.
TObject* TStrings::Objects(int) const { return nullptr; }

void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& S) {
  const int index = Count();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  // The object goes to the index Add returned, which in a sorted list is the sorted slot, not the
  // end.
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
  BeginUpdate();
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    // Each added line raises no per-line notification, only one pair for the whole batch.
    for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->Objects(i));
  }
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  // Both strings and objects are read before any write, since Put on the first index would lose
  // the original value.
  const std::string s1 = Get(Index1), s2 = Get(Index2);
  TObject* o1 = Objects(Index1);
  TObject* o2 = Objects(Index2);
  Put(Index1, s2);
  PutObject(Index1, o2);
  Put(Index2, s1);
  PutObject(Index2, o1);
  EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const {
  // Case-insensitive linear search; -1 when no line matches.
  for (int i = 0; i < Count(); ++i)
    if (SameText(Get(i), S)) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == AObject) return i;
  return -1;
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const auto eq = s.find('=');
  // Text before the first '=': "a=b=c" gives "a", and a line with no '=' gives an empty name.
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const auto eq = s.find('=');
    if (eq != std::string::npos && SameText(s.substr(0, eq), Name)) return i;
  }
  return -1;
}

std::string TStrings::Values(const std::string& Name) const {
  const int i = IndexOfName(Name);
  // IndexOfName matched the name case-insensitively, so the value starts right after Name.size()
  // characters and the '=': "Key=val" with Name "key" gives "val".
  return i < 0 ? std::string() : Get(i).substr(Name.size() + 1);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  int i = IndexOfName(Name);
  // An empty value deletes the entry rather than storing "Name=".
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  // A missing name gets an empty line appended, which Put then fills.
  if (i < 0) i = Add("");
  Put(i, Name + "=" + Value);
}

std::string TStrings::Text() const {
  std::string text;
  // Every line, including the last, gets CRLF, so an empty list gives "" and one line "a" gives
  // "a\r\n".
  for (int i = 0; i < Count(); ++i) text += Get(i) + "\r\n";
  return text;
}

void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    std::size_t p = 0;
    while (p < Value.size()) {
      // Splits at CR, LF or CRLF: "a\r\n\r\nb" gives "a", "" and "b", and a trailing break adds no
      // empty line.
      const std::size_t end = std::min(Value.find_first_of("\r\n", p), Value.size());
      Add(Value.substr(p, end - p));
      p = end;
      if (p < Value.size() && Value[p] == '\r') ++p;
      if (p < Value.size() && Value[p] == '\n') ++p;
    }
  }
}

std::string TStrings::CommaText() const {
  // A single empty line is written as a quoted empty string, so it reads back as one line instead
  // of none.
  if (Count() == 1 && Get(0).empty()) return "\"\"";
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    // Lines holding a blank or control byte, a quote or a comma are quoted with inner quotes
    // doubled: say "x" becomes "say ""x""".
    const bool quote = std::any_of(s.begin(), s.end(),
                                   [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ','; });
    if (i > 0) text += ',';
    if (!quote) {
      text += s;
      continue;
    }
    text += '"';
    for (char c : s) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    text += '"';
  }
  return text;
}

void TStrings::SetCommaText(const std::string& Value) {
  // Treats every byte up to space as a blank, including control bytes.
  auto blank = [&](std::size_t p) { return p < Value.size() && static_cast<unsigned char>(Value[p]) <= ' '; };
  BeginUpdate();
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    std::size_t p = 0;
    while (blank(p)) ++p;
    while (p < Value.size()) {
      std::string s;
      if (Value[p] == '"') {
        // A doubled quote stands for one; an unclosed quote runs to the end.
        for (++p; p < Value.size(); ++p) {
          if (Value[p] == '"') {
            if (p + 1 < Value.size() && Value[p + 1] == '"') ++p;
            else
              break;
          }
          s += Value[p];
        }
        // Steps past the closing quote when there is one.
        if (p < Value.size()) ++p;
      } else {
        while (p < Value.size() && !blank(p) && Value[p] != ',') s += Value[p++];
      }
      Add(s);
      while (blank(p)) ++p;
      // One comma is consumed per item, so "a,,b" gives "a", "" and "b".
      if (p < Value.size() && Value[p] == ',') {
        ++p;
        while (blank(p)) ++p;
      }
    }
  }
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end; a negative remainder reads nothing.
  const std::int64_t count = Stream->Size() - Stream->Position();
  std::string text(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), '\0');
  Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
  const std::string text = Text();
  Stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::Assign(TPersistent* Source) {
  // Another string list is copied with its objects under one update; any other source is passed to
  // the base class.
  if (auto* strings = dynamic_cast<TStrings*>(Source)) {
    BeginUpdate();
    {
      ScopeExit endUpdate([&] { EndUpdate(); });
      Clear();
      AddStrings(strings);
    }
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
  // The state is set while the count is still 0, so TStringList's Changing sees no update in
  // progress and fires.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // Decrementing first lets Changed see a count of 0 on the outermost EndUpdate.
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

const TClassInfo& TStringList::StaticClassInfo() {
  static const TClassInfo info("TStringList", &TStrings::StaticClassInfo());
  return info;
}

void TStringList::Check(int Index) const {
  // Valid indices run from 0 to Count - 1; Insert alone also allows Count, to append.
  if (Index < 0 || Index >= Count()) throw EStringListError("List index out of bounds (%d)", {Index});
}

std::string TStringList::Get(int Index) const {
  Check(Index);
  return items_[static_cast<std::size_t>(Index)].first;
}

void TStringList::Put(int Index, const std::string& S) {
  // Replacing a string in a sorted list could break the order Find relies on.
  if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
  Check(Index);
  Changing();
  items_[static_cast<std::size_t>(Index)].first = S;
  Changed();
}

TObject* TStringList::Objects(int Index) const {
  Check(Index);
  return items_[static_cast<std::size_t>(Index)].second;
}

void TStringList::PutObject(int Index, TObject* AObject) {
  Check(Index);
  Changing();
  items_[static_cast<std::size_t>(Index)].second = AObject;
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Delete(int Index) {
  Check(Index);
  Changing();
  items_.erase(items_.begin() + Index);
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
  if (Index < 0 || Index > Count()) throw EStringListError("List index out of bounds (%d)", {Index});
  InsertItem(Index, S);
}

void TStringList::InsertItem(int Index, const std::string& S) {
  // Skips the sorted check so Add can place a line at the slot Find chose.
  Changing();
  items_.insert(items_.begin() + Index, {S, nullptr});
  Changed();
}

int TStringList::Add(const std::string& S) {
  if (!sorted_) {
    InsertItem(Count(), S);
    return Count() - 1;
  }
  int index = 0;
  if (Find(S, index)) {
    // dupIgnore returns the existing index without inserting, dupError throws, and dupAccept
    // inserts next to the equal items.
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, S);
  return index;
}

void TStringList::Exchange(int Index1, int Index2) {
  Check(Index1);
  Check(Index2);
  Changing();
  std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& S) const {
  if (!sorted_) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

bool TStringList::Find(const std::string& S, int& Index) const {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int c = CompareText(items_[static_cast<std::size_t>(middle)].first, S);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) {
        found = true;
        // With duplicates accepted, the first of the equal items.
        if (duplicates_ != dupAccept) low = middle;
      }
    }
  }
  // low is the first item not less than S, so with "a" and "c", Find("b") sets Index to 1 and
  // returns false.
  Index = low;
  return found;
}

void TStringList::Sort() {
  // A list already sorted is in order; stable_sort keeps equal lines in their relative order.
  if (sorted_ || items_.size() < 2) return;
  Changing();
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == sorted_) return;
  // Sort runs before the flag is set because Sort returns early when sorted_ is already true.
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else
    Changed();
}

void TStringList::Changed() {
  // Inside an update both notifications are held back until the bracket's own pair fires.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
