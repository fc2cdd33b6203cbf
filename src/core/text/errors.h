#pragma once
// Errors are exceptions; only the application object catches them and shows
// them in the error box. Messages are UTF-8 bytes.
#include <stdexcept>
#include <string>

namespace glintra {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// The file could not be opened for reading ("Cannot open file ...").
class EFOpenError : public Exception {
    using Exception::Exception;
};

// The view cannot take the text ("Text exceeds memo capacity").
class EOutOfMemo : public Exception {
    using Exception::Exception;
};

// A list cannot grow ("Unable to insert a line").
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// A list was read at an index it does not have.
class EListError : public Exception {
    using Exception::Exception;
};

// The settings file could not be written ("Unable to write to ...").
class EIniFileException : public Exception {
    using Exception::Exception;
};

}  // namespace glintra
