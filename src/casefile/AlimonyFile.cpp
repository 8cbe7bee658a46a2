#include "AlimonyFile.h"

#include <cstdio>

#include "PropertyList.h"
#include "Utf.h"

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
  return "document.getElementById(\"" + std::string(key.table) + "\").rows[" + std::to_string(key.row) +
         "].cells[" + std::to_string(key.cell) + "].children[0].value";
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

std::optional<io::FileError> saveAlimonyFile(const std::filesystem::path& folder, const AlimonyRecord& record) {
  // The chosen path and the name joined with "/", as the folder is given.
  const std::filesystem::path target = folder.string() + "/" + std::string(kAlimonyFileName);
  return io::writeFileAtomically(target, writeAlimonyText(record));
}

bool alimonyOpenPathAccepted(std::string_view path) {
  const std::size_t dot = path.find('.');
  if (dot == std::string_view::npos) return false;
  return path.substr(dot + 1) == "cml";
}

std::optional<AlimonyRecord> openAlimonyFile(const std::filesystem::path& path) {
  if (!alimonyOpenPathAccepted(path.string())) return std::nullopt;
  const PlistLimits limits;
  const io::ReadFileResult file = io::readWholeFile(path, limits.maxBytes);
  if (!file) return std::nullopt;
  const PlistReadResult parsed = readPropertyList(*file.contents, limits);
  if (!parsed || parsed.value->dict() == nullptr) return std::nullopt;
  const PlistDict& dict = *parsed.value->dict();
  AlimonyRecord record;
  for (const AlimonyKey& key : alimonyKeys()) {
    const auto found = dict.find(std::string(key.key));
    const std::string* text = found == dict.end() ? nullptr : found->second.string();
    record[std::string(key.key)] = text ? *text : std::string();
  }
  return record;
}

}  // namespace casefile
