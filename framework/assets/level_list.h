#pragma once
// The level list: a comma-separated text resource whose "Level" column names the level
// templates in level order, and the rule that maps a level number to an entry.
//
// Text rules (ParseCsv):
// - fields are separated by commas, records by line feeds; carriage returns are dropped
//   wherever they stand;
// - a double quote starts a quoted stretch in which commas and line feeds belong to the field;
//   two double quotes inside it stand for one; any other double quote ends it; a stretch still
//   open at the end of the text is an error;
// - the last record needs no final line feed, and a final line feed adds no empty record; an
//   empty line is a record of one empty field.
// Columns (ReadLevelColumn): the first record names them; every non-empty field registers its
// position under its text; one column must be "Level"; names are unique. Every later record adds
// its "Level" field, in file order. A blank line keeps its slot as an empty entry (so later
// entries keep their positions; an empty entry names no template, which the level load reports).
// Any other record shorter than the "Level" column is an error. Errors throw LevelListError
// naming the resource and the line.
//
// Entry rule (LevelIndexFor), L the level, n the entries:
//   n == 0            error (no entry can be played)
//   L < 1             0 (the first entry; the stored level is not changed)
//   L <= n            L - 1
//   n <= 13           n - 1 (the last entry; the general rule below would divide by 0 at 13)
//   otherwise         ((L - 14) mod (n - 13)) + 12: the levels past the end cycle through the
//                     13th entry to the last but one
//   every result is clamped to [0, n - 1].
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Content;
struct ContentStatus;
}

namespace Tavik {

class LevelListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CsvRecord {
  std::vector<std::string> fields;
  int line = 1;  // line on which the record starts
  // An empty line: one empty field and nothing quoted.
  bool blank = false;
};

// `source` names the text in messages.
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& source = "level list");
std::vector<std::string> ReadLevelColumn(const std::vector<CsvRecord>& records, const std::string& source = "level list");

std::size_t LevelIndexFor(long long level, std::size_t count);

// Trims blanks (space, tab, CR, LF, vertical tab, form feed) from both ends.
std::string TrimEntry(std::string_view text);

// The content check of a packaged level list: the load errors above, and every blank line or
// blank entry as an error (a packaged list must name a template on every line).
void ValidateLevelList(const engine::Content& content, const std::string& id, engine::ContentStatus& outStatus);

}  // namespace Tavik
