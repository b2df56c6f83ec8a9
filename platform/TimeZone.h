#pragma once
// Without TZ glibc reads /etc/localtime again on every local-time conversion, and listing an
// archive makes several per member (in libarchive and in ours). Naming the same file once makes
// it read the zone a single time; a TZ the user set stays. Call it at the start of main, while
// the process has one thread, so no other thread reads the environment as it changes.
void NameLocalTimeZone();
