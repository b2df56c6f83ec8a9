// A companion library whose only entry reports its version: built with PROBE_ENTRY (the entry's
// name) and PROBE_VERSION defined. The library that depends on it links against it, so it is
// loaded (and needed) with that library.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint16_t PROBE_ENTRY() { return PROBE_VERSION; }
