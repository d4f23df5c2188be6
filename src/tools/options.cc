#include "tools/options.h"

#include <cassert>

#include "display/shown_text.h"
#include "io/path_name.h"

namespace {

constexpr std::size_t NO_RULE = MOST_OPTIONS;

std::size_t rule_of(PathView argument, const OptionRule* rules, std::size_t rule_count) {
  for (std::size_t k = 0; k < rule_count; ++k)
    if (is_option(argument, rules[k].name)) return k;
  return NO_RULE;
}

ToolArguments wrong_usage(std::string problem) {
  ToolArguments arguments;
  arguments.problem = std::move(problem);
  return arguments;
}

ToolArguments only(ToolCommand command) {
  ToolArguments arguments;
  arguments.command = command;
  return arguments;
}

}  // namespace

ToolArguments parse_tool_arguments(int argc, const PathChar* const* argv,
                                   const OptionRule* rules, std::size_t rule_count,
                                   std::string_view operand) {
  assert(rule_count <= MOST_OPTIONS);
  for (int k = 1; k < argc; ++k) {
    if (is_option(argv[k], "--")) break;
    std::size_t rule = rule_of(argv[k], rules, rule_count);
    if (rule != NO_RULE && !rules[rule].value.empty()) {
      ++k;  // its value, whatever it is
      continue;
    }
    if (is_option(argv[k], "--help")) return only(ToolCommand::help);
    if (is_option(argv[k], "--version")) return only(ToolCommand::version);
  }

  ToolArguments parsed;
  int operands = 0;
  bool options_end = false;
  for (int k = 1; k < argc; ++k) {
    PathView argument = argv[k];
    std::size_t rule = options_end ? NO_RULE : rule_of(argument, rules, rule_count);
    if (!options_end && is_option(argument, "--")) {
      options_end = true;
    } else if (rule != NO_RULE && !rules[rule].value.empty()) {
      std::string option(rules[rule].name);
      if (k + 1 == argc) return wrong_usage(option + " needs " + std::string(rules[rule].value));
      PathView value = argv[++k];
      if (parsed.given[rule]) return wrong_usage(option + " is given twice");
      if (value.empty() && !rules[rule].value_may_be_empty)
        return wrong_usage(option + " needs " + std::string(rules[rule].value));
      parsed.given[rule] = true;
      parsed.values[rule] = value;
    } else if (rule != NO_RULE) {
      parsed.given[rule] = true;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return wrong_usage("unknown option " + shown_path(argument, TerminalCharset::other));
    } else {
      ++operands;
      parsed.operand = argument;
    }
  }
  if (operands == 0) return wrong_usage("no " + std::string(operand) + " given");
  if (operands > 1) return wrong_usage("more than one " + std::string(operand) + " given");
  parsed.command = ToolCommand::run;
  return parsed;
}
