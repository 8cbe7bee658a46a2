/*
 * Keeps the case record as the form's state and mirrors it to a FormView. writeField changes the
 * record, and pushChangedFields sends the view only the fields whose text differs from the copy
 * last shown. Edits, custody, rules and detail events update the record and call refreshUI.
 * refreshUI recomputes under the classic or the guidelines rules inside runRecomputation, which
 * then rebuilds the notices and the field marks from scratch. Whether the case is edited is found
 * by comparing a serialized snapshot of the case with the one taken at the last markCaseSaved, and
 * that result drives the window title and confirmDiscardingChanges.
 */
#include "form/TeskCalFormController.h"

#include <algorithm>
#include <cstdio>

#include "base/Product.h"
#include "worksheet/Format.h"
#include "form/MoneyText.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Worksheet.h"

namespace form {

using worksheet::Field;

namespace {

// Offered while a cash medical support field is being edited: 0 to 5 in steps of a half.
const std::vector<std::string> kPlainPercentages = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5",
                                                    "3.0", "3.5", "4.0", "4.5", "5.0"};
// The same steps with a percent sign, which the Med buttons put in place of a list's items.
const std::vector<std::string> kPercentTitles = {"0.0%", "0.5%", "1.0%", "1.5%", "2.0%", "2.5%",
                                                 "3.0%", "3.5%", "4.0%", "4.5%", "5.0%"};

}  // namespace

// Each title is removed wherever it stands and then appended, so a repeated title moves to the end
// instead of appearing twice. Adding "1.0" to ["0.0","1.0"] leaves ["0.0","1.0"], and adding "0.0"
// after that gives ["1.0","0.0"].
void MedSupportList::addItemsWithTitles(const std::vector<std::string>& more) {
  for (const std::string& title : more) {
    titles.erase(std::remove(titles.begin(), titles.end(), title), titles.end());
    titles.push_back(title);
  }
}

// The clock may be empty, in which case now() reads the system time.
TeskCalFormController::TeskCalFormController(FormView& view, const worksheet::Schedule& schedule, Clock clock,
                                             worksheet::Rules newCaseRules)
    : view_(view), schedule_(schedule), clock_(std::move(clock)), newCaseRules_(newCaseRules) {}

// Used when viewDidLoad opens the first fresh case.
void TeskCalFormController::setStartingPreparer(const std::string& name) { startingPreparer_ = name; }

std::tm TeskCalFormController::now() const {
  // An injected clock takes precedence; otherwise the local time comes from the system through
  // POSIX localtime_r.
  if (clock_) return clock_();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The first case opens with the preparer set beforehand, in Circuit Court.
void TeskCalFormController::viewDidLoad() { startFreshCase(startingPreparer_, true); }

void TeskCalFormController::startFreshCase(const std::string& preparer, bool circuitCourt) {
  // Every field empty, then what a new shared case proposes.
  record_ = worksheet::CaseRecord{};
  // The old case's current field is forgotten, so no recomputation treats it as the field being
  // edited.
  currentField_.reset();
  record_.selectedIndexCustodyType = worksheet::kCustodyShared;
  // The stored title is the first entry of the custody titles, paired here with the shared index.
  record_.strSharedType = worksheet::custodyTitles()[0];
  view_.selectCustody(worksheet::kCustodyShared);
  // The layout opens on a shared case: the shared overnights, both fields editable, Circuit Court.
  const worksheet::Overnights nights = worksheet::defaultOvernights(worksheet::kCustodyShared);
  // These go through writeField so the view shows the counts at once.
  writeField(Field::tf_mother_no_overnights, nights.mother);
  writeField(Field::tf_father_no_overnights, nights.father);
  for (Field field : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights}) {
    setFieldEnabled(field, true);
    view_.setFieldLockNote(field, "");
  }
  record_.circuitCourt = circuitCourt;
  view_.setCourtButtons(circuitCourt, !circuitCourt);
  writeField(Field::tf_preparer, preparer);
  // The rules for new cases, with nothing left of the case before: what
  // Open said of its rules, its worksheet, its other children and comments.
  record_.rules = newCaseRules_;
  rulesNotices_.clear();
  result2020_.reset();
  showRules();

  // Resets the county to the first in the list and the date field to today.
  designAfterStoryboard();
  currentFilePath_.clear();
  notes_.clear();
  // Hides the button bar beside the fields.
  focusInputField();
  motherMedSupportList_ = {};
  fatherMedSupportList_ = {};
  showMedSupportLists();
  // Nothing computed yet; only that the custody is still the program's guess.
  custodyDefaultsInUse_ = true;
  // A fresh case starts with a single notice, the reminder that custody and overnights are still
  // defaults, tied to the mother's overnights field.
  notices_ = {{Notice::Kind::Reminder, std::string(kCustodyDefaultsNotice), Field::tf_mother_no_overnights}};
  // The previous case's marks are cleared in the view before the list of marked fields is
  // forgotten.
  for (Field field : markedFields_) view_.markField(field, "");
  markedFields_.clear();
  view_.showNotices(notices_);
  // The snapshot is taken after every field of the fresh case is written, so the new case counts
  // as unedited and the title shows neither a name nor a star.
  markCaseSaved();
  // Typing starts at the top of the worksheet.
  view_.focusField(Field::tf_case_number);
}

