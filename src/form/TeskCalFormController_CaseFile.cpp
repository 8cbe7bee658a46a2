// The case-file commands of the worksheet form: New, Open, Save and Save As.
#include "form/TeskCalFormController.h"

#include <span>

#include "form/MoneyText.h"
#include "form/RulesSummary.h"
#include "worksheet/Worksheet.h"

namespace form {

using worksheet::Field;

namespace {

const std::string kAlertTitle(casefile::kAlertTitle);
const std::string kOk(casefile::kOkButton);

// Index of title in titles, or nothing.
std::optional<int> indexOfTitle(const std::vector<std::string>& titles, const std::optional<std::string>& title) {
  if (!title) return std::nullopt;
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == *title) return static_cast<int>(i);
  return std::nullopt;
}

// What the message bar says after Open about the rules the case is computed under.
std::string rulesOnOpenNotice(const std::optional<std::string>& stored, worksheet::Rules rules) {
  if (!stored) return earlierVersionNotice(rules);
  if (worksheet::isGuidelines(rules))
    return std::string(worksheet::rulesTitle(rules)) +
           ", as this file names them. To use other rules, choose them "
           "beside the court.";
  if (*stored == worksheet::rulesName(worksheet::Rules::Classic))
    return "Classic worksheet (earlier versions of this program), as this file names it. Cases filed today use the "
           "current guidelines: choose them beside the court.";
  return "Classic worksheet (this file names guidelines " + quotedStart(*stored) +
         ", which are not known). Cases filed today use the current guidelines: choose them beside the court.";
}

}  // namespace

bool TeskCalFormController::panelShouldShowFilename(std::string_view filename) {
  return casefile::shouldShowFilename(filename);
}

casefile::FormData TeskCalFormController::getAllTheFormData() {
  // With no child named the lookup warns and gives 0; the save goes on with it.
  float basicObligation = worksheet::calculateBasicObligationIncome(record_, schedule_, view_);
  if (worksheet::isGuidelines(record_.rules)) {
    // The newer worksheet's line 4 (its schedule has a first row below 1,250).
    const auto result = worksheet::guidelines2020::compute(record_, schedule_, record_[Field::other_children_mther],
                                                           record_[Field::other_children_fther]);
    const auto* line4 = result.line("4");
    basicObligation = line4 ? static_cast<float>(line4->values.combined.value_or(0)) : 0.0f;
  }
  return casefile::makeFormData(record_, basicObligation, notes_);
}

bool TeskCalFormController::saveToURL(const std::string& path) {
  const casefile::FormData data = getAllTheFormData();
  if (const io::Status saved = casefile::writeCaseFile(path, data); !saved.ok()) {
    view_.showAlert(kAlertTitle, casefile::savingErrorMessage(saved.description()), kOk);
    return false;
  }
  if (path == currentFilePath_) markCaseSaved();
  return true;
}

void TeskCalFormController::menuSaveClick() {
  if (currentFilePath_.empty()) {
    menuSaveAsClk();
    return;
  }
  saveToURL(currentFilePath_);
}

void TeskCalFormController::menuSaveAsClk() {
  const std::optional<std::string> path = view_.runSavePanel(std::string(casefile::kDefaultCaseFileName));
  if (!path) return;
  if (!saveToURL(*path)) return;
  currentFilePath_ = *path;
  markCaseSaved();
}

void TeskCalFormController::menuOpenClick() {
  if (!confirmDiscardingChanges()) return;
  const std::optional<std::string> path = view_.runOpenPanel();
  if (!path) return;
  openPath(*path);
}

void TeskCalFormController::openCaseFile(const std::string& path) {
  if (!confirmDiscardingChanges()) return;
  openPath(path);
}

OpenResult TeskCalFormController::openPath(const std::string& path) {
  casefile::CaseFileReadResult read = casefile::readCaseFile(path);
  switch (read.status) {
    case casefile::CaseFileStatus::Ok:
      return acceptCaseFile(std::move(*read.contents), path);
    case casefile::CaseFileStatus::NotCaseFile:
      return refuseNonCaseFile();
    case casefile::CaseFileStatus::Unreadable:
    case casefile::CaseFileStatus::NotPropertyList:
      break;
  }
  OpenRefusal refusal{read.status, read.status == casefile::CaseFileStatus::Unreadable
                                       ? casefile::openingErrorMessage(read.errorDescription)
                                       : casefile::readingErrorMessage(read.errorDescription)};
  view_.showAlert(kAlertTitle, refusal.message, kOk);
  return refusal;
}

OpenResult TeskCalFormController::openCaseFileValue(const casefile::PlistValue& value, const std::string& path) {
  std::optional<casefile::CaseFileContents> contents = casefile::caseFileContents(value);
  if (!contents) return refuseNonCaseFile();
  return acceptCaseFile(std::move(*contents), path);
}

OpenResult TeskCalFormController::refuseNonCaseFile() {
  // The case no longer has a file: Save asks where to write it.
  currentFilePath_.clear();
  updateWindowTitle();
  OpenRefusal refusal{casefile::CaseFileStatus::NotCaseFile, std::string(casefile::kNotACaseFileMessage)};
  view_.showAlert(std::string(casefile::kWarningTitle), refusal.message, kOk);
  return refusal;
}

