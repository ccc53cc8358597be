#pragma once
// A value of a variable argument list: a number or a text.
//
// The engine functions and the dialog boxes take lists of such values and
// classify them by kind, so a caller may hand over a text where a number is
// expected (the engine reads it as 0) without any conversion of its own.

#include <span>
#include <string>
#include <variant>

namespace qox {

using Value = std::variant<double, std::string>;
using Values = std::span<const Value>;

inline bool is_number(const Value& v) { return std::holds_alternative<double>(v); }
inline bool is_text(const Value& v) { return std::holds_alternative<std::string>(v); }

}  // namespace qox
