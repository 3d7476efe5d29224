#pragma once

#include <thread>

namespace zumetra::qt {

// Starts reading fontconfig's configuration, most of what the first text drawn costs, on a
// thread beside the caller; Qt's own FcInit later finds it done. The thread is kept off the
// caller's processor: sharing it, the scheduler would often move the caller to another,
// cold one, and the caller would lose more than the thread saves.
std::thread ReadFontConfigBeside();

}  // namespace zumetra::qt
