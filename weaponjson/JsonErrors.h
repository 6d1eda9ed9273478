#pragma once

#include <exception>
#include <string>

// What the JSON library says of text it cannot read, without its own name and number: the
// place (line and column) and what it found there.
std::string JsonErrorText(const std::exception& Error);