void TeskCalFormController::designAfterStoryboard() {
  const auto& counties = worksheet::countyTitles();
  view_.setCountyItems(counties);
  countyDidSelect(0);
  view_.selectCounty(0);

  const std::tm today = now();
  char date[32];
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the +1900. The text reads
  // month-day-year, zero-padded.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", today.tm_mon + 1, today.tm_mday, today.tm_year + 1900);
  // The date field on the screen (txtFldData) is the worksheet's date, tf_date.
  writeField(Field::tf_date, date);
}

void TeskCalFormController::viewDidAppear() {
  // Clearing the remembered title makes updateWindowTitle send the title to the view again even
  // when its text is unchanged.
  shownTitle_.clear();
  updateWindowTitle();
  if (delegate_) delegate_->showMainMenuBar();
}

void TeskCalFormController::controlDidBecomeFirstResponder(Field field) {
  currentField_ = field;
  // Moves the button bar next to the field that gained focus.
  designButtonViewForeTextfield(field);
}

void TeskCalFormController::controlTextDidBeginEditing(Field field) {
  currentField_ = field;
  // The cash medical support fields (tags 1010 and 1022) offer their parent's percentage list.
  if (field == Field::tf_cash_medical_support) {
    fatherMedSupportList_.visible = false;
    motherMedSupportList_.visible = true;
    // Because addItemsWithTitles drops duplicates, editing the field again leaves one copy of each
    // percentage, moved after any titles the Med button put in.
    motherMedSupportList_.addItemsWithTitles(kPlainPercentages);
  } else if (field == Field::tf_father_cash_medical_support) {
    motherMedSupportList_.visible = false;
    fatherMedSupportList_.visible = true;
    fatherMedSupportList_.addItemsWithTitles(kPlainPercentages);
  } else {
    motherMedSupportList_.visible = false;
    fatherMedSupportList_.visible = false;
  }
  showMedSupportLists();
}

void TeskCalFormController::controlTextDidEndEditing(Field field) {
  // "$4,500" means 4500 to the user; the reading rules would take 0.
  if (isMoneyField(field))
    if (const auto plain = plainMoneyText(record_[field])) writeField(field, *plain);
  // Editing either overnights field counts as setting custody, so the next recomputation no longer
  // shows the defaults reminder.
  const bool overnights = field == Field::tf_mother_no_overnights || field == Field::tf_father_no_overnights;
  if (overnights) custodyDefaultsInUse_ = false;
  // A sole type's overnights stay fixed whatever sets them (the chart's split too).
  if (overnights && !worksheet::isSharedCustody(record_.selectedIndexCustodyType)) {
    const worksheet::Overnights fixed = worksheet::defaultOvernights(record_.selectedIndexCustodyType);
    writeField(Field::tf_mother_no_overnights, fixed.mother);
    writeField(Field::tf_father_no_overnights, fixed.father);
  }
  // Only the preparer field is reported to the delegate, with the record's text after any rewrite
  // above.
  if (field == Field::tf_preparer && delegate_) delegate_->preparerChanged(record_[field]);
  // The edit that ended is this field's, whatever has become current since.
  currentField_ = field;
  // refreshUI recomputes with this field as current and then forgets it.
  refreshUI();
}

