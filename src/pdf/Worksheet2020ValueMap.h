#pragma once
// The values of the 2020 worksheets (the guidelines for cases filed on or
// after 1 October 2020) for the PDF writer: Worksheet A or B, and Worksheet C
// after B when an expense was entered.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "worksheet/Guidelines2020.h"
#include "pdf/PDF.h"
#include "pdf/WorksheetValueMap.h"

namespace pdf {

// A computed 2020 worksheet and the case's texts around it.
struct Worksheet2020Values {
  // The engine's worksheet as it computed it: the form, each line by the
  // form's own number (lines of other numbers are not printed), line 1d's
  // parts, the custodial parent on A, the adjustments of lines 10 and 11 on B,
  // and the Worksheet A that limits line 16, printed when the limit applies.
  worksheet::guidelines2020::Result result;
  // The guidelines the worksheet follows, which its title line and footers
  // name; without the multifamily adjustment line 1d is printed empty.
  worksheet::Rules rules = worksheet::Rules::Guidelines2025;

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
