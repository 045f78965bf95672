#include "platform/linux/Resources.h"

#include <pthread.h>
#include <sys/mman.h>

namespace jessamar::platform {

std::timed_mutex g_threadStart;

namespace {

void* endAtOnce(void*)
{
    return nullptr;
}

} // namespace

bool aThreadCanStart()
{
    pthread_t thread;
    if (::pthread_create(&thread, nullptr, endAtOnce, nullptr) != 0)
        return false;
    ::pthread_join(thread, nullptr);
    return true;
}

bool roomFor(std::size_t bytes)
{
    // Reserved, never touched: the limit counts the reservation, the memory costs nothing.
    void* reserved = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    ::munmap(reserved, bytes);
    return true;
}

} // namespace jessamar::platform
