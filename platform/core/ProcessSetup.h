// Settings of the whole process, made once at start-up before the application object
// exists, that reading large lists relies on.
#pragma once

// With TZ unset, the C library looks at /etc/localtime again on every local-time
// conversion, which Qt makes for every local date-time it builds or shows. This sets TZ to
// the zone /etc/localtime names (or to that file), so the zone stays the same and the
// checks stop. A TZ already set is left alone.
void pinLocalTimeZone();

// Opening a list of 100 000 rows takes some tens of megabytes (the server's answer, then
// the list's columns) that are given back when it closes. By default the allocator maps
// each large block fresh from the system and returns it at once, so every open pays again
// for zeroing new pages. This keeps up to 64 MB of freed memory in the process for reuse.
void keepFreedMemoryForReuse();

inline void setUpProcess()
{
    pinLocalTimeZone();
    keepFreedMemoryForReuse();
}
