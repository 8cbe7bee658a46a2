// Build-time tool: turns the plain description of a financial statement
// worksheet into a fillable PDF form.
//
//   tesk-statement-form SOURCE.form OUT.pdf
//
// The description language is in docs/statement-forms.md. A bad description
// is reported line by line and fails the build; nothing is written.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "io/FileIO.h"
#include "StatementForm.h"
#include "StatementFormPdf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tesk-statement-form SOURCE.form OUT.pdf\n", stderr);
    return 2;
  }
  const statement::ParseResult parsed = statement::parseDescriptionFile(argv[1]);
  for (const std::string& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!parsed.errors.empty()) return 1;
  try {
    const statement::StatementPdf pdf = statement::writeStatementPdf(parsed.description);
    if (const io::Status written = io::writeFileAtomically(argv[2], pdf.bytes); !written.ok()) {
      std::fprintf(stderr, "tesk-statement-form: %s: %s\n", argv[2], written.description().c_str());
      return 1;
    }
    // The blank form is opened straight from the resources: a reader that saves in
    // place must not fill it for the next user, so it asks for another name instead.
    std::error_code ignored;
    std::filesystem::permissions(
        argv[2],
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        ignored);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tesk-statement-form: %s\n", error.what());
    return 1;
  }
  return 0;
}
