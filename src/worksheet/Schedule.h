#pragma once
// The Maryland schedule of basic child support obligations, and the lookup of
// the basic obligation (worksheet line 4) for the case's combined income.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/GuidelineLaw.h"

namespace worksheet {

struct CaseRecord;
class AlertSink;

class Schedule {
 public:
  // The schedule's top row; every table the program reads ends there.
  static constexpr int kTopIncome = static_cast<int>(kMarylandLaw.scheduleTop);

  // Rows "income,c1,...,c6" separated by "\n"; lines that are not rows simply never match.
  static Schedule fromText(std::string_view text);
  // A missing or unreadable file gives an empty schedule (every lookup 0).
  static Schedule fromFile(const std::filesystem::path& path);
  // Why the table at path cannot be used, as a sentence: missing from the
  // resources (an empty path), unreadable, or without the top income's row;
  // "" when it can.
  static std::string problemWith(const std::filesystem::path& path);
  // The installation's table, resource "mdtables2010decrypted" of type "txt", read once.
  static const Schedule& standard();
  // Why the installation's table cannot be used; "" when it can. No order can
  // be computed without it, so the program says so rather than showing zeros.
  static const std::string& standardProblem();

  // The obligation for a rounded income t and 1..6 children; 0 when no row matches.
  float lookup(float t, int children) const;

  // Above the table the obligation continues as a fixed fraction of income per
  // number of children: the top row's value divided by its income.
  double fractionAboveTable(int children) const { return fractions_[static_cast<std::size_t>(children - 1)]; }

  bool empty() const { return rows_.empty(); }

 private:
  struct Row {
    std::int64_t income = 0;
    std::uint8_t fieldCount = 0;  // fields after the income
    std::array<float, 6> values{};
  };
  const Row* findRow(float t) const;
  // A file's table with the reason it cannot be used ("" when it can).
  struct Read;
  static Read read(const std::filesystem::path& path);
  static const Read& standardRead();

  std::vector<Row> rows_;
  std::array<double, 6> fractions_{};
};

struct Schedule::Read {
  Schedule schedule;
  std::string problem;
};

}  // namespace worksheet
