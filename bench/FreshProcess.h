#pragma once

#include <optional>
#include <string>
#include <vector>

// Samples taken each in a new process of this program, so that no sample finds the heap,
// the caches or the file buffers of the program warmed by an earlier one.

// Runs this program again with Arguments and reads the one number it prints; nothing when
// it fails or prints something else.
std::optional<double> SampleInFreshProcess(const std::vector<std::string>& Arguments);

// The middle value (the mean of the two middle ones for an even count); Values not empty.
double Median(std::vector<double> Values);
