// How messages name a parent, by custody type and by the place in a sentence.
#include <gtest/gtest.h>

#include "worksheet/ParentNames.h"

namespace worksheet {
namespace {

// The texts the notes, hints, strip, chart and printed worksheet have always used.
TEST(ParentNames, EachFormForEachCustodyType) {
  const struct {
    int custody;
    Parent parent;
    const char *label, *lowerLabel, *inSentence, *atSentenceStart, *onWorksheet;
  } cases[] = {
      {kCustodyShared, Parent::Mother, "Mother", "mother", "the mother", "The mother", "the Mother"},
      {kCustodySoleFather, Parent::Father, "Father", "father", "the father", "The father", "the Father"},
      {kCustodySharedSameSex, Parent::Mother, "Parent 1", "Parent 1", "Parent 1", "Parent 1", "Parent 1"},
      {kCustodySoleParent2, Parent::Father, "Parent 2", "Parent 2", "Parent 2", "Parent 2", "Parent 2"},
  };
  for (const auto& c : cases) {
    const ParentNames names = ParentNames::forCustody(c.custody);
    EXPECT_EQ(names.label(c.parent), c.label) << c.custody;
    EXPECT_EQ(names.lowerLabel(c.parent), c.lowerLabel) << c.custody;
    EXPECT_EQ(names.inSentence(c.parent), c.inSentence) << c.custody;
    EXPECT_EQ(names.atSentenceStart(c.parent), c.atSentenceStart) << c.custody;
    EXPECT_EQ(names.onWorksheet(c.parent), c.onWorksheet) << c.custody;
  }
}

}  // namespace
}  // namespace worksheet
