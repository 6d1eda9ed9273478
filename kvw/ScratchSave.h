#pragma once

#include <functional>
#include <ostream>
#include <string>

// Output that is written as it is made, whatever its size, and still saved safely: Write
// fills a scratch file in the system's temporary folder, which then goes to Path with the
// core's safe save and is removed. Throws EKvw.
void SaveThroughScratch(const std::string& Path,
                        const std::function<void(const std::string& ScratchPath)>& Write);
// The same for a stream, which gets the scratch file's bytes once Write is done.
void CopyThroughScratch(std::ostream& Out,
                        const std::function<void(const std::string& ScratchPath)>& Write);
