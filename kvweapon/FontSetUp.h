#pragma once

#include <thread>

// The system's font set-up (on Linux, fontconfig reading its configuration and font lists,
// 3 to 4 ms of a start of about 40), begun on a thread of its own while the application
// connects to the display. Qt's font database, which would otherwise do it on the window's
// thread when the window first needs a font, then finds it done. Where Qt uses no fontconfig,
// nothing is done.
class TFontSetUp {
public:
    // Before the application exists.
    TFontSetUp();
    ~TFontSetUp() { Wait(); }
    TFontSetUp(const TFontSetUp&) = delete;
    TFontSetUp& operator=(const TFontSetUp&) = delete;

    // Before the first font is used.
    void Wait();

private:
    std::thread FThread;
};
