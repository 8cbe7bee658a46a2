// The case file: the form-data record (54 keys, and up to four more for the
// guidelines), its old-style text, and the reading of a file
// back into field texts, choices and notes.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "casefile/FieldNotes.h"
#include "io/FileIO.h"
#include "casefile/PropertyList.h"

namespace casefile {

inline constexpr std::string_view kCaseFileMarker = "teskcalFromValue";
inline constexpr std::string_view kDefaultCaseFileName = "child_support.cml";
// The rules of the case; written only for the guidelines ("2025-10-01" or
// "2022-07-01"), so a classic case writes the keys it always wrote.
inline constexpr std::string_view kGuidelinesKey = "guidelines";
// The preparer's name; written only when not empty, so earlier versions,
// which ignore keys they do not know, read the file as before.
inline constexpr std::string_view kPreparerKey = "tf_preparer";

// Alert texts of the file commands ("%@" is the error description).
using worksheet::kAlertTitle;
using worksheet::kOkButton;
using worksheet::kWarningTitle;
inline constexpr std::string_view kNotACaseFileMessage = "Please select valid file.";
std::string savingErrorMessage(std::string_view description);   // "Error saving document.\n %@"
std::string openingErrorMessage(std::string_view description);  // "Error opening CML document.\n %@"
std::string readingErrorMessage(std::string_view description);  // "Error reading CML document.\n %@"
// The "%@" of a file that is not a property list, from the reader's error.
std::string parseErrorDescription(std::string_view readerError);

// A text field's key in the case file.
struct CaseFileFieldKey {
  std::string_view key;
  worksheet::Field field;
};

// The 44 fields a case file stores and Open restores, in Open's order.
extern const std::array<CaseFileFieldKey, 44> kCaseFileFieldKeys;
// The fields written only when not empty and restored when present: those of
// the guidelines (line 1d, the comments, dependency benefits) and the parties'
// addresses, telephones and e-mail, so that a classic case without them keeps
// the keys it always wrote.
extern const std::array<CaseFileFieldKey, 13> kOptionalFieldKeys;

// The record as written: 52 texts (up to 57) and the two note maps.
struct FormData {
  std::map<std::string, std::string> texts;
  NoteMap commentNote;
  NoteMap footerNote;
};

// Builds the record from the form's state. basicObligation is the lookup's
// result for the form as it stands (0 when no child is named).
FormData makeFormData(const worksheet::CaseRecord& record, float basicObligation, const FieldNotes& notes);

// Each parent's overnights as a share of 365, "%.2f": 237 gives "64.93".
std::string overnightPercentage(std::string_view overnightsText);

PlistValue formDataToPlist(const FormData& data);
// The record's old-style text: the marker entry first, then the others in
// UTF-16 key order (docs/case-file.md).
std::string caseFileText(const FormData& data);
[[nodiscard]] io::Status writeCaseFile(const std::filesystem::path& path, const FormData& data);

// What a recognised case file gives back. A field whose key is missing (or
// holds no text) is absent here and opens empty.
struct CaseFileContents {
  std::map<worksheet::Field, std::string> fields;
  std::optional<std::string> county;       // "country"
  std::optional<std::string> custodyType;  // "custody_type"
  std::optional<std::string> courtJurisdiction;
  std::optional<std::string> guidelines;  // "guidelines", as stored
  std::optional<std::string> preparer;    // "tf_preparer"
  FieldNotes notes;
};

// Nothing when the value is not a dictionary holding the marker key.
std::optional<CaseFileContents> caseFileContents(const PlistValue& value);

enum class CaseFileStatus { Ok, Unreadable, NotPropertyList, NotCaseFile };

// The first half of reading a case file (or the alimony file): the whole
// file, within the reader's size limit, parsed as a property list. Ok with
// the value, Unreadable or NotPropertyList with the description the alerts show.
struct PropertyListFile {
  CaseFileStatus status = CaseFileStatus::Unreadable;
  std::string errorDescription;
  std::optional<PlistValue> value;
};

PropertyListFile readPropertyListFile(const std::filesystem::path& path);

struct CaseFileReadResult {
  CaseFileStatus status = CaseFileStatus::Unreadable;
  std::string errorDescription;  // for Unreadable and NotPropertyList
  std::optional<CaseFileContents> contents;
};

// The property list, then its case-file contents (NotCaseFile without the marker).
CaseFileReadResult readCaseFile(const std::filesystem::path& path);

// The open panel's filter: entries without an extension (folders included)
// and those whose extension is "cml" in any case are listed.
bool shouldShowFilename(std::string_view filename);

}  // namespace casefile
