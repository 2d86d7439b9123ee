#pragma once
// The errors a configuration table raises. The loader catches every one of them at its load point and logs
// "Load Config <name> Error = <what()>"; lookups are not guarded, so a lookup error reaches its caller.
#include <stdexcept>
#include <string>

namespace VorFramework {

// A caller passed an empty text or an empty path.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A resource that should hold a table's text is missing; the text names the parameter as the managed runtime did.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& parameter)
        : ArgumentException("Value cannot be null. (Parameter '" + parameter + "')") {}
};

// A lookup on an index that does not exist, or with a key of another type than the index's.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A table's text breaks the format (empty line, too few cells, a cell that does not convert).
class ConfigFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Anything else a table's own code finds wrong, such as an index on a field the record does not have.
class ConfigException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace VorFramework
