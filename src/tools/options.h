#ifndef QUIBMAKE_TOOLS_OPTIONS_H
#define QUIBMAKE_TOOLS_OPTIONS_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_system.h"

// The command line of quibdump and quibcards: TOOL [OPTIONS] OPERAND, the
// options before or after the one operand (the database, the deck), and
// anything after "--" the operand. --help and --version win over the rest.

enum class ToolCommand { run, help, version, wrong_usage };

// One option: its name, and what its value is ("a file") where it takes
// one; empty for an option that stands alone. An empty value is as good
// as none where `value_may_be_empty` is false.
struct OptionRule {
  std::string_view name;
  std::string_view value;
  bool value_may_be_empty = true;
};

constexpr std::size_t MOST_OPTIONS = 8;

struct ToolArguments {
  ToolCommand command = ToolCommand::wrong_usage;
  PathView operand;
  // For each rule, in the rules' order: whether it was given, and its
  // value where it takes one.
  std::array<bool, MOST_OPTIONS> given{};
  std::array<PathView, MOST_OPTIONS> values{};
  // What is wrong, for wrong_usage: an option without its value or given
  // twice, an unknown option, no operand or more than one.
  std::string problem;
};

// The arguments are argv[1] to argv[argc - 1]; they must outlive the
// result. `operand` names the operand in a problem ("no deck given").
ToolArguments parse_tool_arguments(int argc, const PathChar* const* argv,
                                   const OptionRule* rules, std::size_t rule_count,
                                   std::string_view operand);

#endif
