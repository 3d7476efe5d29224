#include "font_config.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace zumetra::qt {

std::thread ReadFontConfigBeside() {
    int callerCpu = sched_getcpu();
    std::thread reader([] { FcInit(); });
    cpu_set_t others;
    CPU_ZERO(&others);
    if (callerCpu >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 &&
        CPU_ISSET(callerCpu, &others) && CPU_COUNT(&others) > 1) {
        CPU_CLR(callerCpu, &others);
        pthread_setaffinity_np(reader.native_handle(), sizeof others, &others);
    }
    return reader;
}

}  // namespace zumetra::qt
