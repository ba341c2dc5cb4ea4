/*
 * Cases are kept in the order Add receives them, and both outputs read that one list. Table writes
 * a line per case, its failures indented below it, then a totals line. JUnitXml groups the cases
 * by suite in the order each suite first appears, and SuiteXml writes each group. Every piece of
 * text in the XML passes through Escaped. Failures counts cases that have at least one failure,
 * not failure messages, and both outputs use it.
 */
#include "tools/halcyra-tool/TestReport.h"

#include <algorithm>

namespace halcyra {

int TestReport::Failures() const {
  // A case counts once however many failures it holds: for three cases, one with two failures, the
  // result is 1.
  return static_cast<int>(std::count_if(cases_.begin(), cases_.end(),
                                        [](const Case& c) { return !c.failures.empty(); }));
}

std::string TestReport::Table() const {
  std::string table;
  for (const Case& c : cases_) {
    // The status column is eight characters wide either way, so suite names line up.
    table += (c.failures.empty() ? "  ok    " : "  FAIL  ") + c.suite + " " + c.name;
    if (!c.detail.empty()) table += "  (" + c.detail + ")";
    table += "\n";
    // Ten spaces put each failure just past the status column, under the case's name.
    for (const std::string& failure : c.failures) table += "          " + failure + "\n";
  }
  table += std::to_string(cases_.size()) + " tests, " + std::to_string(Failures()) + " failed\n";
  return table;
}

// Text for XML: the five special characters as entities, control characters but tab and line
// breaks left out (XML 1.0 has no form for them).
std::string TestReport::Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte UTF-8 would read as negative
        // and be dropped, but as unsigned they are 0x80 or more and are kept.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

std::string TestReport::SuiteXml(const std::string& suite) const {
  std::string body;
  int tests = 0;
  int failures = 0;
  for (const Case& c : cases_) {
    // Every case is scanned for each suite, so a suite's cases are gathered even when they were
    // added between other suites' cases.
    if (c.suite != suite) continue;
    ++tests;
    body += "    <testcase classname=\"" + Escaped(suite) + "\" name=\"" + Escaped(c.name) + "\"";
    if (c.failures.empty()) {
      body += "/>\n";
      continue;
    }
    ++failures;
    body += ">\n";
    for (const std::string& failure : c.failures) {
      // The same escaped text serves as the message attribute and as the element's body.
      body += "      <failure message=\"" + Escaped(failure) + "\">" + Escaped(failure) + "</failure>\n";
    }
    body += "    </testcase>\n";
  }
  // errors is always 0, as a case records only failures.
  return "  <testsuite name=\"" + Escaped(suite) + "\" tests=\"" + std::to_string(tests) +
         "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\">\n" + body + "  </testsuite>\n";
}

std::string TestReport::JUnitXml(const std::string& gameName) const {
  std::vector<std::string> suites;
  for (const Case& c : cases_) {
    // Each suite is kept once, in the order it first appears, which is the order of the suite
    // elements.
    if (std::find(suites.begin(), suites.end(), c.suite) == suites.end()) suites.push_back(c.suite);
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" +
                    Escaped(gameName) + "\" tests=\"" + std::to_string(cases_.size()) +
                    "\" failures=\"" + std::to_string(Failures()) + "\">\n";
  for (const std::string& suite : suites) xml += SuiteXml(suite);
  return xml + "</testsuites>\n";
}

}  // namespace halcyra
