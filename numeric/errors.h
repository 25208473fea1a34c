// The exceptions the numeric library raises. Hard failures of vectors,
// matrices and the clustering carry fixed English messages; soft failures are
// reported through Boolean or integer results instead.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::numeric {

class ENumLibError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ENumLibVectorError : public ENumLibError {
public:
  using ENumLibError::ENumLibError;
};

class ENumLibMatrixError : public ENumLibError {
public:
  using ENumLibError::ENumLibError;
};

class ENumLibMath2Error : public ENumLibError {
public:
  using ENumLibError::ENumLibError;
};

// A file that cannot be created, opened, read or written where the operation
// has no Boolean result to report it through.
class EFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Assign or AssignTo between classes that cannot take each other's data.
class EAssignError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace qm::numeric
