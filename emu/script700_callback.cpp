#include "emu/script700_callback.h"

// Answering file requests needs the companion-script lookup, which arrives with
// Script700 support; until then every request is answered "nothing loaded".
uint32_t __stdcall Script700Callback(uint32_t, const char*, uint32_t) {
    return 0;
}
