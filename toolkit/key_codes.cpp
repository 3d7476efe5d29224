#include "toolkit/key_codes.h"

namespace zumetra::tk {
namespace {

struct NativeKey {
    std::int16_t code;
    std::uint32_t keysym;
};

// The keypad's arrows, with Num Lock off, are arrows too, as they are on Windows.
constexpr NativeKey kKeys[] = {
    {vbKeyLeft, 0xff51}, {vbKeyUp, 0xff52},  {vbKeyRight, 0xff53}, {vbKeyDown, 0xff54},
    {vbKeyLeft, 0xff96}, {vbKeyUp, 0xff97},  {vbKeyRight, 0xff98}, {vbKeyDown, 0xff99},
    {vbKeyApps, 0xff67}, {vbKeyF10, 0xffc7},
};

}  // namespace

std::int16_t KeyCodeOfKeysym(std::uint32_t keysym) {
    for (const NativeKey& key : kKeys) {
        if (key.keysym == keysym) {
            return key.code;
        }
    }
    return 0;
}

}  // namespace zumetra::tk
