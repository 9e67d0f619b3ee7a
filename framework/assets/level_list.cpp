/*
 * Reads the level list from CSV text and maps a level number to an entry of it. ParseCsv splits
 * the text into records that carry their line numbers, ReadLevelColumn takes the "Level" column
 * from them, and LevelIndexFor chooses the position. Bad input is thrown as LevelListError;
 * ValidateLevelList runs the same two reading steps but turns the exception into a content error.
 */
#include "framework/assets/level_list.h"

#include <algorithm>
#include <map>

#include "platform/data/content.h"

namespace Tavik {

// Walks the text once, character by character, with inQuotes deciding whether commas and line ends
// separate or belong to the field.
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& source) {
  std::vector<CsvRecord> records;
  CsvRecord current;
  std::string field;
  bool inQuotes = false;
  bool quotedAny = false;
  bool recordHasContent = false;  // anything since the record began (a character or a comma)
  int line = 1;
  int quoteLine = 0;
  auto endField = [&] {
    current.fields.push_back(std::move(field));
    field.clear();
  };
  auto endRecord = [&] {
    endField();
    // A line holding only "" is not blank, since it was quoted, and a lone comma makes two fields,
    // so neither counts as a blank line.
    current.blank = current.fields.size() == 1 && current.fields[0].empty() && !quotedAny;
    records.push_back(std::move(current));
    current = CsvRecord{};
    current.line = line;
    quotedAny = false;
    recordHasContent = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Dropped even inside quotes, so files with CRLF and LF line ends read the same.
    if (c == '\r') continue;
    if (inQuotes) {
      if (c == '"') {
        // A doubled quote stands for one quote character, so "a""b" reads as a"b. The look-ahead
        // skips carriage returns because the main loop ignores them as well.
        std::size_t next = i + 1;
        while (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '"') {
          field += '"';
          i = next;
        } else {
          inQuotes = false;
        }
      } else {
        // Line ends inside quotes are counted too, otherwise the line numbers of later records
        // would be too low.
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"') {
      inQuotes = true;
      quotedAny = true;
      recordHasContent = true;
      quoteLine = line;
    } else if (c == ',') {
      endField();
      recordHasContent = true;
    } else if (c == '\n') {
      // Must come before endRecord, which stamps the next record with this number.
      ++line;
      endRecord();
    } else {
      field += c;
      recordHasContent = true;
    }
  }
  if (inQuotes)
    throw LevelListError(source + ": line " + std::to_string(quoteLine) + ": a quoted field is not closed");
  // Stores a last line that has no line end; text that ends in a line end gains no extra blank
  // record.
  if (recordHasContent || !field.empty()) endRecord();
  return records;
}

std::vector<std::string> ReadLevelColumn(const std::vector<CsvRecord>& records, const std::string& source) {
  if (records.empty()) throw LevelListError(source + ": empty text (no header with a \"Level\" column)");
  std::map<std::string, std::size_t> columns;
  const CsvRecord& header = records.front();
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& name = header.fields[i];
    // Unnamed header columns are skipped, so several of them do not count as duplicates.
    if (name.empty()) continue;
    if (!columns.emplace(name, i).second)
      throw LevelListError(source + ": line " + std::to_string(header.line) + ": column \"" + name + "\" is named twice");
  }
  auto it = columns.find("Level");
  if (it == columns.end()) throw LevelListError(source + ": the header has no \"Level\" column");
  const std::size_t column = it->second;
  std::vector<std::string> out;
  out.reserve(records.size() - 1);
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (record.blank) {
      // A blank line keeps its place as an empty entry. Dropping it would shift every later level
      // and break the pairing of entry r - 1 with record r that ValidateLevelList relies on.
      out.emplace_back();
      continue;
    }
    // Records may be shorter or longer than the header as long as they reach the "Level" column.
    if (record.fields.size() <= column)
      throw LevelListError(source + ": line " + std::to_string(record.line) + ": the record has " +
                           std::to_string(record.fields.size()) + " field(s), the \"Level\" column is field " +
                           std::to_string(column + 1));
    out.push_back(record.fields[column]);
  }
  return out;
}

// Levels within the list map straight to their entry, and those below 1 use the first. Past the
// end, a list of up to 13 entries repeats its last one, which also keeps the modulus below from
// being zero. Longer lists cycle from index 12: with 20 entries, level 20 gives 19, level 21 gives
// 7 % 7 + 12 = 12, level 27 gives 18 and level 28 gives 12 again.
std::size_t LevelIndexFor(long long level, std::size_t count) {
  if (count == 0) throw LevelListError("the level list has no entry");
  const long long n = static_cast<long long>(count);
  long long index;
  if (level < 1) index = 0;
  else if (level - 1 < n) index = level - 1;
  else if (n <= 13) index = n - 1;
  else index = ((level - 14) % (n - 13)) + 12;
  return static_cast<std::size_t>(std::clamp(index, 0LL, n - 1));
}

std::string TrimEntry(std::string_view text) {
  const char* blanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blanks);
  // Text of blanks alone returns here, so the second search is sure to find a character.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

void ValidateLevelList(const engine::Content& content, const std::string& id, engine::ContentStatus& outStatus) {
  std::string text, why;
  const engine::ResourceEntry* entry = content.Find(id, &why);
  if (entry == nullptr) {
    outStatus.Error(id, "", "", "level list not found" + (why.empty() ? std::string() : ": " + why));
    return;
  }
  if (!content.LoadText(id, text, &why)) {
    outStatus.Error(entry->file, "", "", why);
    return;
  }
  try {
    const auto records = ParseCsv(text, entry->file);
    const auto entries = ReadLevelColumn(records, entry->file);
    if (entries.empty()) outStatus.Error(entry->file, "", "", "the list has a header and no entry");
    for (std::size_t r = 1; r < records.size(); ++r) {
      // Blank and empty lines are reported one by one, whereas a malformed record throws above and
      // ends the check with a single error.
      if (records[r].blank) {
        outStatus.Error(entry->file, "", "line " + std::to_string(records[r].line), "blank line (every line must name a level template)");
      } else if (TrimEntry(entries[r - 1]).empty()) {
        outStatus.Error(entry->file, "", "line " + std::to_string(records[r].line), "the \"Level\" field is blank");
      }
    }
  } catch (const LevelListError& e) {
    outStatus.Error(entry->file, "", "", e.what());
  }
}

}  // namespace Tavik
