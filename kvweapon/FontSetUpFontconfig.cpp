/*
 * Runs FcInit on its own thread; Wait joins it once, and later calls return at once.
 */
#include "FontSetUp.h"

#include <fontconfig/fontconfig.h>

TFontSetUp::TFontSetUp() : FThread([] { FcInit(); }) {}

void TFontSetUp::Wait() {
    if (FThread.joinable())
        FThread.join();
}