void TeskCalFormController::applyCustodySelection(int index) {
  const auto& titles = worksheet::custodyTitles();
  // An index outside the custody titles changes nothing.
  if (index < 0 || index >= static_cast<int>(titles.size())) return;
  record_.selectedIndexCustodyType = index;
  record_.strSharedType = titles[static_cast<std::size_t>(index)];
  view_.selectCustody(index);
  // Under sole custody the custodial parent has every night of the year, so
  // neither count can be typed: any other split would compute a shared case
  // under a sole type's title.
  const bool sole = !worksheet::isSharedCustody(index);
  for (Field nights : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights}) {
    setFieldEnabled(nights, !sole);
    view_.setFieldLockNote(nights, sole ? std::string(kSoleOvernightsNote) : std::string());
  }
  // A shared type keeps the counts as they are here; custodyTypeDidSelected writes the defaults
  // itself.
  if (sole) {
    const worksheet::Overnights fixed = worksheet::defaultOvernights(index);
    writeField(Field::tf_mother_no_overnights, fixed.mother);
    writeField(Field::tf_father_no_overnights, fixed.father);
  }
  // Does not recompute; callers that need new results recompute afterwards.
  updateWindowTitle();
}

void TeskCalFormController::custodyTypeDidSelected(int index) {
  const auto& titles = worksheet::custodyTitles();
  if (index < 0 || index >= static_cast<int>(titles.size())) return;
  applyCustodySelection(index);
  custodyDefaultsInUse_ = false;
  // The chosen type's default overnights replace the counts even for a shared type, which
  // applyCustodySelection alone leaves untouched.
  const worksheet::Overnights nights = worksheet::defaultOvernights(index);
  writeField(Field::tf_mother_no_overnights, nights.mother);
  writeField(Field::tf_father_no_overnights, nights.father);
  refreshUI();
}

void TeskCalFormController::countyDidSelect(int index) {
  const auto& counties = worksheet::countyTitles();
  // An index outside the county list leaves the county as it was.
  if (index < 0 || index >= static_cast<int>(counties.size())) return;
  countyIndex_ = index;
  record_.county = counties[static_cast<std::size_t>(index)];
  updateWindowTitle();
}

void TeskCalFormController::rulesDidSelect(worksheet::Rules rules) {
  // Choosing the rules already in force does nothing, so Open's notices about the file's rules
  // survive a repeated selection.
  if (rules == record_.rules) return;
  record_.rules = rules;
  // What Open said about the file's rules no longer holds.
  rulesNotices_.clear();
  showRules();
  refreshUI();
}

void TeskCalFormController::showRules() {
  view_.selectRules(record_.rules);
  // Only the current guidelines have line 1d: elsewhere its inputs keep their counts, greyed.
  const bool multifamily = worksheet::hasMultifamilyAdjustment(record_.rules);
  setFieldEnabled(Field::other_children_mther, multifamily);
  setFieldEnabled(Field::other_children_fther, multifamily);
  // Dependency benefits are set off under the guidelines only.
  setFieldEnabled(Field::dependency_benefits_mther, worksheet::isGuidelines(record_.rules));
  setFieldEnabled(Field::dependency_benefits_fther, worksheet::isGuidelines(record_.rules));
}

void TeskCalFormController::fillMedSupportList(Parent parent, const std::vector<std::string>& titles, bool emptyFirst) {
  MedSupportList& mine = parent == Parent::Mother ? motherMedSupportList_ : fatherMedSupportList_;
  MedSupportList& other = parent == Parent::Mother ? fatherMedSupportList_ : motherMedSupportList_;
  // With emptyFirst the list holds exactly the given titles; without it the titles are merged in
  // by addItemsWithTitles.
  if (emptyFirst) mine.removeAll();
  // Only the chosen parent's list is shown; the other is hidden.
  other.visible = false;
  mine.visible = true;
  mine.addItemsWithTitles(titles);
  showMedSupportLists();
}

