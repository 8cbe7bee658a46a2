#include "worksheet/ParentNames.h"

namespace worksheet {

std::string ParentNames::label(Parent parent) const {
  if (sameSex) return parent == Parent::Mother ? "Parent 1" : "Parent 2";
  return parent == Parent::Mother ? "Mother" : "Father";
}

std::string ParentNames::lowerLabel(Parent parent) const {
  if (sameSex) return label(parent);
  return parent == Parent::Mother ? "mother" : "father";
}

std::string ParentNames::inSentence(Parent parent) const {
  return sameSex ? label(parent) : "the " + lowerLabel(parent);
}

std::string ParentNames::atSentenceStart(Parent parent) const {
  return sameSex ? label(parent) : "The " + lowerLabel(parent);
}

std::string ParentNames::onWorksheet(Parent parent) const { return sameSex ? label(parent) : "the " + label(parent); }

}  // namespace worksheet
