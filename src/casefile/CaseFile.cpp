/*
 * Turns the worksheet's state into the case file and back. makeFormData gathers field texts,
 * derived values and both note maps into FormData, formDataToPlist nests them as one dictionary
 * holding two note dictionaries, and caseFileText writes that as old-style text. Reading runs the
 * other way: readPropertyListFile loads and parses the file within one set of limits, and
 * readCaseFile refuses any key or text that holds a NUL. caseFileContents then maps the stored
 * keys back to fields, but only when the marker key is present. Both directions share the two key
 * tables, so a key's text is part of the file format.
 */
#include "casefile/CaseFile.h"

#include "worksheet/Format.h"
#include "worksheet/GuidelineLaw.h"
#include "worksheet/Utf8.h"
#include "worksheet/ReadingRules.h"

namespace casefile {

using worksheet::Field;

// These key texts are the stored format, spelling included. caseFileContents looks each one up by
// its exact text, so changing a key makes every existing file open with that field empty.
const std::array<CaseFileFieldKey, 44> kCaseFileFieldKeys = {{
    {"case_number", Field::tf_case_number},
    {"plentiff_name", Field::tf_plaintiff_name},
    {"defendant_name", Field::tf_defendant_name},
    {"child_name1", Field::txtFldChild1},
    {"child_name2", Field::txtFldChild2},
    {"child_name3", Field::txtFldChild3},
    {"child_name4", Field::txtFldChild4},
    {"child_name5", Field::txtFldChild5},
    {"child_name6", Field::txtFldChild6},
    {"birth_date1", Field::tf_bdate1},
    {"birth_date2", Field::tf_bdate2},
    {"birth_date3", Field::tf_bdate3},
    {"birth_date4", Field::tf_bdate4},
    {"birth_date5", Field::tf_bdate5},
    {"birth_date6", Field::tf_bdate6},
    {"monthly_income_mother", Field::tf_mother_monthly_income},
    {"monthly_income_father", Field::tf_father_monthly_income},
    {"exst_chld_sprt_pymnt_mther", Field::tf_mother_childsupport_payment},
    {"exst_chld_sprt_pymnt_fther", Field::tf_father_childsupport_payment},
    {"alimony_paid_mther", Field::tf_mother_alimony_paid},
    {"alimony_paid_fther", Field::tf_father_alimony_paid},
    {"alimony_awrded_mther", Field::tf_mother_alimony_awarded},
    {"alimony_awrded_fther", Field::tf_father_alimony_awarded},
    {"adjstd_actual_incom_mther", Field::tf_mother_adjusted_actual_income},
    {"adjstd_actual_incom_fther", Field::tf_father_adjusted_actual_income},
    {"no_of_overnight_mther", Field::tf_mother_no_overnights},
    {"no_of_overnight_fther", Field::tf_father_no_overnights},
    {"wr_related_chld_care_expns_mther", Field::tf_mother_wrk_rltd_expense},
    {"wr_related_chld_care_expns_fther", Field::tf_father_wrk_rltd_expense},
    {"hlth_insrnc_paymnt_mther", Field::tf_mother_health_insurance_payment},
    {"hlth_insrnc_paymnt_fther", Field::tf_father_health_insurance_payment},
    {"extra_ord_med_expens_mther", Field::tf_mother_extraordinary_medical_expense},
    {"extra_ord_med_expens_fther", Field::tf_father_extraordinary_medical_expense},
    {"cash_med_sprt_mther", Field::tf_cash_medical_support},
    {"cash_med_sprt_fther", Field::tf_father_cash_medical_support},
    {"add_expens_mther", Field::tf_mother_additional_expense},
    {"add_expens_fther", Field::tf_father_additional_expense},
    {"recomnd_chld_sprt_mther", Field::tf_mother_recomend_child_support},
    {"recomnd_chld_sprt_fther", Field::tf_father_recomend_child_support},
    {"date", Field::tf_date},
    {"cmbined_incom", Field::combinedIncome},
    {"adjstd_cmbined_incom", Field::adjustedCombinedIncome},
    {"adjstd_actual_incom_mther_percntg", Field::lblPercentgAdjustedActIncomMother},
    {"adjstd_actual_incom_fther_percntg", Field::lblPercentgAdjustedActIncomFather},
}};

// makeFormData writes these only when the field's text is not empty. caseFileContents restores
// them only when the key holds a text; an absent key leaves the field out of
// CaseFileContents.fields.
const std::array<CaseFileFieldKey, 13> kOptionalFieldKeys = {{
    {"other_children_mther", Field::other_children_mther},
    {"other_children_fther", Field::other_children_fther},
    {"worksheet_comments", Field::worksheet_comments},
    {"plaintiff_address", Field::tf_plaintiff_address},
    {"plaintiff_city_state_zip", Field::tf_plaintiff_city_state_zip},
    {"plaintiff_telephone", Field::tf_plaintiff_telephone},
    {"plaintiff_email", Field::tf_plaintiff_email},
    {"defendant_address", Field::tf_defendant_address},
    {"defendant_city_state_zip", Field::tf_defendant_city_state_zip},
    {"defendant_telephone", Field::tf_defendant_telephone},
    {"defendant_email", Field::tf_defendant_email},
    {"dependency_benefits_mther", Field::dependency_benefits_mther},
    {"dependency_benefits_fther", Field::dependency_benefits_fther},
}};

// Each alert text is a fixed first line, then a line break and one space, then the description:
// "disk full" gives "Error saving document.\n disk full".
std::string savingErrorMessage(std::string_view description) {
  return "Error saving document.\n " + std::string(description);
}
std::string openingErrorMessage(std::string_view description) {
  return "Error opening CML document.\n " + std::string(description);
}
std::string readingErrorMessage(std::string_view description) {
  return "Error reading CML document.\n " + std::string(description);
}

std::string parseErrorDescription(std::string_view readerError) {
  return "The data couldn\u2019t be read because it isn\u2019t in the correct format: " + std::string(readerError) +
         ".";
}

std::string overnightPercentage(std::string_view overnightsText) {
  const float overnights = worksheet::floatValue(overnightsText);
  // Computed in double and kept in single precision before formatting.
  const float percentage = static_cast<float>(static_cast<double>(overnights) / worksheet::kNightsPerYear * 100.0);
  return worksheet::format2f(percentage);
}

// Fills one std::map, so the order of these assignments does not set the file's key order, and a
// later assignment to the same key replaces an earlier one. Every key of kCaseFileFieldKeys is
// written even when its text is empty. The optional fields, the preparer and the guidelines appear
// only when they apply.
FormData makeFormData(const worksheet::CaseRecord& record, float basicObligation, const FieldNotes& notes) {
  FormData data;
  auto& texts = data.texts;
  const auto& custody = worksheet::custodyTitles();
  const int index = record.selectedIndexCustodyType;
  // A negative or out-of-range selection cannot index custodyTitles, so the custody text then
  // falls back to record.strSharedType.
  const bool indexValid = index >= 0 && static_cast<std::size_t>(index) < custody.size();

  texts["court_jurisdiction"] = record.circuitCourt ? "circuit" : "distance";
  texts["country"] = record.county;
  texts["combinedBasicOblicgation"] = worksheet::format0f(static_cast<double>(basicObligation));
  texts["custody_type"] = indexValid ? custody[static_cast<std::size_t>(index)] : record.strSharedType;
  // Both percentages are derived at save time. Open does not read them back; caseFileContents
  // takes only the overnight counts.
  texts["percntg_overnight_mther"] = overnightPercentage(record[Field::tf_mother_no_overnights]);
  texts["percntg_overnight_fther"] = overnightPercentage(record[Field::tf_father_no_overnights]);
  for (const CaseFileFieldKey& entry : kCaseFileFieldKeys) texts[std::string(entry.key)] = record[entry.field];
  for (const CaseFileFieldKey& entry : kOptionalFieldKeys)
    if (!record[entry.field].empty()) texts[std::string(entry.key)] = record[entry.field];
  if (!record[Field::tf_preparer].empty()) texts[std::string(kPreparerKey)] = record[Field::tf_preparer];
  if (worksheet::isGuidelines(record.rules))
    texts[std::string(kGuidelinesKey)] = std::string(worksheet::rulesName(record.rules));
  // A second copy of the case number under another key. caseFileContents never reads civil_no and
  // restores the number from case_number.
  texts["civil_no"] = record[Field::tf_case_number];
  texts[std::string(kCaseFileMarker)] = std::string(kCaseFileMarker);
  data.commentNote = notes.dictCommentsNotes;
  data.footerNote = notes.dictFootNotes;
  return data;
}

namespace {

PlistValue noteMapToPlist(const NoteMap& notes) {
  PlistDict dict;
  for (const auto& [key, text] : notes) dict.emplace(key, PlistValue(text));
  return PlistValue(std::move(dict));
}

// A missing key, or a value that is not a dictionary, gives empty notes. Entries that are not
// strings are dropped one by one, so a stray entry never fails the whole read.
NoteMap noteMapFromPlist(const PlistDict& file, const char* key) {
  NoteMap notes;
  const auto found = file.find(key);
  if (found == file.end() || found->second.dict() == nullptr) return notes;
  for (const auto& [tag, value] : *found->second.dict())
    if (const std::string* text = value.string()) notes.emplace(tag, *text);
  return notes;
}

// Absent and non-string values both give nullopt. A field whose key holds a dictionary or an array
// is therefore treated as missing.
std::optional<std::string> textOf(const PlistDict& file, std::string_view key) {
  const auto found = file.find(std::string(key));
  if (found == file.end() || found->second.string() == nullptr) return std::nullopt;
  return *found->second.string();
}

}  // namespace

// The notes are set after the texts with insert_or_assign, so they replace any text stored under
// the key commentNote or footerNote.
PlistValue formDataToPlist(const FormData& data) {
  PlistDict dict;
  for (const auto& [key, text] : data.texts) dict.emplace(key, PlistValue(text));
  dict.insert_or_assign("commentNote", noteMapToPlist(data.commentNote));
  dict.insert_or_assign("footerNote", noteMapToPlist(data.footerNote));
  return PlistValue(std::move(dict));
}

// The marker leads, so that a file manager, which looks only at a file's first
// few kilobytes, knows a case file however long its notes are.
std::string caseFileText(const FormData& data) {
  return writeOldStylePropertyList(formDataToPlist(data), kCaseFileMarker);
}

io::Status writeCaseFile(const std::filesystem::path& path, const FormData& data) {
  return io::writeFileAtomically(path, caseFileText(data));
}

std::optional<CaseFileContents> caseFileContents(const PlistValue& value) {
  const PlistDict* file = value.dict();
  // Only the marker's presence makes a case file; its value is never checked. A top level that is
  // not a dictionary also gives nothing.
  if (file == nullptr || file->find(std::string(kCaseFileMarker)) == file->end()) return std::nullopt;
  CaseFileContents contents;
  for (const CaseFileFieldKey& entry : kCaseFileFieldKeys)
    if (std::optional<std::string> text = textOf(*file, entry.key)) contents.fields[entry.field] = std::move(*text);
  for (const CaseFileFieldKey& entry : kOptionalFieldKeys)
    if (std::optional<std::string> text = textOf(*file, entry.key)) contents.fields[entry.field] = std::move(*text);
  contents.county = textOf(*file, "country");
  contents.custodyType = textOf(*file, "custody_type");
  contents.courtJurisdiction = textOf(*file, "court_jurisdiction");
  contents.guidelines = textOf(*file, kGuidelinesKey);
  contents.preparer = textOf(*file, kPreparerKey);
  contents.notes.dictFootNotes = noteMapFromPlist(*file, "footerNote");
  contents.notes.dictCommentsNotes = noteMapFromPlist(*file, "commentNote");
  return contents;
}

// One default PlistLimits serves both steps: its maxBytes goes to the whole-file read, and the
// same limits bound the parse. A read failure keeps the I/O layer's description, and a parse
// failure is wrapped by parseErrorDescription.
PropertyListFile readPropertyListFile(const std::filesystem::path& path) {
  PropertyListFile result;
  const PlistLimits limits;
  const io::ReadFileResult file = io::readWholeFile(path, limits.maxBytes);
  if (!file) {
    result.status = CaseFileStatus::Unreadable;
    result.errorDescription = file.status.description();
    return result;
  }
  PlistReadResult parsed = readPropertyList(*file.contents, limits);
  if (!parsed) {
    result.status = CaseFileStatus::NotPropertyList;
    result.errorDescription = parseErrorDescription(parsed.error);
    return result;
  }
  result.status = CaseFileStatus::Ok;
  result.value = std::move(parsed.value);
  return result;
}

namespace {

// The key (or, for a key itself, the key) of the first text in the value that
// holds a NUL character. XML and binary lists refuse one as they are read; an
// old-style list may write one as an escape ("SMITH\000HIDDEN"), which would
// print as "SMITH?HIDDEN" and hide the rest of the text from other programs.
std::optional<std::string> keyOfTextWithNul(const PlistValue& value, const std::string& key) {
  // Walks the value depth first and stops at the first hit. A dictionary's key names are checked
  // before their values, and an array passes down the key of the entry holding it, so {a =
  // ("x\000y");} reports a.
  if (const std::string* text = value.string()) {
    if (text->find('\0') != std::string::npos) return key;
  } else if (const PlistDict* dict = value.dict()) {
    for (const auto& [name, item] : *dict) {
      if (name.find('\0') != std::string::npos) return name;
      if (auto found = keyOfTextWithNul(item, name)) return found;
    }
  } else if (const PlistArray* array = value.array()) {
    for (const PlistValue& item : *array)
      if (auto found = keyOfTextWithNul(item, key)) return found;
  }
  return std::nullopt;
}

}  // namespace

// Three stages, each able to stop the read: the file must parse, no key or text may hold a NUL,
// and the top level must be a dictionary with the marker.
CaseFileReadResult readCaseFile(const std::filesystem::path& path) {
  CaseFileReadResult result;
  const PropertyListFile file = readPropertyListFile(path);
  if (!file.value) {
    result.status = file.status;
    result.errorDescription = file.errorDescription;
    return result;
  }
  // The NUL check runs before the contents are taken, so no field, choice or note ever receives
  // such a text. The offending key is shown through utf8::visible under NotPropertyList.
  if (const std::optional<std::string> key = keyOfTextWithNul(*file.value, {})) {
    result.status = CaseFileStatus::NotPropertyList;
    result.errorDescription =
        parseErrorDescription("the text of \u201C" + utf8::visible(*key) + "\u201D holds a NUL character");
    return result;
  }
  result.contents = caseFileContents(*file.value);
  result.status = result.contents ? CaseFileStatus::Ok : CaseFileStatus::NotCaseFile;
  return result;
}

// "child_support.CML" and a folder "cases" are listed; "notes.txt" and "x.cmlx" are not.
// "/home/j.smith/file" is listed, because its only dot lies in a folder name that the slash step
// removes.
bool shouldShowFilename(std::string_view filename) {
  // The extension is taken from the last path component only.
  const std::size_t slash = filename.find_last_of('/');
  if (slash != std::string_view::npos) filename.remove_prefix(slash + 1);
  const std::size_t dot = filename.find_last_of('.');
  if (dot == std::string_view::npos) return true;
  const std::string_view extension = filename.substr(dot + 1);
  // A name ending in a dot, such as "draft.", has an empty extension and is listed like a name
  // without one.
  if (extension.empty()) return true;
  if (extension.size() != 3) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return lower(extension[0]) == 'c' && lower(extension[1]) == 'm' && lower(extension[2]) == 'l';
}

}  // namespace casefile
