#include "worksheet/Schedule.h"

#include <iterator>
#include <string>

#include "io/FileIO.h"
#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Resources.h"

namespace worksheet {

Schedule Schedule::fromText(std::string_view text) {
  Schedule schedule;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);

    Row row;
    std::size_t fieldStart = 0;
    int field = 0;
    while (true) {
      std::size_t fieldEnd = line.find(',', fieldStart);
      const bool last = fieldEnd == std::string_view::npos;
      if (last) fieldEnd = line.size();
      const std::string_view value = line.substr(fieldStart, fieldEnd - fieldStart);
      if (field == 0) {
        row.income = integerValue(value);
      } else if (field <= 6) {
        row.values[static_cast<std::size_t>(field - 1)] = floatValue(value);
        row.fieldCount = static_cast<std::uint8_t>(field);
      }
      ++field;
      if (last) break;
      fieldStart = fieldEnd + 1;
    }
    schedule.rows_.push_back(row);

    if (lineEnd == text.size()) break;
    lineStart = lineEnd + 1;
  }

  if (const Row* top = schedule.findRow(static_cast<float>(kTopIncome))) {
    for (int n = 1; n <= 6; ++n) {
      if (n <= top->fieldCount)
        schedule.fractions_[static_cast<std::size_t>(n - 1)] =
            static_cast<double>(top->values[static_cast<std::size_t>(n - 1)]) / kTopIncome;
    }
  }
  return schedule;
}

Schedule Schedule::fromFile(const std::filesystem::path& path) { return read(path).schedule; }

std::string Schedule::problemWith(const std::filesystem::path& path) { return read(path).problem; }

Schedule::Read Schedule::read(const std::filesystem::path& path) {
  if (path.empty()) return {{}, "The schedule table \"mdtables2010decrypted.txt\" was not found in the resources."};
  // The table is about 20 KB; anything far larger is not the table.
  const io::ReadFileResult file = io::readWholeFile(path, std::size_t{16} << 20);
  if (!file) return {{}, "The schedule table " + path.string() + " could not be read: " + file.status.description()};
  Read read{fromText(*file.contents), {}};
  // Every table the engine can use ends at the top income, whose row also
  // gives the obligation above the table.
  if (!read.schedule.findRow(static_cast<float>(kTopIncome)))
    read.problem = "The schedule table " + path.string() +
                   " is not a schedule of basic obligations: it has no row for an income of " +
                   formatDollars(kTopIncome) + " a month.";
  return read;
}

// The table and what is wrong with it come from one reading of the file.
const Schedule::Read& Schedule::standardRead() {
  static const Read table = read(resourcePath("mdtables2010decrypted", "txt"));
  return table;
}

const Schedule& Schedule::standard() { return standardRead().schedule; }

const std::string& Schedule::standardProblem() { return standardRead().problem; }

const Schedule::Row* Schedule::findRow(float t) const {
  // The first row, in file order, whose income equals t exactly.
  for (const Row& row : rows_) {
    if (static_cast<float>(row.income) == t) return &row;
  }
  return nullptr;
}

float Schedule::lookup(float t, int children) const {
  if (children < 1 || children > 6) return 0.0f;
  const Row* row = findRow(t);
  if (!row || row->fieldCount < children) return 0.0f;
  return row->values[static_cast<std::size_t>(children - 1)];
}

}  // namespace worksheet
