/*
 * Starts no thread, so Wait has nothing to join.
 */
#include "FontSetUp.h"

TFontSetUp::TFontSetUp() = default;

void TFontSetUp::Wait() {}
