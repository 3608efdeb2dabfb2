#include "tests/support/PublishedServices.h"

namespace kvltest {

KavioHost::CHostServices& PublishedServices()
{
    static KavioHost::CHostServices services;
    static KavioHost::HostServiceBlock block;
    static const bool published = block.Publish(&services);
    (void)published;
    return services;
}

} // namespace kvltest
