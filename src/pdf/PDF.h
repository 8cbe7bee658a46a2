#pragma once
// The worksheet PDF writer: holds the printable values by key and lays out the
// sole- or shared-custody worksheet, or one of the 2020 worksheets, from its
// enciphered layout records.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/Status.h"

namespace pdf {
class HaruSurface;
}

// Value key to value text.
using FormDataHash = std::unordered_map<std::wstring, std::wstring>;

class PDF {
 public:
  // An integer: the values below choose a layout and party labels, any other
  // value gives one blank page.
  enum Mode : int {
    SoleMother = 1,
    SoleFather = 2,
    SoleParent1 = 3,
    SoleParent2 = 4,
    Shared = 5,
    SharedSameSex = 6,
    // The worksheets of the guidelines for cases filed on or after 1 October
    // 2020, numbered apart from the classic ones (7 to 20 stay unused).
    WorksheetA2020 = 21,
    WorksheetA2020SameSex = 22,
    WorksheetB2020 = 23,
    WorksheetB2020SameSex = 24,
  };
  enum CourtType : int {
    CircuitCourt = 1,
    DistrictCourt = 2,
  };

  // How the file is written.
  struct Options {
    // A fixed creation date and file identifier, so equal input gives
    // byte-for-byte equal files (tests, golden files). Off, each file gets
    // the current time and a random identifier.
    bool repeatable = false;
  };

  // `path` is UTF-8. Fills both template lists and the default values; adds
  // no page.
  PDF(Mode mode, CourtType courtType, std::string_view path);
  PDF(Mode mode, CourtType courtType, std::string_view path, const Options& options);
  ~PDF();
  PDF(const PDF&) = delete;
  PDF& operator=(const PDF&) = delete;

  void initializeDefaultValue();
  void initializeSoleTemplate();
  void initializeSharedTemplate();
  void initialize2020Templates();

  // Worksheet C's page after Worksheet B (the B modes only); off by default.
  void setWithWorksheetC(bool with) { m_withWorksheetC = with; }
  bool withWorksheetC() const { return m_withWorksheetC; }
  // The page of the Worksheet A that limits line 16, last (the B modes only); off by default.
  void setWithWorksheetALimit(bool with) { m_withWorksheetALimit = with; }
  bool withWorksheetALimit() const { return m_withWorksheetALimit; }

  // Key and value in UTF-8.
  void addValue(std::string_view key, std::string_view value);
  // Stores `value` under `key`; a key that is not in the map yet is reported
  // on standard error and stored all the same.
  void addValueI(const std::wstring& key, const std::wstring& value);
  // The stored text; "court" reads as the whole court line of the caption,
  // the county shown by its display title: "In the Circuit Court for Kent
  // County, Maryland", "District Court of Maryland for Kent County".
  std::wstring getValue(const std::wstring& key) const;

  // Lays out the worksheet in a new document and writes the file (each call
  // starts afresh). False when the file cannot be written.
  bool save();
  // The same document as bytes, for callers that do not want a file.
  std::string saveToMemory();
  // Why the last save() or saveToMemory() failed, one line for the user (as
  // a failed case-file save says it); ok when it succeeded.
  io::Status lastError() const;

  Mode mode() const { return m_mode; }
  CourtType courtType() const { return m_courtType; }
  const FormDataHash& values() const { return m_values; }
  const std::vector<std::wstring_view>& soleTemplate() const { return m_soleTemplate; }
  const std::vector<std::wstring_view>& sharedTemplate() const { return m_sharedTemplate; }
  const std::vector<std::wstring_view>& worksheetATemplate() const { return m_worksheetATemplate; }
  const std::vector<std::wstring_view>& worksheetBTemplate() const { return m_worksheetBTemplate; }
  const std::vector<std::wstring_view>& worksheetCTemplate() const { return m_worksheetCTemplate; }
  const std::vector<std::wstring_view>& worksheetALimitTemplate() const { return m_worksheetALimitTemplate; }

  const Options& options() const { return m_options; }
  // For a writer made elsewhere (makeWorksheetPdf); takes effect at the next save.
  void setOptions(const Options& options) { m_options = options; }

 private:
  // Lays the worksheet out; false, with m_refusal set, when a value holds a
  // character the worksheet's fonts cannot draw.
  bool layOut();
  void initializeClassicValues();

  std::vector<std::wstring_view> m_soleTemplate;
  std::vector<std::wstring_view> m_sharedTemplate;
  std::vector<std::wstring_view> m_worksheetATemplate;
  std::vector<std::wstring_view> m_worksheetBTemplate;
  std::vector<std::wstring_view> m_worksheetCTemplate;
  std::vector<std::wstring_view> m_worksheetALimitTemplate;
  std::string m_path;
  Options m_options;
  std::unique_ptr<pdf::HaruSurface> m_document;
  io::Status m_refusal;
  FormDataHash m_values;
  Mode m_mode;
  CourtType m_courtType;
  bool m_withWorksheetC = false;
  bool m_withWorksheetALimit = false;
};
