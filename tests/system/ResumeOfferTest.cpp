/*
 * Checks the two-row resume offer. OfferRowAt picks the row under the pointer, counting each
 * rect's right and bottom edges as outside it. StepOfferRow moves between the two rows with
 * wrap-around, starting from no row.
 */
#include "system/ResumeOffer.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

TEST(ResumeOfferTest, ThePointerChoosesTheRowItStandsOn) {
  const struct {
    int x;
    int y;
    int row;
  } cases[] = {
      {kResumeRowRect.x, kResumeRowRect.y, kResumeRow},
      {kResumeRowRect.x + kResumeRowRect.width - 1, kResumeRowRect.y + kResumeRowRect.height - 1, kResumeRow},
      {kResumeRowRect.x - 1, kResumeRowRect.y, kNoRow},
      {kLoadScreenRowRect.x + 5, kLoadScreenRowRect.y, kLoadScreenRow},
      {kLoadScreenRowRect.x + 5, kLoadScreenRowRect.y + kLoadScreenRowRect.height, kNoRow},
      {kResumeRowRect.x + 5, kResumeRowRect.y + kResumeRowRect.height, kNoRow},  // between the rows
      {0, 0, kNoRow},
  };
  for (const auto& c : cases) EXPECT_EQ(OfferRowAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST(ResumeOfferTest, UpAndDownWrapRoundTheTwoRows) {
  const struct {
    int from;
    int step;
    int to;
  } cases[] = {
      {kNoRow, 1, kResumeRow},         {kNoRow, -1, kLoadScreenRow},
      {kResumeRow, 1, kLoadScreenRow}, {kLoadScreenRow, 1, kResumeRow},
      {kResumeRow, -1, kLoadScreenRow}, {kLoadScreenRow, -1, kResumeRow},
  };
  for (const auto& c : cases) EXPECT_EQ(StepOfferRow(c.from, c.step), c.to) << c.from << " " << c.step;
}

}  // namespace
}  // namespace halcyra
