/*
 * Builds the wording about which rules compute a case: the pop-up title, the question and notices
 * for case files that name no rules, and the one-line summary for the strip. rulesSummary starts
 * from the rules' title. Only under the guidelines, and only with a computed worksheet, it appends
 * the worksheet letter and one part for each of the notes it handles, joined by a middle-dot
 * separator.
 */
#include "form/RulesSummary.h"

#include "worksheet/GuidelineLaw.h"
#include "worksheet/ParentNames.h"

namespace form {

namespace g = worksheet::guidelines2020;

namespace {

// Joins the summary's parts: a space, a middle dot and a space.
constexpr const char* kSeparator = " \u00B7 ";

// A note's text without its closing full stop, as a part of the line.
std::string part(std::string text) {
  // Only one trailing full stop is dropped, and an empty text stays empty.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string rulesTitle(worksheet::Rules rules) { return std::string(worksheet::rulesTitle(rules)); }

EarlierVersionQuestion earlierVersionQuestion(const std::string& documentName) {
  return {"\u201C" + documentName + "\u201D does not say which rules it uses.",
          "Cases saved by earlier versions of this program are computed with the classic worksheet, the worksheet "
          "those versions printed. Cases filed today use the current guidelines (cases filed on or after " +
              worksheet::formatDate(worksheet::kMarylandLaw.multifamilySince, worksheet::DateStyle::Long) + ")."};
}

std::string earlierVersionNotice(worksheet::Rules rules) {
  if (worksheet::isGuidelines(rules))
    return "This file names no rules (as files of earlier versions do); it is now computed under the current "
           "guidelines. "
           "Save it to keep the change.";
  return "Classic worksheet: this file names no rules, as files of earlier versions of this program do. Cases filed "
         "today use the current guidelines: choose them beside the court.";
}

std::string earlierVersionNote() {
  return "names no rules, as files of earlier versions do: computed with the classic worksheet (earlier versions "
         "of this program). For the current guidelines give --guidelines " +
         std::string(worksheet::rulesName(worksheet::Rules::Guidelines2025)) + ".";
}

std::string rulesSummary(const worksheet::CaseRecord& record, const std::optional<g::Result>& result) {
  std::string line(worksheet::rulesTitle(record.rules));
  // Classic rules, or a guidelines case with no computed worksheet yet, show the title alone.
  if (!worksheet::isGuidelines(record.rules)) return line;
  if (!result || !result->computed) return line;
  line += kSeparator;
  line += std::string("Worksheet ") + g::formLetter(result->form);
  for (const g::Note& note : result->notes) {
    switch (note.kind) {
      // These two notes contribute their own text, while the limit note below uses fixed words
      // instead.
      case g::NoteKind::Adjusted:
      case g::NoteKind::Redirected:
        line += kSeparator + part(note.text);
        break;
      case g::NoteKind::Capped:
        line += kSeparator + std::string("Limited to the Worksheet A amount");
        break;
      case g::NoteKind::CustodialReimburses:
        // Without a known custodial parent, the reimbursement note adds nothing to the line.
        if (result->custodial) {
          const g::Parent custodial = *result->custodial;
          const g::Parent other = custodial == g::Parent::Mother ? g::Parent::Father : g::Parent::Mother;
          // The parent names come from the custody type, and the custodial parent opens this part
          // of the sentence.
          const auto names = worksheet::ParentNames::forCustody(record.selectedIndexCustodyType);
          line += kSeparator + names.atSentenceStart(custodial) + " reimburses " + names.inSentence(other) +
                  "'s direct payments";
        }
        break;
      default:
        break;
    }
  }
  return line;
}

}  // namespace form
