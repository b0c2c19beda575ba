// Memory this program frees through delete is filled with 0xDD first, so that an object used after it was
// deleted reads garbage at once instead of the values it happened to keep.
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <new>

void operator delete(void* p) noexcept
{
    if (p == NULL)
        return;
    memset(p, 0xDD, _msize(p));
    free(p);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, size_t) noexcept
{
    operator delete(p);
}
