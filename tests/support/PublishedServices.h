// The stand-in host service object of the test process.
#pragma once

#include "host/services/HostServices.h"

namespace kvltest {

// Published on the first call and kept for the whole process: the library
// keeps the first service object it finds.
KavioHost::CHostServices& PublishedServices();

} // namespace kvltest
