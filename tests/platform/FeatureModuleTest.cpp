/*
 * Checks FeatureModule's loading of optional shared modules. A missing module gives a null entry
 * and an error that starts with the feature name and names the file. The built movie module yields
 * its decoder entry point, while an unknown symbol is reported together with its module's name.
 */
#include "platform/FeatureModule.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codecs/MovieDecoder.h"

namespace halcyra {
namespace {

TEST(FeatureModuleTest, AMissingModuleIsToldOnceWithItsFeatureAndReason) {
  FeatureModule module("time travel", "libhalcyra-no-such-module.so");
  std::string error;
  EXPECT_EQ(module.Entry("anything", error), nullptr);
  EXPECT_EQ(error.rfind("time travel is not available: ", 0), 0u) << error;
  EXPECT_NE(error.find("libhalcyra-no-such-module.so"), std::string::npos) << error;
  std::string again;
  EXPECT_EQ(module.Entry("anything", again), nullptr);
  // The second call on the same object leaves the error empty, so a missing module is reported
  // only once per FeatureModule.
  EXPECT_EQ(again, "");
}

// The build puts the modules in build/lib, beside the folder of the test program.
TEST(FeatureModuleTest, TheBuiltMovieModuleGivesItsEntryPoint) {
  FeatureModule module("movie playback", "libhalcyra-movie.so");
  std::string error;
  EXPECT_NE(module.Entry(kOpenMovieDecoderSymbol, error), nullptr) << error;
  EXPECT_EQ(module.Entry("halcyra_no_such_entry", error), nullptr);
  EXPECT_NE(error.find("libhalcyra-movie.so has no halcyra_no_such_entry"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace halcyra