void TeskCalFormController::btnMotherMed() { fillMedSupportList(Parent::Mother, kPercentTitles, true); }
void TeskCalFormController::btnFatherMed() { fillMedSupportList(Parent::Father, kPercentTitles, true); }

void TeskCalFormController::cashMedicalSelected(Parent parent, const std::string& title) {
  // The chosen title is read as a percentage. For example, an income of "4000" and 2.5 give 4000 ×
  // 2.5 / 100 = 100, written through format0f.
  const float percent = worksheet::floatValue(title);
  const Field income = parent == Parent::Mother ? Field::tf_mother_monthly_income : Field::tf_father_monthly_income;
  const Field cash = parent == Parent::Mother ? Field::tf_cash_medical_support : Field::tf_father_cash_medical_support;
  // Whole dollars of income; without a positive income the amount is left as it is.
  const std::int64_t dollars = worksheet::integerValue(record_[income]);
  if (dollars <= 0) return;
  writeField(cash, worksheet::format0f((static_cast<float>(dollars) * percent) / 100.0f));
  // Goes straight to the recommendation step, skipping refreshUI's pass over derived fields.
  calculateForRecommendedChildSupport();
}

void TeskCalFormController::mothercashmedSelected(const std::string& title) {
  cashMedicalSelected(Parent::Mother, title);
}
void TeskCalFormController::fathercashmedSelected(const std::string& title) {
  cashMedicalSelected(Parent::Father, title);
}

void TeskCalFormController::btnCircuitOrDistanceClicked(CourtButton clicked) {
  // Both buttons are cleared before the chosen one is set, so exactly one of them ends up on.
  view_.setCourtButtons(false, false);
  record_.circuitCourt = clicked == CourtButton::Circuit;
  view_.setCourtButtons(record_.circuitCourt, !record_.circuitCourt);
  updateWindowTitle();
}

void TeskCalFormController::statuteClicked() {
  // Opened where it says how the case's rules read the schedule.
  if (delegate_) delegate_->showDocument("statue", worksheet::isGuidelines(record_.rules) ? "guidelines" : "classic");
}

void TeskCalFormController::btnMoreClicked() {
  if (delegate_) delegate_->openRelationshipPicker();
}

void TeskCalFormController::plaintiffDetailsClicked() { editPartyDetails(true); }
void TeskCalFormController::defendantDetailsClicked() { editPartyDetails(false); }

void TeskCalFormController::editPartyDetails(bool plaintiff) {
  const std::array<Field, 4> fields = plaintiff
                                          ? std::array{Field::tf_plaintiff_address, Field::tf_plaintiff_city_state_zip,
                                                       Field::tf_plaintiff_telephone, Field::tf_plaintiff_email}
                                          : std::array{Field::tf_defendant_address, Field::tf_defendant_city_state_zip,
                                                       Field::tf_defendant_telephone, Field::tf_defendant_email};
  // The current texts, kept to compare with what the dialog returns.
  const PartyDetails now{record_[fields[0]], record_[fields[1]], record_[fields[2]], record_[fields[3]]};
  const std::string& name = record_[plaintiff ? Field::tf_plaintiff_name : Field::tf_defendant_name];
  std::string title = plaintiff ? "Plaintiff" : "Defendant";
  if (!name.empty()) title += " \u2014 " + quotedStart(name);
  const std::optional<PartyDetails> edited = view_.runPartyDetails(title, now);
  // A cancelled dialog (no value) or an unchanged result leaves the record, the edited state and
  // the results alone.
  if (!edited || *edited == now) return;
  const std::array<const std::string*, 4> texts = {&edited->address, &edited->cityStateZip, &edited->telephone,
                                                   &edited->email};
  // The fields and the texts share one order: address, city-state-zip, telephone, email. The
  // record is written directly, and refreshUI then pushes the texts to the view.
  for (std::size_t i = 0; i < fields.size(); ++i) record_[fields[i]] = *texts[i];
  refreshUI();
}

void TeskCalFormController::calendarClicked() {
  if (delegate_) delegate_->openCalendar();
}

// Hides the button bar but keeps its last frame.
void TeskCalFormController::focusInputField() { view_.setButtonBar(false, buttonBarFrame_); }

