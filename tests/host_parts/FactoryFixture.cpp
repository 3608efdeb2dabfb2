#include "tests/host_parts/FactoryFixture.h"

namespace hostparts {

FactoryTest::CreateProc FactoryTest::s_create = nullptr;
FactoryTest::SwitchProc FactoryTest::s_setSwitch = nullptr;
FactoryTest::ResetProc FactoryTest::s_reset = nullptr;
FactoryTest::FileLogProc FactoryTest::s_enableFileLog = nullptr;
FactoryTest::LivePartsProc FactoryTest::s_liveParts = nullptr;

} // namespace hostparts
