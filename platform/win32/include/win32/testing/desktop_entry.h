#pragma once
// A desktop entry read back as a desktop session reads it: a key's value, and the Exec value
// turned into the argument vector the session starts, with no shell.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

inline std::string EntryText(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The raw value of `key` in the entry's text, empty when it has none.
inline std::string EntryValue(const std::string& entry, const std::string& key) {
  const std::string line = "\n" + key + "=";
  const std::size_t at = ("\n" + entry).find(line);
  if (at == std::string::npos) return {};
  const std::size_t start = at + line.size() - 1;
  return entry.substr(start, entry.find('\n', start) - start);
}

// A string value's escapes undone: "\s", "\n", "\t", "\r" and "\\".
inline std::string UnescapedValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
  }
  return out;
}

// The Exec value as the session runs it: the string escapes undone, then the quoting, "%%" taken
// as a literal "%" and every other field code removed, since a log-in passes no files or addresses.
inline std::vector<std::string> SessionArguments(const std::string& value) {
  const std::string line = UnescapedValue(value);
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') quoted = false;
      else if (c == '\\' && i + 1 < line.size())
        word += line[++i];
      else
        word += c;
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == '%' && i + 1 < line.size()) {
      if (line[++i] != '%') continue;  // a field code: it stands for nothing here
      word += '%';
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}