void TeskCalFormController::dismissMedSupportLists() {
  // When neither list is visible, the view is not updated.
  if (!motherMedSupportList_.visible && !fatherMedSupportList_.visible) return;
  motherMedSupportList_.visible = false;
  fatherMedSupportList_.visible = false;
  showMedSupportLists();
}

void TeskCalFormController::designButtonViewForeTextfield(std::optional<Field> field) {
  // Without a field the bar sits at a fixed spot. With a field it sits 5 units right of the field
  // and 10 units less in y. A field at x 100, width 200, y 50 puts the bar at 305, 40, 80 wide and
  // 32 high.
  Rect frame{5, -10, 80, 32};
  if (field) {
    const Rect f = view_.fieldFrame(*field);
    frame = {f.x + f.width + 5, f.y - 10, 80, 32};
  }
  buttonBarFrame_ = frame;
  view_.setButtonBar(true, frame);
}

// Updates the record and the shown copy together without sending anything to the view, so a later
// pushChangedFields treats this text as already displayed.
void TeskCalFormController::setFieldText(Field field, const std::string& text) {
  record_[field] = text;
  shown_[field] = text;
  updateWindowTitle();
}

void TeskCalFormController::writeField(Field field, const std::string& text) {
  // The record changes first; pushChangedFields then sends each field that now differs from what
  // the view shows.
  record_[field] = text;
  pushChangedFields();
}

namespace {
// Keeps the schedule's warnings of one recomputation for the notices.
class CollectedAlerts : public worksheet::AlertSink {
 public:
  // Only the message is kept; the title and the button text are not.
  void showAlert(const std::string& /*title*/, const std::string& message, const std::string& /*button*/) override {
    messages.push_back(message);
  }
  std::vector<std::string> messages;
};
}  // namespace

void TeskCalFormController::runRecomputation(const std::function<void(worksheet::AlertSink&)>& compute) {
  CollectedAlerts warnings;
  // The compute step runs first, and the view gets the changed fields before any notices are
  // rebuilt.
  compute(warnings);
  pushChangedFields();

  // Notices are rebuilt from nothing, in this order: the custody reminder, Open's rules notices,
  // the schedule's warnings, the guidelines worksheet's notes and the worksheet hints.
  notices_.clear();
  if (custodyDefaultsInUse_)
    notices_.push_back({Notice::Kind::Reminder, std::string(kCustodyDefaultsNotice), Field::tf_mother_no_overnights});
  notices_.insert(notices_.end(), rulesNotices_.begin(), rulesNotices_.end());
  for (std::string& message : warnings.messages) notices_.push_back({Notice::Kind::Warning, std::move(message), {}});
  // The worksheet's own remarks (the stop at 92 overnights, the adjustment, the limit, no income).
  if (worksheet::isGuidelines(record_.rules) && result2020_)
    for (const worksheet::guidelines2020::Note& note : result2020_->notes)
      if (note.kind != worksheet::guidelines2020::NoteKind::NoChildren)
        notices_.push_back({Notice::Kind::Hint, note.text, {}});
  for (Notice& hint : worksheetHints(record_)) notices_.push_back(std::move(hint));

  // Marks follow the fields that read only in part, and only those.
  const std::vector<Field> partial = fieldsReadInPart(record_);
  // Fields marked before but no longer read in part lose their mark, and each partly read field
  // gets its note, replacing any older one.
  for (Field field : markedFields_)
    if (std::find(partial.begin(), partial.end(), field) == partial.end()) view_.markField(field, "");
  for (Field field : partial) view_.markField(field, readingNote(field, record_[field]));
  // Remembered so the next recomputation knows which marks to clear.
  markedFields_ = partial;
  view_.showNotices(notices_);
}

void TeskCalFormController::refreshUI() {
  runRecomputation([this](worksheet::AlertSink& alerts) {
    result2020_ = recompute(record_, schedule_, currentField_, alerts);
    // Cleared after each recomputation, so the next one treats no field as current unless an event
    // sets it again.
    currentField_.reset();
  });
}

