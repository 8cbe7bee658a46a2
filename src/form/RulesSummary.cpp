#include "form/RulesSummary.h"

namespace form {

namespace g = worksheet::guidelines2020;

namespace {

constexpr const char* kSeparator = " \u00B7 ";

// A note's text without its closing full stop, as a part of the line.
std::string part(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string who(const worksheet::CaseRecord& record, g::Parent parent) {
  if (worksheet::isSameSexCustody(record.selectedIndexCustodyType))
    return parent == g::Parent::Mother ? "Parent 1" : "Parent 2";
  return parent == g::Parent::Mother ? "the mother" : "the father";
}

}  // namespace

std::string rulesTitle(worksheet::Rules rules) {
  return rules == worksheet::Rules::Guidelines2020 ? "Guidelines: Oct 1, 2020 and later" : "Classic worksheet";
}

std::string rulesSummary(const worksheet::CaseRecord& record, const std::optional<g::Result>& result) {
  if (record.rules != worksheet::Rules::Guidelines2020) return "Classic worksheet";
  std::string line = "Guidelines for cases filed on or after Oct 1, 2020";
  if (!result || !result->computed) return line;
  line += kSeparator;
  line += result->form == g::Form::A ? "Worksheet A" : "Worksheet B";
  for (const g::Note& note : result->notes) {
    switch (note.kind) {
      case g::NoteKind::Adjusted:
      case g::NoteKind::Redirected:
        line += kSeparator + part(note.text);
        break;
      case g::NoteKind::Capped:
        line += kSeparator + std::string("Limited to the Worksheet A amount");
        break;
      case g::NoteKind::CustodialReimburses:
        if (result->custodial) {
          const g::Parent custodial = *result->custodial;
          const g::Parent other = custodial == g::Parent::Mother ? g::Parent::Father : g::Parent::Mother;
          std::string text = who(record, custodial) + " reimburses " + who(record, other) + "'s direct payments";
          if (text[0] == 't') text[0] = 'T';
          line += kSeparator + text;
        }
        break;
      default:
        break;
    }
  }
  return line;
}

}  // namespace form
