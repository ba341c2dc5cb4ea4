// Sets (or, with a null value, removes) an environment variable for a test and restores it when
// the test ends.
#pragma once

#include <stdlib.h>

#include <string>

namespace halcyra::testing {

class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) : name_(name) {
    if (const char* previous = getenv(name)) previous_ = previous;
    had_ = getenv(name) != nullptr;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvironmentOverride() {
    if (had_) setenv(name_, previous_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string previous_;
  bool had_ = false;
};

}  // namespace halcyra::testing