std::optional<worksheet::guidelines2020::Result> TeskCalFormController::recompute(
    worksheet::CaseRecord& record, const worksheet::Schedule& schedule, std::optional<worksheet::Field> currentField,
    worksheet::AlertSink& alerts) {
  // Under the guidelines the derived fields are recomputed first, and the guidelines worksheet
  // then fills in the recommendations. The classic path returns no worksheet, which empties
  // result2020_.
  if (worksheet::isGuidelines(record.rules)) {
    worksheet::recomputeDerivedFields(record, currentField);
    return computeGuidelines2020(record, schedule, alerts);
  }
  worksheet::refreshUI(record, currentField, schedule, alerts);
  return std::nullopt;
}

void TeskCalFormController::calculateForRecommendedChildSupport() {
  runRecomputation([this](worksheet::AlertSink& alerts) {
    if (worksheet::isGuidelines(record_.rules)) {
      result2020_ = computeGuidelines2020(record_, schedule_, alerts);
    } else {
      // Classic rules leave no guidelines worksheet behind for the notices to read.
      result2020_.reset();
      worksheet::calculateForRecommendedChildSupport(record_, schedule_, alerts);
    }
  });
}

worksheet::guidelines2020::Result TeskCalFormController::computeGuidelines2020(worksheet::CaseRecord& record,
                                                                               const worksheet::Schedule& schedule,
                                                                               worksheet::AlertSink& alerts) {
  namespace g = worksheet::guidelines2020;
  g::Result result =
      g::compute(record, schedule, record[Field::other_children_mther], record[Field::other_children_fther]);
  // The income rows show the worksheet's line 2 (line 1d taken off, nothing
  // below zero) and line 3, so the form and the printed worksheet agree.
  if (const g::Line* line2 = result.line("2")) {
    const std::int64_t m = line2->values.mother.value_or(0);
    const std::int64_t f = line2->values.father.value_or(0);
    const std::int64_t combined = line2->values.combined.value_or(m + f);
    record[Field::tf_mother_adjusted_actual_income] = std::to_string(m);
    record[Field::tf_father_adjusted_actual_income] = std::to_string(f);
    record[Field::adjustedCombinedIncome] = std::to_string(combined);
    std::int64_t shares[2] = {0, 0};
    if (const g::Line* line3 = result.line("3")) {
      shares[0] = line3->values.mother.value_or(0);
      shares[1] = line3->values.father.value_or(0);
    } else if (combined > 0) {
      // Without a child there is no worksheet past line 2, but the shares are still worth seeing.
      shares[0] = g::roundedQuotient(m * 1000, combined);
      shares[1] = g::roundedQuotient(f * 1000, combined);
    }
    // With no positive combined income, both labels read "0" without a percent sign.
    const bool any = combined > 0;
    record[Field::lblPercentgAdjustedActIncomMother] = any ? g::formatTenths(shares[0]) + "%" : "0";
    record[Field::lblPercentgAdjustedActIncomFather] = any ? g::formatTenths(shares[1]) + "%" : "0";
    // The label texts are copied into the record's separate percentage members.
    record.strLblAdualMotherPercentage = record[Field::lblPercentgAdjustedActIncomMother];
    record.strLblAdualFatherPercentage = record[Field::lblPercentgAdjustedActIncomFather];
  }
  record[Field::tf_mother_recomend_child_support] = result.motherRecommendation;
  record[Field::tf_father_recomend_child_support] = result.fatherRecommendation;
  // The same warning as the classic lookup gives, so a case without children reads the same under both rules.
  if (result.hasNote(g::NoteKind::NoChildren))
    alerts.showAlert(std::string(worksheet::kWarningTitle), worksheet::kNoChildrenMessage,
                     std::string(worksheet::kOkButton));
  // The caller stores this as result2020_, which the notices and the summary read.
  return result;
}

