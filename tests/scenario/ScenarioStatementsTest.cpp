#include "scenario/ScenarioStatements.h"

#include <gtest/gtest.h>

#include <string>

#include "script/CScript.h"
#include "system/GameSystemOperations.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

class ScenarioStatementsTest : public testing::ScriptFixture {};

// The game attaches the scenario's statements and the game system to its interpreter; after
// that no statement word a script may use is left to report itself as undefined.
TEST_F(ScenarioStatementsTest, EveryStatementWordHasAHandlerInTheGame) {
  EXPECT_FALSE(script_.HasHandler("bg1"));
  RegisterScenarioStatements(script_);
  RegisterGameSystem(script_);
  for (const std::string_view word : CScript::StatementWords()) {
    EXPECT_TRUE(script_.HasHandler(word)) << std::string(word);
  }
  EXPECT_FALSE(script_.HasHandler("no_such_word"));
}

}  // namespace
}  // namespace halcyra
