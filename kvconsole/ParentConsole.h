#pragma once

// Lets what a window program prints on standard output and error reach the console it was
// started from. A Windows window program starts with neither stream, even when a console
// started it; where one stream already goes somewhere (a file, a pipe) it stays there. Call
// before printing; elsewhere it changes nothing.
void UseParentConsole();
