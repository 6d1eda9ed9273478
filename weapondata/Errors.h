#pragma once

#include <stdexcept>
#include <string>

// A line index outside the list: "List index out of bounds (%d)".
class EListError : public std::out_of_range {
public:
    explicit EListError(long long Index);
};

// "Cannot open file "%s". %s": the file could not be read.
class EFOpenError : public std::runtime_error {
public:
    EFOpenError(const std::string& FullPath, const std::string& Reason);
};

// "Cannot create file "%s". %s": the file could not be written.
class EFCreateError : public std::runtime_error {
public:
    EFCreateError(const std::string& FullPath, const std::string& Reason);
};
