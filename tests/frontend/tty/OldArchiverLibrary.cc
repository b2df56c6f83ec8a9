// An archiver library older than the program was checked with (LHA 1.00): the terminal tests
// start the program with it to see the version report's check box.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::uint16_t UnlhaGetVersion() { return 100; }
