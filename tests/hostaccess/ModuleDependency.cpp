// The dependency of DependentModule.dll; both live in bin/dependent/ only.
extern "C" __declspec(dllexport) int ModuleDependencyValue()
{
    return 42;
}
