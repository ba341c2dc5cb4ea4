// The results of a game's test run, case by case: what the summary table prints and what the
// JUnit XML file a CI reads holds.
#pragma once

#include <string>
#include <vector>

namespace halcyra {

class TestReport {
 public:
  struct Case {
    std::string suite;  // "routes", "coverage", "checkpoints"
    std::string name;
    std::string detail;  // one line for the table: the choices taken, a figure
    std::vector<std::string> failures;
  };

  void Add(Case testCase) { cases_.push_back(std::move(testCase)); }
  int Failures() const;
  // The summary table, one case a line, with its failures below it.
  std::string Table() const;
  // The JUnit XML document: one test suite per suite name, each failure of a case a failure
  // element.
  std::string JUnitXml(const std::string& gameName) const;

 private:
  static std::string Escaped(const std::string& text);
  std::string SuiteXml(const std::string& suite) const;

  std::vector<Case> cases_;
};

}  // namespace halcyra
