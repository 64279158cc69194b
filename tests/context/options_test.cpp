/*
 * Runs command lines through ParseOptions and checks both the options it yields and its refusals.
 * The tests pass only the user's words; Parse supplies the program name and the argc/argv form. A
 * good line gives a filled optional, a bad one an empty optional and a text in error.
 */
#include "context/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "kzview");
  std::vector<char*> argv;
  // The pointers refer into args, so the program name goes in first: a later insertion could move
  // the strings and leave them dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(OptionsTest, GameNameAndOptions) {
  std::string error;
  auto options = Parse({"--headless", "/trade/m", "--port", "0", "--dial", "bbs:23"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->game_argument, "/trade/m");
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->dial, "bbs:23");

  // A DOS command line "TRADE /M" arrives as two words.
  options = Parse({"TRADE", "/M"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->game_argument, "TRADE /M");

  // Everything after --batch belongs to the batch command.
  options = Parse({"--batch", "path", "TRADE", "1", "--headless"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->batch, (std::vector<std::string>{"path", "TRADE", "1", "--headless"}));
  EXPECT_FALSE(options->headless);
}

TEST(OptionsTest, BadCommandLines) {
  // "--port 5" is refused although "--port 0" passes above.
  const std::vector<std::vector<std::string>> bad = {{"--port", "5"}, {"--port"},
                                                     {"--port", "x"}, {"--frobnicate"},
                                                     {"--batch"},     {"--seed", "-1"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace kz
