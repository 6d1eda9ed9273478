#pragma once

// What the user may do about a file another program changed since it was read, when a
// save would write over it.
enum class TDiskChangeAnswer { Overwrite, Reload, Cancel };
