#pragma once
// The values of the 2020 worksheets (the guidelines for cases filed on or
// after 1 October 2020) for the PDF writer: Worksheet A or B, and Worksheet C
// after B when an expense was entered.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "pdf/PDF.h"
#include "pdf/WorksheetValueMap.h"

namespace pdf {

// The mother is Parent 1 and the father Parent 2 for same-sex parents.
enum class Parent2020 { None, Mother, Father };

// One line of a worksheet as the form prints it: each column it has.
struct Worksheet2020Line {
  std::optional<std::int64_t> mother;
  std::optional<std::int64_t> father;
  std::optional<std::int64_t> combined;
};

// A computed 2020 worksheet and the case's texts around it.
struct Worksheet2020Values {
  // 'A' (primary physical custody) or 'B' (shared physical custody).
  char form = 'A';
  // The guidelines the worksheet follows, which its title line and footers
  // name; without the multifamily adjustment line 1d is printed empty.
  worksheet::Rules rules = worksheet::Rules::Guidelines2025;
  // By the form's own line number: "1" to "9" with "1a" to "1d" and "4a" to
  // "4e" on A; "1" to "16" with "1a" to "1d" and "13a" to "13e" on B;
  // Worksheet C as "C.a" to "C.l". Money in whole dollars; the percentages
  // (line 3, and line 7 on B) in tenths of a percent (600 is 60.0 %); line 6
  // on B in overnights. Lines of other names are not printed.
  std::map<std::string, Worksheet2020Line> lines;

  // A shared custody type computed on Worksheet A (a parent below 92 overnights).
  bool redirected = false;
  // Line 16 limited to the Worksheet A amount.
  bool capped = false;
  // Worksheet A: the parent with primary physical custody.
  Parent2020 custodial = Parent2020::None;
  // Worksheet B: each parent's factor of the adjustment for 92 to 109
  // overnights (lines 10 and 11) in percent, 10 (.10) to 2 (.02); 0 for a
  // parent without the adjustment.
  int adjustmentFactorPercentMother = 0;
  int adjustmentFactorPercentFather = 0;
  // Line 1d: the other children in each parent's home, and the schedule's
  // amount for them on that parent's line 1 alone, of which the line takes .75.
  int otherChildrenMother = 0;
  int otherChildrenFather = 0;
  std::int64_t multifamilyScheduleMother = 0;
  std::int64_t multifamilyScheduleFather = 0;

  // Worksheet B whose line 16 the Worksheet A amount limits: that Worksheet A's
  // lines "4a" to "9" (lines 1 to 4 are B's own), its custodial parent (the
  // one who does not pay) and line 16 before the limit. Printed when capped.
  std::map<std::string, Worksheet2020Line> comparisonLines;
  Parent2020 comparisonCustodial = Parent2020::None;
  std::optional<std::int64_t> uncappedLine16;

  // The case's texts, as the classic worksheet prints them (caseTexts2020 fills them).
  bool sameSexParents = false;
  PDF::CourtType courtType = PDF::CircuitCourt;
  std::string county;  // the stored county title
  std::string caseNumber;
  std::string plaintiff;
  std::string defendant;
  // Each party's street address, city/state/ZIP, telephone and e-mail, as typed.
  struct PartyDetails {
    std::string address, cityStateZip, telephone, email;
  };
  PartyDetails plaintiffDetails;
  PartyDetails defendantDetails;
  std::array<std::string, 6> childNames;
  std::array<std::string, 6> birthDates;
  int numberOfChildren = 0;
  std::string preparer;
  std::string date;
  // The case's own comments (several lines), then the program's notes, one a line.
  std::string comments;
  std::vector<std::string> notes;
};

// A value set with the case's texts filled from the record: court, parties,
// case number, children, number of children, preparer, date, and whether the
// parents are Parent 1 and Parent 2. The worksheet itself, the comments and
// the notes are the caller's.
Worksheet2020Values caseTexts2020(const worksheet::CaseRecord& record);

// Worksheet A or B, for mother and father or for Parent 1 and Parent 2.
PDF::Mode pdfModeFor2020(const Worksheet2020Values& values);
// Worksheet B with any expense on lines 13a to 13e.
bool includesWorksheetC(const Worksheet2020Values& values);

// Worksheet B whose line 16 is limited, with the Worksheet A that limits it.
bool includesWorksheetALimit(const Worksheet2020Values& values);

// Hands every value of the worksheet to `add`: the caption and children, one
// value per line and column ("ws_4a_c"), the texts around the lines and the comments.
void addWorksheet2020Values(const Worksheet2020Values& values, const ValueSink& add);

// A writer for `path` (UTF-8) with the worksheet's mode, values, and Worksheet
// C's page and the limiting Worksheet A's page when they apply, not yet saved.
std::unique_ptr<PDF> makeWorksheet2020Pdf(const Worksheet2020Values& values, const std::string& path);

// Writes the worksheet PDF to `path` (UTF-8); false when it cannot be written.
bool writeWorksheet2020Pdf(const Worksheet2020Values& values, const std::string& path);

}  // namespace pdf
