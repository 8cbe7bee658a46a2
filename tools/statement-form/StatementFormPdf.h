#pragma once
// Writes a financial statement worksheet as a fillable PDF form: libharu draws
// the pages, qpdf adds the AcroForm fields (libharu cannot make fields).

#include <stdexcept>
#include <string>
#include <vector>

#include "StatementForm.h"

namespace statement {

// A field where the page shows it, in PDF points from the page's bottom left.
struct PlacedField {
  FieldSpec spec;
  std::string tooltip;   // what a reader shows and speaks for the field (a choice's button: question and answer)
  std::string question;  // a choice's button: the question, the tooltip of the field its buttons share
  int page = 0;          // 0-based
  float x = 0, y = 0, width = 0, height = 0;
};

struct PageLayout {
  std::vector<PlacedField> fields;  // in tab order: down the page, left to right in a row
  int pageCount = 0;
};

struct StatementPdf {
  std::string bytes;  // the whole PDF file
  PageLayout layout;
};

class StatementFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// US Letter pages. The output depends only on the description: the same
// description gives the same bytes (no dates, a document ID made from the content).
StatementPdf writeStatementPdf(const Description& description);

}  // namespace statement