std::string TeskCalFormController::caseSnapshot() const {
  // What a case file keeps: the stored texts, the choices and the notes.
  std::string snapshot;
  // Each text is followed by a NUL so neighbours cannot run together: "ab","c" and "a","bc" give
  // different snapshots.
  auto add = [&snapshot](const std::string& text) {
    snapshot += text;
    snapshot += '\0';
  };
  for (const casefile::CaseFileFieldKey& entry : casefile::kCaseFileFieldKeys) add(record_[entry.field]);
  add(record_.strSharedType);
  add(record_.county);
  for (const casefile::CaseFileFieldKey& entry : casefile::kOptionalFieldKeys) add(record_[entry.field]);
  add(record_.circuitCourt ? "circuit" : "district");
  add(std::string(worksheet::rulesName(record_.rules)));
  add(record_[Field::tf_preparer]);
  for (const casefile::NoteMap* map : {&notes_.dictFootNotes, &notes_.dictCommentsNotes}) {
    // The count before each map's entries means moving a note from one map to the other changes
    // the snapshot.
    add(std::to_string(map->size()));
    for (const auto& [key, text] : *map) {
      add(key);
      add(text);
    }
  }
  return snapshot;
}

void TeskCalFormController::markCaseSaved() {
  savedSnapshot_ = caseSnapshot();
  updateWindowTitle();
}

// Edits are found by comparing whole snapshots, so changing a field and changing it back counts as
// unedited.
bool TeskCalFormController::isDocumentEdited() const { return caseSnapshot() != savedSnapshot_; }

std::string TeskCalFormController::documentName() const {
  if (currentFilePath_.empty()) return "Untitled";
  const std::size_t slash = currentFilePath_.find_last_of('/');
  // Only the part after the last slash is shown; a path without a slash is shown whole.
  return slash == std::string::npos ? currentFilePath_ : currentFilePath_.substr(slash + 1);
}

void TeskCalFormController::updateWindowTitle() {
  std::string title = std::string(tesk::kProductName) + " " + kFormVersion;
  const bool edited = isDocumentEdited();
  // The name, with a star when edited, appears once the case has a file or unsaved changes; an
  // untitled, unchanged case shows only the product and version.
  if (!currentFilePath_.empty() || edited) title += " \u2014 " + documentName() + (edited ? " *" : "");
  // The view is told only when the text changes.
  if (title == shownTitle_) return;
  shownTitle_ = title;
  view_.setWindowTitle(title);
}

bool TeskCalFormController::confirmDiscardingChanges() {
  if (!isDocumentEdited()) return true;
  // Don't Save discards the changes and Cancel keeps the case open; Save falls through to a save
  // attempt.
  switch (view_.askToSaveChanges(documentName())) {
    case FormView::SaveChoice::DontSave:
      return true;
    case FormView::SaveChoice::Cancel:
      return false;
    case FormView::SaveChoice::Save:
      break;
  }
  // A cancelled Save As or a failed save keeps the case, and the user's work.
  menuSaveClick();
  // Success is judged by the snapshot, so the case counts as saved only if the save marked it so.
  return !isDocumentEdited();
}

std::string TeskCalFormController::getCurrentYear() const {
  // tm_year counts from 1900.
  return worksheet::formatLong(static_cast<long>(now().tm_year) + 1900);
}

bool TeskCalFormController::isFieldEnabled(Field field) const {
  const auto it = disabled_.find(field);
  // A field never set is enabled; the map holds a disabled flag per field.
  return it == disabled_.end() || !it->second;
}

void TeskCalFormController::setFieldEnabled(Field field, bool enabled) {
  // The controller's flag and the view are updated together, so isFieldEnabled matches what the
  // view shows.
  disabled_[field] = !enabled;
  view_.setFieldEnabled(field, enabled);
}

void TeskCalFormController::showMedSupportLists() {
  view_.setMedSupportList(Parent::Mother, motherMedSupportList_.titles, motherMedSupportList_.visible);
  view_.setMedSupportList(Parent::Father, fatherMedSupportList_.titles, fatherMedSupportList_.visible);
}

void TeskCalFormController::pushChangedFields() {
  // Compares each field's record text with the text last sent to the view and sends only the ones
  // that differ.
  for (Field field : worksheet::allFields()) {
    if (record_[field] != shown_[field]) {
      shown_[field] = record_[field];
      view_.showFieldText(field, record_[field]);
    }
  }
  // The title is refreshed even when no field changed, since the edited state may still differ.
  updateWindowTitle();
}

}  // namespace form
