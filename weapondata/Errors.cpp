/*
 * Puts the whole message together in each constructor, from the index or from the path and the
 * reason, so a handler needs only what().
 */
#include "Errors.h"

EListError::EListError(long long Index)
    : std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")") {}

EFOpenError::EFOpenError(const std::string& FullPath, const std::string& Reason)
    : std::runtime_error("Cannot open file \"" + FullPath + "\". " + Reason) {}

EFCreateError::EFCreateError(const std::string& FullPath, const std::string& Reason)
    : std::runtime_error("Cannot create file \"" + FullPath + "\". " + Reason) {}
