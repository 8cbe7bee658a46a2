#pragma once
// How messages name the parents: the mother and the father, or Parent 1 and
// Parent 2 under the same-sex custody types, in the form a place in a
// sentence needs.

#include <string>

#include "worksheet/CaseRecord.h"

namespace worksheet {

struct ParentNames {
  bool sameSex = false;

  // The names for a custody type (the custody pop-up's index).
  static ParentNames forCustody(int custodyIndex) { return {isSameSexCustody(custodyIndex)}; }

  // "Mother", "Parent 1": a label, a heading, or a sentence's start as in "Father pays $289".
  std::string label(Parent parent) const;
  // "mother", "Parent 1": the label inside a sentence ("Sole custody with mother").
  std::string lowerLabel(Parent parent) const;
  // "the mother", "Parent 1": the parent inside a sentence.
  std::string inSentence(Parent parent) const;
  // "The mother", "Parent 1": the parent at a sentence's start.
  std::string atSentenceStart(Parent parent) const;
  // "the Mother", "Parent 1": inside a sentence of the printed worksheet,
  // which capitalises the parents as its column headings do.
  std::string onWorksheet(Parent parent) const;
};

}  // namespace worksheet
