// A module that loads only when its dependency search covers its own folder.
extern "C" __declspec(dllimport) int ModuleDependencyValue();

extern "C" __declspec(dllexport) int DependentModuleValue()
{
    return ModuleDependencyValue();
}