OpenResult TeskCalFormController::acceptCaseFile(casefile::CaseFileContents contents, const std::string& path) {
  // Set before restoring, which marks the case saved under its file's name.
  currentFilePath_ = path;
  // A case of an earlier version names no rules: the user says, before it is
  // shown, whether it stays classic. One answer a file for the session.
  bool useCurrent = false;
  if (!contents.guidelines) {
    const auto answered = earlierVersionAnswers_.find(path);
    if (answered != earlierVersionAnswers_.end() && !path.empty()) {
      useCurrent = answered->second;
    } else {
      useCurrent = view_.askToUseCurrentGuidelines(documentName());
      if (!path.empty()) earlierVersionAnswers_[path] = useCurrent;
    }
  }
  // The file's custody and overnights were the user's when it was saved.
  custodyDefaultsInUse_ = false;
  restoreCaseFile(contents);
  if (useCurrent) {
    // Computed anew under the current guidelines: the case differs from its file until saved.
    record_.rules = worksheet::Rules::Guidelines2025;
    rulesNotices_ = {{Notice::Kind::Hint, earlierVersionNotice(record_.rules), {}}};
    showRules();
    refreshUI();
    updateWindowTitle();
  }
  return contents;
}

void TeskCalFormController::restoreCaseFile(const casefile::CaseFileContents& contents) {
  // Every stored field gets its text unchanged; a missing key opens empty.
  // The texts reach the window once, after the recomputation below: a stored
  // label or derived field is replaced before it is ever shown, and the window
  // lays out each text once (a crafted file may hold megabytes in each).
  for (const auto& keys : {std::span<const casefile::CaseFileFieldKey>(casefile::kCaseFileFieldKeys),
                           std::span<const casefile::CaseFileFieldKey>(casefile::kOptionalFieldKeys)}) {
    for (const casefile::CaseFileFieldKey& entry : keys) {
      const auto found = contents.fields.find(entry.field);
      record_[entry.field] = found == contents.fields.end() ? std::string() : found->second;
    }
  }

  std::string unrecognised;
  const auto& counties = worksheet::countyTitles();
  const std::optional<int> county = indexOfTitle(counties, contents.county);
  if (!county && contents.county)
    unrecognised += "The county " + quotedStart(*contents.county) + " was not recognised; \u201C" + counties[0] +
                    "\u201D is selected.";
  countyDidSelect(county.value_or(0));
  view_.selectCounty(county.value_or(0));

  const auto& custodies = worksheet::custodyTitles();
  const std::optional<int> custody = indexOfTitle(custodies, contents.custodyType);
  if (!custody && contents.custodyType)
    unrecognised += std::string(unrecognised.empty() ? "" : "\n") + "The custody type " +
                    quotedStart(*contents.custodyType) + " was not recognised; \u201C" + custodies[0] +
                    "\u201D is selected.";

  notes_ = contents.notes;
  // The court as the file names it ("distance" is how District Court was
  // always written); a file without one is a Circuit Court case, as the
  // command-line tool reads it.
  btnCircuitOrDistanceClicked(!contents.courtJurisdiction || *contents.courtJurisdiction == "circuit"
                                  ? CourtButton::Circuit
                                  : CourtButton::District);
  // A file saved before the preparer was kept has none: the one in use stays.
  if (contents.preparer) record_[Field::tf_preparer] = *contents.preparer;

  // A file without the key is a classic case (every file written before the
  // newer rules); one naming rules this version does not know opens classic too.
  const std::optional<worksheet::Rules> rules =
      contents.guidelines ? worksheet::rulesFromName(*contents.guidelines) : worksheet::Rules::Classic;
  if (!rules)
    unrecognised += std::string(unrecognised.empty() ? "" : "\n") + "The guidelines " +
                    quotedStart(*contents.guidelines) + " were not recognised; the classic worksheet is used.";
  record_.rules = rules.value_or(worksheet::Rules::Classic);
  showRules();
  rulesNotices_ = {{Notice::Kind::Hint, rulesOnOpenNotice(contents.guidelines, record_.rules), {}}};

  if (!unrecognised.empty()) view_.showAlert(std::string(casefile::kWarningTitle), unrecognised, kOk);

  // Record the custody type and lock the overnights as the type requires; a
  // shared case keeps the overnights it was saved with instead of the type's
  // defaults, a sole one has the whole year with its custodial parent. Then
  // recompute once. No field is being edited, so no mirror (alimony,
  // overnights) may rewrite a stored value.
  applyCustodySelection(custody.value_or(0));
  if (worksheet::isSharedCustody(record_.selectedIndexCustodyType)) {
    for (Field overnights : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights}) {
      const auto found = contents.fields.find(overnights);
      record_[overnights] = found == contents.fields.end() ? std::string() : found->second;
    }
  }
  currentField_.reset();
  refreshUI();
  markCaseSaved();
}

void TeskCalFormController::menuNewClick() {
  if (!confirmDiscardingChanges()) return;
  // A new case is the case the window opens with: its overnights, date and
  // custody, and no hints left from the case before. The preparer and the
  // court stay: the next case is most often prepared by the same person for
  // the same court.
  const std::string preparer = record_[Field::tf_preparer];
  const bool circuit = record_.circuitCourt;
  startFreshCase(preparer, circuit);
}

}  // namespace form
