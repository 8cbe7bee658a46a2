#include "casefile/AlimonyFile.h"

#include <cstdio>

#include "casefile/CaseFile.h"
#include "casefile/PropertyList.h"
#include "casefile/Utf.h"

namespace casefile {

const std::array<AlimonyKey, 29>& alimonyKeys() {
  static const std::array<AlimonyKey, 29> keys = {{
      {"CaseNumber", "headertable", 0, 0},
      {"CountyState", "headertable", 0, 1},
      {"PlentifName", "headertable", 1, 0},
      {"DefedantName", "headertable", 1, 1},
      {"YearsMrg", "headertable", 4, 0},
      {"PayorsAnualIncom", "headertable", 6, 0},
      {"PayeesAnualIncom", "headertable", 6, 1},
      {"DevUpwrdAdjstmnt", "headertable", 8, 0},
      {"DevDwnwrdAdjstmnt", "headertable", 8, 1},
      {"ChkAAMLa", "tblSupportFormula", 2, 2},
      {"AAMLwk", "tblSupportFormula", 2, 3},
      {"AAMLh", "tblSupportFormula", 2, 4},
      {"AAMLw", "tblSupportFormula", 2, 5},
      {"VAa", "tblSupportFormula", 3, 2},
      {"VAwk", "tblSupportFormula", 3, 3},
      {"VAh", "tblSupportFormula", 3, 4},
      {"VAw", "tblSupportFormula", 3, 5},
      {"Arizonaa", "tblSupportFormula", 8, 2},
      {"Arizonawk", "tblSupportFormula", 8, 3},
      {"Arizonah", "tblSupportFormula", 8, 4},
      {"Arizonaw", "tblSupportFormula", 8, 5},
      {"TXa", "tblSupportFormula", 12, 2},
      {"TXwk", "tblSupportFormula", 12, 3},
      {"TXh", "tblSupportFormula", 12, 4},
      {"TXw", "tblSupportFormula", 12, 5},
      {"AAMmDuration", "tblDurationFormula", 1, 2},
      {"AAMyDuration", "tblDurationFormula", 1, 3},
      {"TxmDuration", "tblDurationFormula", 8, 2},
      {"TxyDuration", "tblDurationFormula", 8, 3},
  }};
  return keys;
}

std::string alimonyValueExpression(const AlimonyKey& key) {
  return "document.getElementById(\"" + std::string(key.table) + "\").rows[" + std::to_string(key.row) + "].cells[" +
         std::to_string(key.cell) + "].children[0].value";
}

namespace {

// A double-quoted JavaScript string literal holding text; everything outside
// printable ASCII (and the quote, backslash and "<") is a \u escape.
std::string javaScriptString(std::string_view text) {
  std::string out = "\"";
  for (char16_t unit : utf::toUtf16(text)) {
    if (unit >= 0x20 && unit <= 0x7E && unit != u'"' && unit != u'\\' && unit != u'<') {
      out += static_cast<char>(unit);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out + "\"";
}

}  // namespace

std::string alimonySetValueScript(const AlimonyKey& key, std::string_view text) {
  return alimonyValueExpression(key) + " = " + javaScriptString(text) + ";";
}

std::string writeAlimonyText(const AlimonyRecord& record) {
  PlistDict dict;
  for (const AlimonyKey& key : alimonyKeys()) {
    const auto found = record.find(std::string(key.key));
    dict.emplace(std::string(key.key), PlistValue(found == record.end() ? std::string() : found->second));
  }
  return writeOldStylePropertyList(PlistValue(std::move(dict)));
}

std::filesystem::path alimonyFilePath(const std::filesystem::path& folder) {
  // Joined as the folder is given, so a file chosen in its place makes the write fail.
  return folder.string() + "/" + std::string(kAlimonyFileName);
}

std::optional<std::string_view> alimonyKeyWithUnkeepableText(const AlimonyRecord& record) {
  for (const AlimonyKey& key : alimonyKeys()) {
    const auto found = record.find(std::string(key.key));
    if (found != record.end() && found->second.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
      return key.key;
  }
  return std::nullopt;
}

io::Status saveAlimonyFile(const std::filesystem::path& folder, const AlimonyRecord& record) {
  if (const auto key = alimonyKeyWithUnkeepableText(record))
    return io::Status::error(0, "The field \u201C" + std::string(*key) +
                                    "\u201D holds a line break or a NUL character, which the calculator\u2019s "
                                    "one-line fields cannot keep.");
  return io::writeFileAtomically(alimonyFilePath(folder), writeAlimonyText(record));
}

bool alimonyOpenPathAccepted(std::string_view path) {
  // The rule tells the alimony file from a case file by its name; the folders
  // it sits in ("/home/j.smith") have nothing to do with it.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  return name.substr(dot + 1) == "cml";
}

AlimonyReadResult readAlimonyFile(const std::filesystem::path& path) {
  AlimonyReadResult result;
  if (!alimonyOpenPathAccepted(path.string())) {
    result.status = AlimonyReadStatus::PathNotAccepted;
    return result;
  }
  const PropertyListFile file = readPropertyListFile(path);
  if (!file.value) {
    result.status =
        file.status == CaseFileStatus::Unreadable ? AlimonyReadStatus::Unreadable : AlimonyReadStatus::NotPropertyList;
    result.errorDescription = file.errorDescription;
    return result;
  }
  const PlistDict* dict = file.value->dict();
  if (dict == nullptr) {
    result.status = AlimonyReadStatus::NotDictionary;
    return result;
  }
  AlimonyRecord record;
  bool anyKey = false;
  for (const AlimonyKey& key : alimonyKeys()) {
    const auto found = dict->find(std::string(key.key));
    anyKey = anyKey || found != dict->end();
    const std::string* text = found == dict->end() ? nullptr : found->second.string();
    record[std::string(key.key)] = text ? *text : std::string();
  }
  if (const auto key = alimonyKeyWithUnkeepableText(record)) {
    // The page would drop the line breaks, or everything after the NUL, unseen.
    result.status = AlimonyReadStatus::UnkeepableText;
    result.errorDescription = std::string(*key);
    return result;
  }
  result.record = std::move(record);
  if (anyKey)
    result.status = AlimonyReadStatus::Ok;
  else if (dict->count(std::string(kCaseFileMarker)))
    result.status = AlimonyReadStatus::WorksheetCaseFile;
  else
    result.status = AlimonyReadStatus::NoAlimonyFields;
  return result;
}

namespace {
std::string inQuotes(const std::filesystem::path& path) { return "\u201C" + path.string() + "\u201D"; }
}  // namespace

std::string alimonySaveFailureMessage(const std::filesystem::path& folder, std::string_view description) {
  return "The alimony calculation was not saved to " + inQuotes(alimonyFilePath(folder)) + ".\n" +
         std::string(description);
}

AlimonyAlertText alimonyReadFailureAlert(const AlimonyReadResult& result, const std::filesystem::path& path) {
  const std::string file = inQuotes(path);
  const std::string notAlimony = file + " is not an alimony file.";
  switch (result.status) {
    case AlimonyReadStatus::Ok:
      return {};
    case AlimonyReadStatus::PathNotAccepted:
      return {std::string(kWarningTitle),
              file +
                  " was not opened. An alimony file\u2019s name ends in \u201C.cml\u201D and holds no other dot, "
                  "as \u201C" +
                  std::string(kAlimonyFileName) + "\u201D does."};
    case AlimonyReadStatus::Unreadable:
      return {std::string(kAlertTitle), file + " could not be read.\n" + result.errorDescription};
    case AlimonyReadStatus::NotPropertyList:
      return {std::string(kAlertTitle), notAlimony + "\n" + result.errorDescription};
    case AlimonyReadStatus::NotDictionary:
    case AlimonyReadStatus::NoAlimonyFields:
      return {std::string(kWarningTitle), notAlimony + " It holds none of the calculator\u2019s fields."};
    case AlimonyReadStatus::UnkeepableText:
      return {std::string(kWarningTitle),
              file + " was not opened: its field \u201C" + result.errorDescription +
                  "\u201D holds a line break or a NUL character, which the calculator\u2019s one-line fields "
                  "cannot keep."};
    case AlimonyReadStatus::WorksheetCaseFile:
      return {std::string(kWarningTitle),
              file + " is a child support worksheet, not an alimony file. Open it from the worksheet window."};
  }
  return {};
}

}  // namespace casefile
