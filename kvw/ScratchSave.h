#pragma once

#include <functional>
#include <string>

// Output that is written as it is made, whatever its size, and still saved safely: Write
// fills a scratch file in the system's temporary folder, which then goes to Path with the
// core's safe save and is removed. Throws EKvw.
void SaveThroughScratch(const std::string& Path,
                        const std::function<void(const std::string& ScratchPath)>& Write);
