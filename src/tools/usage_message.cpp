/*
 * Turns a parse failure from CLI11 into one line that says what was wrong and, where it can, what
 * the option accepts. The failure is known by its class and its text: usageMessage reads the
 * option's name back out of the text, looks it up in the app and picks the wording by the class.
 * What an option takes is rebuilt from its type name, in which CLI11 joins the kind of value and
 * the validator's description. No state is kept, but the parsing depends on the exact form of
 * CLI11's strings.
 */
#include "tools/usage_message.h"

#include <cctype>
#include <vector>

namespace tools {

namespace {

// "a, b or c".
std::string listOfChoices(const std::string& members) {
  std::vector<std::string> choices;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = members.find(',', from);
    // After the last comma `comma` is npos; the count is then huge and substr cuts it at the end
    // of the string, so the last choice needs no special case.
    choices.push_back(members.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // With "a,b,c", i = 1 puts ", " before b, and i = 2 is the last index and puts " or " before
    // c. A single choice gets no separator.
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}

// The description as a phrase inside a sentence: "The picture file" becomes "the picture file";
// a leading name in capitals ("OUT.png") stays.
std::string asPhrase(std::string description) {
  // The second letter decides: "The" has a small h and is lowered, "OUT" has a capital U and
  // stays. The casts keep bytes above 127 from reaching the character functions as negative
  // values, which is undefined.
  if (description.size() > 1 && std::isupper(static_cast<unsigned char>(description[0])) &&
      std::islower(static_cast<unsigned char>(description[1])))
    description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
  return description;
}

// The option the failure is about: the one whose name the message starts with, else the one
// whose name it holds (the longest such name, so that --keys-file is not taken for --keys).
const CLI::Option* optionNamed(const CLI::App& app, const std::string& message) {
  const CLI::Option* found = nullptr;
  std::size_t foundLength = 0;
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name();
    if (name.empty()) continue;
    const std::size_t at = message.find(name);
    if (at == std::string::npos) continue;
    const std::size_t end = at + name.size();
    // A whole name: not "--keys" inside "--keys-file".
    if (end < message.size() &&
        (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '-'))
      continue;
    // The 1000 lets a name at the start of the message beat a longer name further on, so in "A
    // excludes B" the option found is A.
    const std::size_t length = at == 0 ? name.size() + 1000 : name.size();
    // The strict comparison keeps the first option on a tie; nullptr is returned when no name was
    // found.
    if (length > foundLength) {
      found = option;
      foundLength = length;
    }
  }
  return found;
}

// The last value given to the option, quoted; empty when none.
std::string givenValue(const CLI::Option& option) {
  const auto& results = option.results();
  if (results.empty()) return {};
  return "\"" + results.back() + "\"";
}

// The words after "...: " of CLI11's message on arguments it did not expect.
std::vector<std::string> extraArguments(const std::string& message) {
  std::vector<std::string> extras;
  const std::size_t colon = message.find(": ");
  if (colon == std::string::npos) return extras;
  std::size_t from = colon + 2;
  while (from < message.size()) {
    std::size_t blank = message.find(' ', from);
    if (blank == std::string::npos) blank = message.size();
    // Two blanks in a row would give an empty word, which is skipped.
    if (blank > from) extras.push_back(message.substr(from, blank - from));
    from = blank + 1;
  }
  return extras;
}

// The pointer form of dynamic_cast gives nullptr instead of throwing, and it also accepts classes
// derived from Kind.
template <typename Kind>
bool is(const CLI::ParseError& error) {
  return dynamic_cast<const Kind*>(&error) != nullptr;
}

}  // namespace

std::string optionTakes(const CLI::Option& option) {
  const std::string full = option.get_type_name();
  // Only the first colon separates type from check, so a colon inside a choice survives:
  // "TEXT:{4:3,square}" gives the check "{4:3,square}" and the phrase "4:3 or square".
  const std::size_t colon = full.find(':');
  const std::string type = full.substr(0, colon);
  const std::string check = colon == std::string::npos ? std::string() : full.substr(colon + 1);
  const bool whole = type == "INT" || type == "UINT";
  if (check.size() >= 2 && check.front() == '{' && check.back() == '}')
    return listOfChoices(check.substr(1, check.size() - 2));
  // For "INT in [1 - 16]" the range is found at 3 and the dash at 9. The 5 skips " in [", so low
  // is "1"; the 3 skips " - ", and the 4 also leaves out the closing bracket, so high is "16".
  const std::size_t range = check.find(" in [");
  const std::size_t dash = check.find(" - ", range);
  if (range != std::string::npos && dash != std::string::npos && check.back() == ']') {
    const std::string low = check.substr(range + 5, dash - range - 5);
    const std::string high = check.substr(dash + 3, check.size() - dash - 4);
    return std::string(whole ? "a whole number " : "a number ") + low + ".." + high;
  }
  // A set or a range wins over the description, and the description over the bare kind of value.
  if (!option.get_description().empty()) return asPhrase(option.get_description());
  if (whole) return "a whole number";
  if (type == "FLOAT") return "a number";
  return "a value";
}

std::string usageMessage(const CLI::App& app, const CLI::ParseError& error) {
  const std::string message = error.what();
  const std::string help = "(see " + app.get_name() + " --help)";

  // Handled before the option lookup, since an unexpected argument belongs to no option of the
  // app.
  if (is<CLI::ExtrasError>(error)) {
    const std::vector<std::string> extras = extraArguments(message);
    const std::string first = extras.empty() ? std::string() : extras.front();
    if (!first.empty() && first[0] == '-') return "unknown option " + first + " " + help;
    return "unexpected argument \"" + first + "\" " + help;
  }

  const CLI::Option* option = optionNamed(app, message);
  if (!option) return message + " " + help;
  const std::string name = option->get_name();
  const std::string takes = optionTakes(*option);

  if (is<CLI::RequiredError>(error)) return name + " is required: " + takes;
  const bool excludes = is<CLI::ExcludesError>(error);
  if (excludes || is<CLI::RequiresError>(error)) {
    // "A excludes B" / "A requires B".
    const std::size_t verb = message.find(excludes ? " excludes " : " requires ");
    const std::string a = message.substr(0, verb);
    // Both " excludes " and " requires " are ten characters long, so one offset serves for either.
    const std::string b = verb == std::string::npos ? std::string() : message.substr(verb + 10);
    if (excludes) return a + " and " + b + " cannot be used together";
    return a + " needs " + b;
  }
  if (is<CLI::ArgumentMismatch>(error)) {
    // More than one value means the option was repeated; otherwise the value after it is missing.
    if (option->count() > 1)
      return name + " is given " + std::to_string(option->count()) +
             " times; it takes one value: " + takes;
    return name + " needs a value: " + takes;
  }
  if (is<CLI::ValidationError>(error) || is<CLI::ConversionError>(error)) {
    const std::string value = givenValue(*option);
    return name + " takes " + takes + (value.empty() ? std::string() : ", not " + value);
  }
  return name + ": " + message;
}

}  // namespace tools
