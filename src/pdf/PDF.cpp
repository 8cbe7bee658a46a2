#include "pdf/PDF.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "worksheet/CaseRecord.h"
#include "worksheet/ParentNames.h"
#include "pdf/HaruSurface.h"
#include "pdf/LayoutKeys.h"
#include "pdf/LayoutRecord.h"
#include "pdf/LayoutRunner.h"
#include "pdf/LayoutTemplates.h"
#include "pdf/Security.h"
#include "pdf/TemplateKeys.h"
#include "pdf/TextCodec.h"

namespace {

bool isSoleMode(int mode) { return mode >= PDF::SoleMother && mode <= PDF::SoleParent2; }
bool isSharedMode(int mode) { return mode == PDF::Shared || mode == PDF::SharedSameSex; }
bool isWorksheetA2020(int mode) { return mode == PDF::WorksheetA2020 || mode == PDF::WorksheetA2020SameSex; }
bool isWorksheetB2020(int mode) { return mode == PDF::WorksheetB2020 || mode == PDF::WorksheetB2020SameSex; }
bool is2020Mode(int mode) { return isWorksheetA2020(mode) || isWorksheetB2020(mode); }
bool isSameSexMode(int mode) {
  return mode == PDF::SoleParent1 || mode == PDF::SoleParent2 || mode == PDF::SharedSameSex ||
         mode == PDF::WorksheetA2020SameSex || mode == PDF::WorksheetB2020SameSex;
}

constexpr std::wstring_view kPageNumberKey = L"page_number";

// A value record of the page's footer: the worksheet's footer line or its page number.
bool isFooterRecord(const std::vector<std::wstring>& fields) {
  if (fields.size() < 11 || (fields[0] != L"DT" && fields[0] != L"TB") || fields[9] != L"d") return false;
  return fields[10].starts_with(L"footer_") || fields[10] == kPageNumberKey;
}

std::wstring wide(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The court line of the caption for a stored county title. The Circuit Courts
// are those "for Kent County, Maryland"; the District Court is one court of the
// State, sitting "for Kent County" or "for Baltimore City".
std::wstring courtCaption(PDF::CourtType courtType, const std::wstring& storedCounty) {
  std::wstring county = pdf::fromUtf8(worksheet::countyDisplayTitle(pdf::toUtf8(storedCounty)));
  if (courtType == PDF::DistrictCourt) {
    for (std::wstring_view state : {L", Maryland", L" Maryland"}) {
      if (county.ends_with(state)) {
        county.resize(county.size() - state.size());
        break;
      }
    }
    return L"District Court of Maryland for " + county;
  }
  const wchar_t* courtName = courtType == PDF::CircuitCourt ? L"Circuit" : L"";
  return L"In the " + std::wstring(courtName) + L" Court for " + county;
}

// "Child Support Guidelines Worksheet", with the case number when there is
// one. A case number is short; an overlong one is cut so the title stays a title.
std::wstring documentTitle(std::wstring_view caseNumber) {
  constexpr std::size_t kLongestCaseNumber = 100;
  std::wstring number;
  for (wchar_t c : caseNumber) number.push_back(c < L' ' ? L' ' : c);
  const auto first = number.find_first_not_of(L' ');
  if (first == std::wstring::npos) return L"Child Support Guidelines Worksheet";
  number = number.substr(first, number.find_last_not_of(L' ') - first + 1);
  // Cut in place: GCC 12 takes the move out of substr(...) + L"..." for an
  // overflow once the C library's calls are fortified.
  if (number.size() > kLongestCaseNumber) {
    number.resize(kLongestCaseNumber);
    number += L'\u2026';
  }
  return L"Child Support Guidelines Worksheet, Case No. " + number;
}

}  // namespace

PDF::PDF(Mode mode, CourtType courtType, std::string_view path) : PDF(mode, courtType, path, Options{}) {}

PDF::PDF(Mode mode, CourtType courtType, std::string_view path, const Options& options)
    : m_path(path), m_options(options), m_mode(mode), m_courtType(courtType) {
  initializeSharedTemplate();
  initializeSoleTemplate();
  initialize2020Templates();
  initializeDefaultValue();
}

PDF::~PDF() = default;

void PDF::initializeSoleTemplate() {
  const auto records = pdf::soleLayoutRecords();
  m_soleTemplate.insert(m_soleTemplate.end(), records.begin(), records.end());
}

void PDF::initializeSharedTemplate() {
  const auto records = pdf::sharedLayoutRecords();
  m_sharedTemplate.insert(m_sharedTemplate.end(), records.begin(), records.end());
}

void PDF::initialize2020Templates() {
  for (auto [list, records] : {std::pair{&m_worksheetATemplate, pdf::worksheetALayoutRecords()},
                               std::pair{&m_worksheetBTemplate, pdf::worksheetBLayoutRecords()},
                               std::pair{&m_worksheetCTemplate, pdf::worksheetCLayoutRecords()},
                               std::pair{&m_worksheetALimitTemplate, pdf::worksheetALimitLayoutRecords()}}) {
    list->insert(list->end(), records.begin(), records.end());
  }
}

void PDF::initializeDefaultValue() {
  if (is2020Mode(m_mode)) {
    // The 2020 worksheets have their own keys (the classic lines are not on them).
    m_values.reserve(pdf::worksheet2020ValueKeys().size());
    for (std::string_view key : pdf::worksheet2020ValueKeys()) m_values[wide(key)] = L"";
  } else {
    initializeClassicValues();
  }
  if (!isSoleMode(m_mode) && !isSharedMode(m_mode) && !is2020Mode(m_mode)) return;
  const bool sameSex = isSameSexMode(m_mode);
  m_values[L"plaintiff_m"] = sameSex ? L"Plaintiff  (Parent 1)" : L"Plaintiff";
  m_values[L"defendant_d"] = sameSex ? L"Defendant (Parent 2)" : L"Defendant";
  const worksheet::ParentNames names{sameSex};
  m_values[L"parent1_m"] = wide(names.label(worksheet::Parent::Mother));
  m_values[L"parent2_d"] = wide(names.label(worksheet::Parent::Father));
}

void PDF::initializeClassicValues() {
  const bool withLabels = isSoleMode(m_mode) || isSharedMode(m_mode);
  // Room for every key the value map adds, so filling it never rehashes.
  m_values.reserve(pdf::defaultValueKeys(withLabels).size() + pdf::soleOnlyValueKeys().size());
  for (std::string_view key : pdf::defaultValueKeys(withLabels)) m_values[wide(key)] = L"";
  // The sole worksheet's own lines, which the value map fills for sole custody.
  if (isSoleMode(m_mode))
    for (std::string_view key : pdf::soleOnlyValueKeys()) m_values[wide(key)] = L"";
}

void PDF::addValue(std::string_view key, std::string_view value) {
  addValueI(pdf::fromUtf8(key), pdf::fromUtf8(value));
}

void PDF::addValueI(const std::wstring& key, const std::wstring& value) {
  if (!m_values.contains(key)) {
    // A whole line of its own, so the next message does not run on after it.
    std::fprintf(stderr, "WARNING!!! PDFDocument: trying to add unknown field: %s\n", pdf::toUtf8(key).c_str());
  }
  m_values[key] = value;
}

std::wstring PDF::getValue(const std::wstring& key) const {
  const auto found = m_values.find(key);
  if (found == m_values.end()) return {};
  if (key == L"court") return courtCaption(m_courtType, found->second);
  return found->second;
}

bool PDF::layOut() {
  // The document is made only when the worksheet is laid out: a writer that
  // is only read for its values (the command line's compute) never needs one.
  m_document = std::make_unique<pdf::HaruSurface>(m_options.repeatable);
  m_refusal = io::Status();
  // A name the fonts cannot draw would print as "?" on a paper for the court:
  // no worksheet instead, and the value and character named.
  std::vector<std::wstring> keys;
  keys.reserve(m_values.size());
  for (const auto& [key, value] : m_values) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  for (const std::wstring& key : keys) {
    if (const std::optional<wchar_t> c = m_document->firstUndrawable(getValue(key))) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
      m_refusal = io::Status::error(0, "The worksheet can\u2019t be written: \u201C" + pdf::toUtf8(key) +
                                           "\u201D holds the character \u201C" + pdf::toUtf8(std::wstring(1, *c)) +
                                           "\u201D (" + code + "), which the worksheet\u2019s fonts cannot draw.");
      return false;
    }
  }
  m_document->setTitle(documentTitle(getValue(L"casenum")));
  m_document->addPage();
  std::vector<const std::vector<std::wstring_view>*> lists;
  if (isSoleMode(m_mode)) lists.push_back(&m_soleTemplate);
  if (isSharedMode(m_mode)) lists.push_back(&m_sharedTemplate);
  if (isWorksheetA2020(m_mode)) lists.push_back(&m_worksheetATemplate);
  if (isWorksheetB2020(m_mode)) {
    lists.push_back(&m_worksheetBTemplate);
    // Worksheet C starts its own page; a case without expenses has none.
    if (m_withWorksheetC) lists.push_back(&m_worksheetCTemplate);
    if (m_withWorksheetALimit) lists.push_back(&m_worksheetALimitTemplate);
  }
  const pdf::ValueLookup lookup = [this](const std::wstring& key) { return getValue(key); };
  // The footers wait until every page is drawn: "Page n of N" needs N, and a
  // page that long comments add takes the footer of the page before it.
  std::vector<std::vector<std::vector<std::wstring>>> footers;
  for (const std::vector<std::wstring_view>* records : lists) {
    for (std::wstring_view stored : *records) {
      // Each record is deciphered as it is drawn; nothing plain is kept.
      const std::wstring record = Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2);
      if (record.empty()) continue;
      std::vector<std::wstring> fields = pdf::readLayoutFields(record);
      if (fields.empty()) continue;
      if (isFooterRecord(fields)) {
        footers.resize(static_cast<std::size_t>(m_document->pageCount()));
        footers.back().push_back(std::move(fields));
        continue;
      }
      pdf::runLayoutRecord(fields, *m_document, lookup);
    }
  }
  if (footers.empty()) return true;
  const int pages = m_document->pageCount();
  footers.resize(static_cast<std::size_t>(pages));
  for (int page = 0; page < pages; ++page) {
    auto& records = footers[static_cast<std::size_t>(page)];
    if (records.empty() && page > 0) records = footers[static_cast<std::size_t>(page - 1)];
    m_document->selectPage(page);
    const std::wstring pageNumber = L"Page " + std::to_wstring(page + 1) + L" of " + std::to_wstring(pages);
    const pdf::ValueLookup onThisPage = [&](const std::wstring& key) {
      return key == kPageNumberKey ? pageNumber : getValue(key);
    };
    for (const std::vector<std::wstring>& fields : records) pdf::runLayoutRecord(fields, *m_document, onThisPage);
  }
  return true;
}

bool PDF::save() {
  if (!layOut()) return false;
  // The reason of a failure stays with the writer, for lastError().
  return m_document->saveAsFile(m_path).ok();
}

std::string PDF::saveToMemory() {
  if (!layOut()) return {};
  return m_document->saveToMemory();
}

io::Status PDF::lastError() const {
  if (!m_refusal.ok()) return m_refusal;
  return m_document ? m_document->lastError() : io::Status();
}
